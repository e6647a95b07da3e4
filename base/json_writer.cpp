/*
 * Produces JSON text two ways that share one string and number form. writeJson walks an nlohmann
 * ordered_json tree recursively, writing each level after its parent's bracket. JsonTextWriter
 * emits text as its calls arrive, keeping for each open container whether anything was written
 * yet, which decides commas and indentation. Its callers pair begin and end calls and give key
 * before each member's value, in that order.
 */
#include "base/json_writer.h"

#include "base/decimal.h"

#include <cmath>

namespace lobewright {

std::string jsonStringLiteral(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xf];
          out += kHex[c & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string jsonNumberText(double value) {
  return std::isfinite(value) ? ecmaNumberText(value) : "null";
}

namespace {

void write(const JsonValue& value, JsonStyle style, int depth, std::string& out) {
  const bool indented = style == JsonStyle::indented;
  auto newline = [&](int level) {
    if (!indented) return;
    out += '\n';
    out.append(static_cast<std::size_t>(2 * level), ' ');
  };
  switch (value.type()) {
    case JsonValue::value_t::null:
      out += "null";
      break;
    case JsonValue::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      break;
    case JsonValue::value_t::number_integer:
      // Integers are written as integers rather than through doubles, so 64-bit values keep every
      // digit.
      out += std::to_string(value.get<std::int64_t>());
      break;
    case JsonValue::value_t::number_unsigned:
      out += std::to_string(value.get<std::uint64_t>());
      break;
    case JsonValue::value_t::number_float:
      out += jsonNumberText(value.get<double>());
      break;
    case JsonValue::value_t::string:
      out += jsonStringLiteral(value.get_ref<const std::string&>());
      break;
    case JsonValue::value_t::array: {
      if (value.empty()) {
        out += "[]";
        break;
      }
      out += '[';
      bool first = true;
      // A comma goes before every element but the first, then the line break: [1,2] indented
      // becomes "[", "  1,", "  2", "]" on four lines.
      for (const auto& element : value) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        write(element, style, depth + 1, out);
      }
      newline(depth);
      out += ']';
      break;
    }
    case JsonValue::value_t::object: {
      if (value.empty()) {
        out += "{}";
        break;
      }
      out += '{';
      bool first = true;
      for (const auto& [key, element] : value.items()) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        out += jsonStringLiteral(key);
        out += indented ? ": " : ":";
        write(element, style, depth + 1, out);
      }
      newline(depth);
      out += '}';
      break;
    }
    case JsonValue::value_t::binary:
    case JsonValue::value_t::discarded:
      out += "null";
      break;
  }
}

}  // namespace

void JsonTextWriter::newline(std::size_t level) {
  if (style_ != JsonStyle::indented) return;
  out_ += '\n';
  out_.append(2 * level, ' ');
}

void JsonTextWriter::beforeValue() {
  // A value right after its key needs no separator: key already wrote the comma and line break.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (empty_.empty()) return;  // the top-level value
  if (!empty_.back()) out_ += ',';
  empty_.back() = false;
  // The count of open containers is the indent level: in {"a":[1]} the 1 is indented four spaces.
  newline(empty_.size());
}

void JsonTextWriter::open(char bracket) {
  beforeValue();
  out_ += bracket;
  empty_.push_back(true);
}

void JsonTextWriter::close(char bracket) {
  const bool wasEmpty = empty_.back();
  empty_.pop_back();
  // A container that received nothing closes on the same line, giving "{}" or "[]".
  if (!wasEmpty) newline(empty_.size());
  out_ += bracket;
}

void JsonTextWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonStringLiteral(name);
  out_ += style_ == JsonStyle::indented ? ": " : ":";
  afterKey_ = true;
}

void JsonTextWriter::value(double number) {
  beforeValue();
  out_ += jsonNumberText(number);
}

void JsonTextWriter::value(int number) {
  beforeValue();
  out_ += std::to_string(number);
}

void JsonTextWriter::value(bool flag) {
  beforeValue();
  out_ += flag ? "true" : "false";
}

void JsonTextWriter::value(std::string_view text) {
  beforeValue();
  out_ += jsonStringLiteral(text);
}

void JsonTextWriter::null() {
  beforeValue();
  out_ += "null";
}

std::string writeJson(const JsonValue& value, JsonStyle style) {
  std::string out;
  write(value, style, 0, out);
  return out;
}

}  // namespace lobewright
