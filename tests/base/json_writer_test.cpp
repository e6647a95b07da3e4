/*
 * Checks writeJson's compact and indented output against fixed text for one sample object, along
 * with null for non-finite numbers and a round trip through JsonValue::parse. JsonTextWriter is
 * then driven through the same members with begin, key, value and end calls, and must produce
 * exactly the text that writeJson makes from sample().
 */
#include "base/json_writer.h"

#include <gtest/gtest.h>

#include <limits>

namespace lobewright {
namespace {

JsonValue sample() {
  // Keys are inserted out of alphabetical order, so the expected text shows that insertion order
  // is kept.
  JsonValue value = JsonValue::object();
  value["b"] = 1;
  // These numbers exercise ECMA number text: 1e-7 stays in exponent form, -0.0 is written as 0 and
  // 2.0 as 2.
  value["a"] = JsonValue::array({0.1, 1e-7, -0.0, 2.0});
  value["empty"] = JsonValue::array();
  value["none"] = JsonValue::object();
  // The raw UTF-8 letters are written unchanged, while the quote, backslash, newline, tab and the
  // 0x01 control byte become escapes.
  value["text"] = "ção \"q\" \\ \n\t\x01";
  value["null"] = nullptr;
  value["flag"] = false;
  return value;
}

TEST(JsonWriter, CompactKeepsKeyOrderAndEcmaNumbers) {
  EXPECT_EQ(writeJson(sample(), JsonStyle::compact),
            R"({"b":1,"a":[0.1,1e-7,0,2],"empty":[],"none":{},"text":"ção \"q\" \\ \n\t\u0001",)"
            R"("null":null,"flag":false})");
}

TEST(JsonWriter, IndentedPutsOneItemPerLineWithoutTrailingNewline) {
  EXPECT_EQ(writeJson(sample(), JsonStyle::indented),
            "{\n"
            "  \"b\": 1,\n"
            "  \"a\": [\n"
            "    0.1,\n"
            "    1e-7,\n"
            "    0,\n"
            "    2\n"
            "  ],\n"
            "  \"empty\": [],\n"
            "  \"none\": {},\n"
            "  \"text\": \"ção \\\"q\\\" \\\\ \\n\\t\\u0001\",\n"
            "  \"null\": null,\n"
            "  \"flag\": false\n"
            "}");
}

TEST(JsonWriter, NonFiniteNumbersBecomeNull) {
  // Infinity and NaN have no JSON spelling, so each one is written as null.
  EXPECT_EQ(writeJson(JsonValue::array({std::numeric_limits<double>::infinity(),
                                        std::numeric_limits<double>::quiet_NaN()}),
                      JsonStyle::compact),
            "[null,null]");
}

TEST(JsonWriter, WrittenTextParsesBackToTheSameValue) {
  const JsonValue value = sample();
  EXPECT_EQ(JsonValue::parse(writeJson(value, JsonStyle::indented)), value);
}

}  // namespace
}  // namespace lobewright

namespace lobewright {
namespace {

// The streaming writer writes exactly what the tree writer writes.
TEST(JsonTextWriter, MatchesTheTreeWriterInBothStyles) {
  for (const JsonStyle style : {JsonStyle::compact, JsonStyle::indented}) {
    // The calls must follow sample()'s insertion order, with a key before each member and every
    // begin matched by its end; take then yields the finished text.
    JsonTextWriter w(style);
    w.beginObject();
    w.key("b");
    w.value(1);
    w.key("a");
    w.beginArray();
    for (const double v : {0.1, 1e-7, -0.0, 2.0}) w.value(v);
    w.endArray();
    w.key("empty");
    w.beginArray();
    w.endArray();
    w.key("none");
    w.beginObject();
    w.endObject();
    w.key("text");
    w.value("ção \"q\" \\ \n\t\x01");
    w.key("null");
    w.null();
    w.key("flag");
    w.value(false);
    w.endObject();
    EXPECT_EQ(w.take(), writeJson(sample(), style));
  }
}

}  // namespace
}  // namespace lobewright
