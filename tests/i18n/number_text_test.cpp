/*
 * Checks the conversion between numbers and text. readLocaleNumber takes a comma or a point as the
 * decimal mark, skips grouping and surrounding spaces, and gives nullopt for anything that is not
 * wholly a finite number. formatLocaleNumber writes the language's mark without grouping, and the
 * last test reads back what the writer wrote.
 */
#include "i18n/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace lobewright {
namespace {

// When both marks occur, as in "1.234,5", the point groups and the comma is the decimal mark.
// "1e400" lies beyond double range and is refused like Infinity.
TEST(ReadLocaleNumber, AcceptsCommaAndPointForms) {
  const struct {
    const char* text;
    std::optional<double> value;
  } cases[] = {
      {"6,28", 6.28},
      {"6.28", 6.28},
      {"1.234,5", 1234.5},
      {" 1 234,5 ", 1234.5},
      {"-3", -3},
      {"+2.5", 2.5},
      {"1e3", 1000},
      {".5", 0.5},
      {"5.", 5},
      {"1,2,3", std::nullopt},  // the second comma is not a number
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"Infinity", std::nullopt},
      {"1e400", std::nullopt},
      {"NaN", std::nullopt},
      {"0x10", std::nullopt},
      {"1\xC2\xA0"
       "000,5",
       1000.5},
  };
  for (const auto& c : cases) EXPECT_EQ(readLocaleNumber(c.text), c.value) << c.text;
}

TEST(FormatLocaleNumber, WritesTheLanguageFormWithoutGrouping) {
  EXPECT_EQ(formatLocaleNumber(1234.5, Language::pt), "1234,5");
  EXPECT_EQ(formatLocaleNumber(1234.5, Language::en), "1234.5");
  EXPECT_EQ(formatLocaleNumber(2 * M_PI, Language::pt), "6,283185");
  // The third argument caps the decimals and trailing zeros are dropped, which hides the error of
  // 0.1 + 0.2. The fourth keeps at least that many, as in "3.000".
  EXPECT_EQ(formatLocaleNumber(75, Language::en, 12), "75");
  EXPECT_EQ(formatLocaleNumber(0.1 + 0.2, Language::en, 12), "0.3");
  EXPECT_EQ(formatLocaleNumber(3, Language::en, 3, 3), "3.000");
  EXPECT_EQ(formatLocaleNumber(std::nan(""), Language::en), "");
}

TEST(FormatLocaleNumber, ReadsBackWhatItWrites) {
  for (const double value : {0.0, 1.5, -2.25, 123456.789, 1e-6}) {
    for (const Language language : {Language::pt, Language::en}) {
      EXPECT_EQ(readLocaleNumber(formatLocaleNumber(value, language)), value);
    }
  }
}

}  // namespace
}  // namespace lobewright
