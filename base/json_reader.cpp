/*
 * Parses JSON text into a flat JsonDocument and answers queries through JsonView handles, each
 * just a document pointer and a node index. JsonParser reads the text once with a cursor and
 * appends one Node per value in the order values start, so the root is node 0. A container's
 * children wait on a pending stack and are copied into children_ as one block when it closes, so
 * an array or object records only an offset and a count. Strings without escapes are offsets into
 * the kept text; strings with escapes are decoded into a second buffer.
 */
#include "base/json_reader.h"

#include "base/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace lobewright {

JsonKind JsonView::kind() const {
  return document_->nodes_[node_].kind;
}

bool JsonView::boolean() const {
  return document_->nodes_[node_].boolean;
}

double JsonView::number() const {
  return document_->nodes_[node_].number;
}

std::string_view JsonView::string() const {
  const JsonDocument::Node& node = document_->nodes_[node_];
  if (node.kind != JsonKind::string) return {};
  // A string node's offsets point into decoded_ when it held escapes and into text_ otherwise.
  const std::string& source = node.decoded ? document_->decoded_ : document_->text_;
  return std::string_view(source).substr(node.begin, node.length);
}

std::size_t JsonView::size() const {
  const JsonDocument::Node& node = document_->nodes_[node_];
  // For an object this is the member count, half of its entries in children_.
  return node.kind == JsonKind::array || node.kind == JsonKind::object ? node.length : 0;
}

JsonView JsonView::operator[](std::size_t index) const {
  // A container's entries sit together in children_ from its begin offset, so an element is found
  // by adding the index to that offset; nothing checks the index.
  return {document_, document_->children_[document_->nodes_[node_].begin + index]};
}

std::optional<JsonView> JsonView::find(std::string_view key) const {
  const JsonDocument::Node& node = document_->nodes_[node_];
  if (node.kind != JsonKind::object) return std::nullopt;
  // Members are few; searching from the end makes a repeated key's last value win.
  for (std::uint32_t member = node.length; member-- > 0;) {
    // Member m takes two entries, its key node at begin + 2m and its value node right after: with
    // begin 10, member 1 reads entries 12 and 13.
    const std::uint32_t entry = node.begin + 2 * member;
    if (JsonView(document_, document_->children_[entry]).string() == key) {
      return JsonView(document_, document_->children_[entry + 1]);
    }
  }
  return std::nullopt;
}

// Builds a document without recursion: open arrays and objects wait on a stack, their finished
// children on a second one, and move to the document's child list when they close.
class JsonParser {
 public:
  // The parser's text_ views the document's own copy of the text, which must stay unchanged while
  // parsing.
  explicit JsonParser(JsonDocument& document) : document_(document), text_(document.text_) {}

  bool run() {
    // An initial capacity guess of one node per eight bytes of text.
    document_.nodes_.reserve(text_.size() / 8 + 1);
    bool needValue = true;  // otherwise a value just finished
    while (true) {
      skipSpace();
      if (needValue) {
        if (!startValue(needValue)) return false;
        continue;
      }
      // With no container open after a finished value, the root is complete: only whitespace,
      // already skipped, may follow, so "1 2" fails.
      if (open_.empty()) return position_ == text_.size();
      Open& container = open_.back();
      if (position_ == text_.size()) return false;
      const char c = text_[position_++];
      if (c == ',') {
        // After a comma in an object, the next key and colon are read here, so needValue then asks
        // only for the value; "{"a":1,}" fails in memberKey and "[1,]" fails in startValue.
        if (container.object && !memberKey()) return false;
        needValue = true;
      } else if (c == (container.object ? '}' : ']')) {
        close();
      } else {
        return false;
      }
    }
  }

 private:
  // firstPending is pending_'s size when the container opened, so its finished children are
  // pending_ from that index on.
  struct Open {
    std::uint32_t node;
    std::size_t firstPending;
    bool object;
  };

  std::uint32_t addNode(JsonKind kind) {
    document_.nodes_.push_back({});
    document_.nodes_.back().kind = kind;
    const auto index = static_cast<std::uint32_t>(document_.nodes_.size() - 1);
    // Only the root is added with no container open, so it alone never enters pending_.
    if (!open_.empty()) pending_.push_back(index);
    return index;
  }

  void skipSpace() {
    while (position_ < text_.size()) {
      const char c = text_[position_];
      if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
      ++position_;
    }
  }

  // Parses the value at the cursor. A scalar completes at once; an array or object opens and,
  // unless it is empty, asks for its first value (after the first key for an object).
  bool startValue(bool& needValue) {
    if (position_ == text_.size()) return false;
    const char c = text_[position_];
    needValue = false;
    if (c == '{' || c == '[') {
      const bool object = c == '{';
      ++position_;
      const std::uint32_t node = addNode(object ? JsonKind::object : JsonKind::array);
      open_.push_back({node, pending_.size(), object});
      skipSpace();
      // An empty container, whitespace inside allowed, closes at once without asking for a value.
      if (position_ < text_.size() && text_[position_] == (object ? '}' : ']')) {
        ++position_;
        close();
        return true;
      }
      if (object && !memberKey()) return false;
      needValue = true;
      return true;
    }
    if (c == '"') return string();
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    if (literal("true")) {
      document_.nodes_[addNode(JsonKind::boolean)].boolean = true;
      return true;
    }
    if (literal("false")) {
      // A new node's boolean is already false.
      addNode(JsonKind::boolean);
      return true;
    }
    if (literal("null")) {
      addNode(JsonKind::null);
      return true;
    }
    return false;
  }

  // A member's key and its colon; the value follows.
  bool memberKey() {
    skipSpace();
    if (position_ == text_.size() || text_[position_] != '"' || !string()) return false;
    skipSpace();
    if (position_ == text_.size() || text_[position_] != ':') return false;
    ++position_;
    return true;
  }

  // Inner containers close first, so their blocks are already in children_. For [[1],2]: the inner
  // array's child list becomes [2] at offset 0, then the outer's [1,3] is added at offset 1.
  void close() {
    const Open container = open_.back();
    open_.pop_back();
    JsonDocument::Node& node = document_.nodes_[container.node];
    // An object has two pending entries per member, so its length is count / 2.
    const std::size_t count = pending_.size() - container.firstPending;
    node.begin = static_cast<std::uint32_t>(document_.children_.size());
    node.length = static_cast<std::uint32_t>(container.object ? count / 2 : count);
    document_.children_.insert(
        document_.children_.end(),
        pending_.begin() + static_cast<std::ptrdiff_t>(container.firstPending), pending_.end());
    pending_.resize(container.firstPending);
  }

  bool literal(std::string_view word) {
    // substr at the end of the text returns fewer bytes than the word, so a short tail fails the
    // comparison without reading past the end.
    if (text_.substr(position_, word.size()) != word) return false;
    position_ += word.size();
    return true;
  }

  bool digits() {
    const std::size_t start = position_;
    while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') {
      ++position_;
    }
    return position_ > start;
  }

  // A single 0 ends the integer part, so "01" stops after the 0 and the next byte then fails in
  // run; a lone "-" fails in digits.
  bool number() {
    const std::size_t start = position_;
    if (text_[position_] == '-') ++position_;
    if (position_ < text_.size() && text_[position_] == '0') {
      ++position_;
    } else if (!digits()) {
      return false;
    }
    bool integer = true;
    if (position_ < text_.size() && text_[position_] == '.') {
      ++position_;
      if (!digits()) return false;
      integer = false;
    }
    if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
      ++position_;
      if (position_ < text_.size() && (text_[position_] == '+' || text_[position_] == '-')) {
        ++position_;
      }
      if (!digits()) return false;
      integer = false;
    }
    const char* first = text_.data() + start;
    const char* last = text_.data() + position_;
    double value = 0;
    // The span was already checked against JSON's grammar; from_chars must consume all of it.
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
      // Too small for a double: strtod's zero or subnormal. Too large: not a number we can hold.
      value = std::strtod(std::string(first, last).c_str(), nullptr);
      if (!std::isfinite(value)) return false;
    } else if (error != std::errc() || end != last) {
      return false;
    }
    // An integer is a value: -0 is 0.
    if (integer && value == 0) value = 0;
    document_.nodes_[addNode(JsonKind::number)].number = value;
    return true;
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Four hex digits after "\u"; -1 when malformed.
  long escapedUnit() {
    // Needs six bytes: the backslash, the u and four hex digits.
    if (text_.size() - position_ < 6 || text_[position_] != '\\' || text_[position_ + 1] != 'u') {
      return -1;
    }
    long unit = 0;
    for (std::size_t i = position_ + 2; i < position_ + 6; ++i) {
      const int digit = hexDigit(text_[i]);
      if (digit < 0) return -1;
      unit = unit * 16 + digit;
    }
    position_ += 6;
    return unit;
  }

  // Encodes a code point as UTF-8 by its range; 0xE9 is below 0x800, so it becomes 0xC3 (0xC0 | 3)
  // then 0xA9 (0x80 | 0x29).
  void appendUtf8(std::string& out, long point) {
    const auto byte = [&](long value) { out.push_back(static_cast<char>(value)); };
    if (point < 0x80) {
      byte(point);
    } else if (point < 0x800) {
      byte(0xC0 | (point >> 6));
      byte(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      byte(0xE0 | (point >> 12));
      byte(0x80 | ((point >> 6) & 0x3F));
      byte(0x80 | (point & 0x3F));
    } else {
      byte(0xF0 | (point >> 18));
      byte(0x80 | ((point >> 12) & 0x3F));
      byte(0x80 | ((point >> 6) & 0x3F));
      byte(0x80 | (point & 0x3F));
    }
  }

  // A string at the cursor (its opening quote). Plain strings stay views into the text; one
  // with escapes is decoded into the document's second buffer.
  bool string() {
    const std::size_t start = ++position_;
    std::size_t runStart = start;
    std::string* decoded = nullptr;
    std::size_t decodedStart = 0;
    while (true) {
      if (position_ == text_.size()) return false;
      const auto c = static_cast<unsigned char>(text_[position_]);
      // Each run of bytes between escapes is checked as UTF-8 as a whole, so a byte at or above
      // 0x80 passes the loop and is judged here.
      if (c == '"' || c == '\\') {
        const std::string_view run = text_.substr(runStart, position_ - runStart);
        if (!isValidUtf8(run)) return false;
        if (c == '"') {
          if (decoded) decoded->append(run);
          break;
        }
        // On the first escape the string's decoded copy starts at decoded_'s end; the unescaped
        // run before it is appended next so the copy is whole.
        if (!decoded) {
          decoded = &document_.decoded_;
          decodedStart = decoded->size();
        }
        decoded->append(run);
        if (!escape(*decoded)) return false;
        runStart = position_;
        continue;
      }
      if (c < 0x20) return false;  // control characters must be escaped
      ++position_;
    }
    // The node is added after the string is read, so an object key's node always precedes its
    // value's.
    const std::uint32_t node = addNode(JsonKind::string);
    JsonDocument::Node& record = document_.nodes_[node];
    if (decoded) {
      record.decoded = true;
      record.begin = static_cast<std::uint32_t>(decodedStart);
      record.length = static_cast<std::uint32_t>(decoded->size() - decodedStart);
    } else {
      // A plain string is a view into the text, quotes excluded.
      record.begin = static_cast<std::uint32_t>(start);
      record.length = static_cast<std::uint32_t>(position_ - start);
    }
    ++position_;  // the closing quote
    return true;
  }

  // One escape at the cursor (its backslash), appended decoded.
  bool escape(std::string& out) {
    if (text_.size() - position_ < 2) return false;
    const char kind = text_[position_ + 1];
    const std::string_view simple = "\"\\/bfnrt";
    const std::string_view meaning = "\"\\/\b\f\n\r\t";
    // Simple escapes map by position: 'n' is at index 6 in simple, and meaning holds a newline at
    // index 6.
    if (const std::size_t at = simple.find(kind); at != std::string_view::npos) {
      out.push_back(meaning[at]);
      position_ += 2;
      return true;
    }
    long point = escapedUnit();
    if (point < 0 || (point >= 0xDC00 && point <= 0xDFFF)) return false;  // or a lone low half
    if (point >= 0xD800 && point <= 0xDBFF) {
      const long low = escapedUnit();
      if (low < 0xDC00 || low > 0xDFFF) return false;
      point = 0x10000 + ((point - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, point);
    return true;
  }

  JsonDocument& document_;
  std::string_view text_;
  std::size_t position_ = 0;
  std::vector<Open> open_;
  std::vector<std::uint32_t> pending_;
};

std::optional<JsonDocument> JsonDocument::parse(std::string_view text) {
  // Offsets and node indices are 32-bit, so texts of 2^32 − 1 bytes or more are refused.
  if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  JsonDocument document;
  document.text_ = text;
  // Nodes hold offsets, not pointers, so the document can be moved out on return.
  if (!JsonParser(document).run()) return std::nullopt;
  return document;
}

}  // namespace lobewright
