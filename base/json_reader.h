// A strict, read-only JSON document for files the program opens. Text that is not JSON (RFC
// 8259: no comments, no trailing commas, well-formed UTF-8, paired surrogate escapes) is refused
// as a whole; the parser keeps its own stack, so any nesting depth is safe. Numbers become doubles
// (integers by value, "-0" as 0; a number too large for a double makes the text invalid); an
// object that repeats a key keeps the last value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

enum class JsonKind : std::uint8_t { null, boolean, number, string, array, object };

class JsonDocument;

// One value of a document; valid while the document lives where it is (not moved).
class JsonView {
 public:
  JsonKind kind() const;
  bool isNull() const { return kind() == JsonKind::null; }
  bool isBoolean() const { return kind() == JsonKind::boolean; }
  bool isNumber() const { return kind() == JsonKind::number; }
  bool isString() const { return kind() == JsonKind::string; }
  bool isArray() const { return kind() == JsonKind::array; }
  bool isObject() const { return kind() == JsonKind::object; }

  // The value itself; each accessor expects its kind (otherwise false, 0 or empty).
  bool boolean() const;
  double number() const;
  std::string_view string() const;

  // Elements of an array or members of an object (0 for any other kind).
  std::size_t size() const;
  // The element at `index` of an array (index < size()).
  JsonView operator[](std::size_t index) const;
  // The member of an object named `key`: the last one when the key repeats.
  std::optional<JsonView> find(std::string_view key) const;

  class Iterator {
   public:
    JsonView operator*() const { return JsonView(document_, node_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    friend class JsonView;
    Iterator(const JsonDocument* document, std::uint32_t node, std::size_t index)
        : document_(document), node_(node), index_(index) {}
    const JsonDocument* document_;
    std::uint32_t node_;
    std::size_t index_;
  };
  // Array elements in order.
  Iterator begin() const { return {document_, node_, 0}; }
  Iterator end() const { return {document_, node_, size()}; }

 private:
  friend class JsonDocument;
  JsonView(const JsonDocument* document, std::uint32_t node) : document_(document), node_(node) {}
  const JsonDocument* document_;
  std::uint32_t node_;
};

class JsonDocument {
 public:
  // The document, or nothing when `text` is not one JSON value (surrounded by whitespace only).
  static std::optional<JsonDocument> parse(std::string_view text);

  JsonView root() const { return {this, 0}; }

 private:
  friend class JsonView;
  struct Node {
    JsonKind kind = JsonKind::null;
    bool boolean = false;
    bool decoded = false;      // string: its text is in decoded_, not in text_
    std::uint32_t begin = 0;   // string: offset; array/object: first entry in children_
    std::uint32_t length = 0;  // string: bytes; array: elements; object: members
    double number = 0;
  };
  std::string text_;
  std::string decoded_;  // strings that held escapes, decoded
  std::vector<Node> nodes_;
  // Array elements are one node index each; object members two: key node, value node.
  std::vector<std::uint32_t> children_;

  friend class JsonParser;
};

}  // namespace lobewright
