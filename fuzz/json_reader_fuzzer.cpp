// Feeds arbitrary bytes to the JSON reader and to nlohmann's parser, the independent judge: both
// must accept and refuse the same texts, and agree on a scalar document's value. Two known
// differences: nlohmann skips a byte-order mark and stops reading at a NUL byte, which JSON does
// not allow anywhere, so our reader refuses both.
#include "base/json_reader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto document = lobewright::JsonDocument::parse(text);
  const bool accepted = nlohmann::json::accept(text) && !text.starts_with("\xEF\xBB\xBF") &&
                        text.find('\0') == std::string_view::npos;
  if (document.has_value() != accepted) {
    std::fprintf(stderr, "json reader fuzzer: %s a text nlohmann %s\n",
                 document ? "accepted" : "refused", accepted ? "accepts" : "refuses");
    std::abort();
  }
  if (!document) return 0;
  const nlohmann::json expected = nlohmann::json::parse(text);
  const lobewright::JsonView root = document->root();
  const bool same =
      expected.is_number()   ? root.isNumber() && root.number() == expected.get<double>()
      : expected.is_string() ? root.isString() && root.string() == expected.get<std::string>()
      : expected.is_array()  ? root.isArray() && root.size() == expected.size()
                             : true;
  if (!same) {
    std::fprintf(stderr, "json reader fuzzer: values differ\n");
    std::abort();
  }
  return 0;
}
