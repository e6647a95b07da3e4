/*
 * Converts between a PageAddress and its text: text puts each present field as key=value after the
 * page, joined first by '?' and then by '&', and parse reverses that.
 */
#include "host/page_address.h"

namespace lobewright {

std::string PageAddress::text() const {
  std::string address = page;
  char separator = '?';
  const auto add = [&](std::string_view key, const std::optional<std::string>& value) {
    if (!value) return;
    address += separator;
    address += key;
    address += '=';
    address += *value;
    separator = '&';
  };
  add("window", window);
  add("lang", lang);
  add("version", version);
  return address;
}

// Unknown keys are ignored, a pair without '=' sets an empty value, and a repeated key keeps its
// last value; for "splash.html" alone only the page is set.
PageAddress PageAddress::parse(std::string_view address) {
  PageAddress result;
  const std::size_t query = address.find('?');
  result.page = std::string(address.substr(0, query));
  if (query == std::string_view::npos) return result;
  std::string_view rest = address.substr(query + 1);
  while (!rest.empty()) {
    const std::size_t end = rest.find('&');
    const std::string_view pair = rest.substr(0, end);
    const std::size_t equals = pair.find('=');
    const std::string_view key = pair.substr(0, equals);
    const std::string value(equals == std::string_view::npos ? "" : pair.substr(equals + 1));
    if (key == "window") result.window = value;
    if (key == "lang") result.lang = value;
    if (key == "version") result.version = value;
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return result;
}

}  // namespace lobewright
