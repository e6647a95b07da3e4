// JSON text in the form a JavaScript engine writes it: keys in insertion order, numbers in the
// shortest round-trip ECMAScript form, non-ASCII text as is. Files and canonical texts use it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

using JsonValue = nlohmann::ordered_json;

enum class JsonStyle {
  compact,   // no white space at all
  indented,  // two-space indent, one field or element per line, "[]" and "{}" when empty
};

std::string writeJson(const JsonValue& value, JsonStyle style);

// Writes JSON text as it goes, without building a tree first: records the program saves often
// (the canonical text after every edit, project files) are written through it.
class JsonTextWriter {
 public:
  explicit JsonTextWriter(JsonStyle style) : style_(style) {}

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  // The key of the next member of the current object.
  void key(std::string_view name);

  void value(double number);
  void value(int number);
  void value(bool flag);
  void value(std::string_view text);
  void value(const char* text) { value(std::string_view(text)); }
  void null();

  // The text written so far; the writer is empty afterwards.
  std::string take() { return std::move(out_); }

 private:
  void open(char bracket);
  void close(char bracket);
  void beforeValue();
  void newline(std::size_t level);

  JsonStyle style_;
  std::string out_;
  std::vector<bool> empty_;  // one entry per open container: nothing written in it yet
  bool afterKey_ = false;
};

// A JSON string literal with its quotes; control characters are escaped, everything else kept.
std::string jsonStringLiteral(std::string_view text);

// A JSON number; non-finite values have no JSON form and are written as null.
std::string jsonNumberText(double value);

}  // namespace lobewright
