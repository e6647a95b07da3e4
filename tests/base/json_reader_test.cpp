/*
 * Checks JsonDocument::parse against nlohmann's parser, which serves as the reference for which
 * texts are JSON and what they mean. asNlohmann turns a parsed JsonView tree into nlohmann::json,
 * so the two results can be compared with a single equality. Further tests cover nesting far
 * deeper than a recursive parser could handle, and the view accessors: size, find, indexing and
 * the defaults for a wrong kind.
 */
#include "base/json_reader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace lobewright {
namespace {

// nlohmann's parser is the independent judge of what is JSON and what it means.
nlohmann::json asNlohmann(JsonView value) {
  // Each kind maps to its nlohmann counterpart, and arrays recurse element by element; objects
  // fall through to the probing below the switch.
  switch (value.kind()) {
    case JsonKind::null:
      return nullptr;
    case JsonKind::boolean:
      return value.boolean();
    case JsonKind::number:
      return value.number();
    case JsonKind::string:
      return std::string(value.string());
    case JsonKind::array: {
      nlohmann::json array = nlohmann::json::array();
      for (const JsonView item : value) array.push_back(asNlohmann(item));
      return array;
    }
    case JsonKind::object:
      break;
  }
  nlohmann::json object = nlohmann::json::object();
  // Objects are rebuilt only from this fixed probe list through find, so it must cover every key
  // that appears in the cases. For a repeated key, find returns the last member, which is also the
  // value nlohmann keeps.
  for (const std::string key : {"a", "b", "é", "", "x\"y", "\xF0\x9F\x98\x80"}) {
    if (const auto member = value.find(key)) object[key] = asNlohmann(*member);
  }
  return object;
}

TEST(JsonReaderTest, AcceptsAndRefusesExactlyWhatAStrictParserDoes) {
  const std::string cases[] = {
      "{}", "[]", " [ ] ", "0", "-0", "-0.0", "1.5e3", "1E-2", "1e400", "-1e400", "1e-400",
      "123456789012345678901234567890", "true", "false", "null", "\"\"",
      R"({"a": 1, "b": [true, false, null, "x"]})", R"({"a": 1, "a": 2})",
      R"({"a": {"b": {"a": [[[]]]}}})", R"("\u00e9\n\t\"\\\/\b\f\r")", R"("\ud83d\ude00")",
      "\"\xC3\xA9\"", "\"\xF0\x9F\x98\x80\"", R"({"x\"y": "q"})", R"({"\u00e9": 3})",
      // Refused:
      "", " ", "{", "[1,]", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{a:1}", "01", "1.", ".5", "+1",
      "1e", "1e+", "-", "--1", "0x10", "NaN", "Infinity", "tru", "nulls", "[1]]", "{} {}", "\"abc",
      "\"a\nb\"", "\"\t\"", R"("\x")", R"("\u12")", R"("\u12g4")", R"("\ud83d")",
      R"("\ud83d\u0041")", R"("\ude00")", "\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"",
      "\"\xF4\x90\x80\x80\"", "\xEF\xBB\xBF{}", "[1] // c", "/* c */ 1", "'a'", "[\"a\",]"};
  for (const std::string& text : cases) {
    const auto document = JsonDocument::parse(text);
    const bool accepted = nlohmann::json::accept(text);
    // nlohmann accepts a leading UTF-8 byte order mark, but JsonDocument must refuse it, so the
    // two verdicts must agree on every other text.
    ASSERT_EQ(document.has_value(), accepted && !text.starts_with("\xEF\xBB\xBF")) << text;
    if (!document) continue;
    const nlohmann::json expected = nlohmann::json::parse(text);
    // A root number is checked as a double plus its sign bit, because double equality alone treats
    // -0.0 and +0.0 as the same.
    if (expected.is_number()) {
      // Compare as doubles; -0 must be +0 only where it was written as an integer.
      EXPECT_EQ(document->root().number(), expected.get<double>()) << text;
      EXPECT_EQ(std::signbit(document->root().number()), std::signbit(expected.get<double>()))
          << text;
    } else {
      EXPECT_EQ(asNlohmann(document->root()), expected) << text;
    }
  }
  // nlohmann stops reading at a NUL byte; JSON allows none, so what follows cannot hide there.
  EXPECT_FALSE(JsonDocument::parse(std::string_view("{}\0{\"a\"", 6)));
  // The view's length of 4 keeps the closing quote, so the only fault in this string is the NUL
  // inside it.
  EXPECT_FALSE(JsonDocument::parse(std::string_view("\"a\0\"", 4)));
}

TEST(JsonReaderTest, DeepNestingNeedsNoRecursion) {
  // 200000 '[' followed by 200000 ']' make one chain of nested arrays, whose root holds exactly
  // one element.
  const std::size_t depth = 200000;
  const std::string text = std::string(depth, '[') + std::string(depth, ']');
  const auto document = JsonDocument::parse(text);
  ASSERT_TRUE(document.has_value());
  EXPECT_EQ(document->root().size(), 1u);
  // With one ']' fewer the outermost array is never closed, so the parse must fail cleanly even at
  // this depth.
  EXPECT_FALSE(JsonDocument::parse(std::string(depth, '[') + std::string(depth - 1, ']')));
}

TEST(JsonReaderTest, ViewsReadMembersAndElements) {
  const auto document =
      JsonDocument::parse(R"({"a": [1, "two", {"b": null}], "b": true, "a": [3]})");
  ASSERT_TRUE(document.has_value());
  const JsonView root = document->root();
  EXPECT_EQ(root.size(), 3u);  // members as written, repeats included
  // Dereferenced unchecked, since "a" is present; of the two "a" members, the later [3] is the one
  // returned.
  const JsonView a = *root.find("a");
  ASSERT_TRUE(a.isArray());
  EXPECT_EQ(a.size(), 1u);  // the last "a"
  EXPECT_EQ(a[0].number(), 3);
  EXPECT_FALSE(root.find("c").has_value());
  EXPECT_FALSE(a.find("a").has_value());  // not an object
  EXPECT_TRUE(root.find("b")->boolean());
  EXPECT_EQ(root.find("b")->string(), "");  // not a string
}

}  // namespace
}  // namespace lobewright
