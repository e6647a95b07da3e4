// The boundary between pages and the host: a page sends named commands with a JSON argument
// record and gets back a JSON result or an error text; the host raises named events in pages.
#pragma once

#include "base/json_writer.h"
#include "host/protocol.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

// A command's answer: a result value, or an error text (a code such as
// `main_window_unavailable`, a code with a detail, or the system's own message). Never both.
struct CommandAnswer {
  JsonValue value;                   // null when the command failed
  std::optional<std::string> error;  // set when it failed

  bool ok() const { return !error.has_value(); }
  static CommandAnswer success(JsonValue result = true) { return {std::move(result), {}}; }
  static CommandAnswer failure(std::string text) { return {nullptr, std::move(text)}; }
};

// File contents travel as a list of byte values 0 to 255.
inline JsonValue byteList(std::string_view bytes) {
  JsonValue list = JsonValue::array();
  for (const char byte : bytes) list.push_back(static_cast<unsigned char>(byte));
  return list;
}

// A page's line to the host. Commands sent through it come from the page's own window.
class HostConnection {
 public:
  virtual ~HostConnection() = default;
  virtual CommandAnswer call(std::string_view command,
                             const JsonValue& arguments = JsonValue::object()) = 0;
};

}  // namespace lobewright
