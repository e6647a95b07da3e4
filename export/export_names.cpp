/*
 * Derives the window title and the export base name from an optional project path. Both public
 * functions share lastComponent, which takes what follows the last '/' or '\', and fall back to
 * the translated "untitled" text when the path is absent or ends in a separator.
 */
#include "export/export_names.h"

namespace lobewright {

namespace {

// The last component, or nothing when there is none to show.
std::optional<std::string_view> lastComponent(const std::optional<std::string>& path) {
  if (!path) return std::nullopt;
  const std::string_view whole(*path);
  // Both separators are searched whatever the platform, so "a/b\c.lbwp" gives "c.lbwp".
  const std::size_t separator = whole.find_last_of("/\\");
  const std::string_view component =
      separator == std::string_view::npos ? whole : whole.substr(separator + 1);
  if (component.empty()) return std::nullopt;
  return component;
}

}  // namespace

std::string titleName(const std::optional<std::string>& path, Language language) {
  const std::optional<std::string_view> component = lastComponent(path);
  if (!component) return translate("untitled", {}, language);
  return std::string(*component);
}

std::string exportBaseName(const std::optional<std::string>& path, Language language) {
  const std::optional<std::string_view> component = lastComponent(path);
  if (!component) return translate("untitled", {}, language);
  const std::size_t dot = component->rfind('.');
  // A dot at index 0 is not treated as an extension, so a name that is nothing but an extension is
  // never emptied.
  if (dot == std::string_view::npos || dot == 0) return std::string(*component);
  return std::string(component->substr(0, dot));
}

}  // namespace lobewright
