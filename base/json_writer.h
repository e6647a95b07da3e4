// JSON text in the form a JavaScript engine writes it: keys in insertion order, numbers in the
// shortest round-trip ECMAScript form, non-ASCII text as is. Files and canonical texts use it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace lobewright {

using JsonValue = nlohmann::ordered_json;

enum class JsonStyle {
  compact,   // no white space at all
  indented,  // two-space indent, one field or element per line, "[]" and "{}" when empty
};

std::string writeJson(const JsonValue& value, JsonStyle style);

// A JSON string literal with its quotes; control characters are escaped, everything else kept.
std::string jsonStringLiteral(std::string_view text);

// A JSON number; non-finite values have no JSON form and are written as null.
std::string jsonNumberText(double value);

}  // namespace lobewright
