/*
 * Tests the length-unit helpers and NumericFieldState, the model behind a numeric text box. A
 * field takes options (display scale, decimals, limits, step, allowEmpty) and a language. setValue
 * sets it from outside, and focus, edit and leave follow one typing session. Each edit, leave or
 * step returns an absent report when nothing should be stored. A report holding a number is a new
 * stored value, and a report holding nothing means an emptied box. Values are stored in model
 * units, shown multiplied by displayScale, and formatted with the language's decimal separator.
 */
#include "workspace/numeric_field.h"

#include "model/units.h"
#include "workspace/length_units.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

namespace lobewright {
namespace {

using Report = std::optional<NumericFieldReport>;

// A report carrying a new stored value.
Report number(double value) {
  return NumericFieldReport{value};
}

// The report an emptied field gives when empty input is allowed.
const Report kEmptied = NumericFieldReport{std::nullopt};

TEST(LengthUnits, ScaleLabelAndRelabelledTexts) {
  EXPECT_EQ(lengthDisplayScale(MeasurementUnit::mm), 1.0);
  // Inches show millimetres divided by 25.4, so the scale times 25.4 is 1.
  EXPECT_DOUBLE_EQ(lengthDisplayScale(MeasurementUnit::in) * 25.4, 1.0);
  EXPECT_EQ(lengthUnitLabel(MeasurementUnit::in, Language::pt), "pol");
  EXPECT_EQ(lengthUnitLabel(MeasurementUnit::in, Language::en), "in");
  EXPECT_EQ(lengthUnitLabel(MeasurementUnit::mm, Language::pt), "mm");
  // "mm" is replaced only where it stands as a unit: before a space, a slash, a closing
  // parenthesis or the end. It is left alone inside "mmHg", "2mm" and "mm_x".
  const std::pair<const char*, const char*> cases[] = {
      {"Raio de base (mm)", "Raio de base (pol)"},
      {"mm", "pol"},
      {"V (mm/rad), A (mm/rad²)", "V (pol/rad), A (pol/rad²)"},
      {"mmHg, 2mm, mm_x, comma", "mmHg, 2mm, mm_x, comma"},
      {"de {value} mm e", "de {value} pol e"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(withLengthUnit(text, "pol"), expected);
}

TEST(NumericFieldState, ReadsEitherConventionAndShowsTheWindowsOne) {
  // Default options: no scale change, no limits, no empty box.
  NumericFieldState field({}, Language::pt);
  field.setValue(5);
  field.focus();
  // In Portuguese "1.234,5" reads the dot as grouping and the comma as decimal, giving 1234.5; the
  // next line shows "1234.5" is read as well.
  EXPECT_EQ(field.edit("1.234,5"), number(1234.5));
  EXPECT_EQ(field.value(), std::optional(1234.5));
  EXPECT_EQ(field.edit("1234.5"), number(1234.5));
  EXPECT_EQ(field.leave(), number(1234.5));
  // After leaving, the text is rewritten in the language's own form, with a comma in Portuguese
  // and a dot once the language is English.
  EXPECT_EQ(field.text(), std::string("1234,5"));
  field.setLanguage(Language::en);
  EXPECT_EQ(field.text(), std::string("1234.5"));
}

TEST(NumericFieldState, UnreadableTextGivesWayToTheLastValue) {
  NumericFieldState field({}, Language::pt);
  field.setValue(5);
  field.focus();
  // Unreadable text gives no report, so nothing is stored.
  EXPECT_EQ(field.edit("abc"), Report());
  EXPECT_EQ(field.leave(), Report());
  // Leaving restores the text of the last stored value, 5.
  EXPECT_EQ(field.text(), std::string("5"));
  EXPECT_EQ(field.value(), std::optional(5.0));

  // The last value is the last one a keystroke reported.
  field.focus();
  EXPECT_EQ(field.edit("1"), number(1));
  EXPECT_EQ(field.edit("12"), number(12));
  // "12x" is rejected, so 12 stays the last reported value and is what leaving shows.
  EXPECT_EQ(field.edit("12x"), Report());
  EXPECT_EQ(field.leave(), Report());
  EXPECT_EQ(field.text(), std::string("12"));
}

TEST(NumericFieldState, InchesShowScaledAndStoreMillimetres) {
  // Stored 25.4 mm at a scale of 1/25.4 shows as "1".
  NumericFieldState field({.displayScale = 1 / 25.4, .minimum = 0.0}, Language::pt);
  field.setValue(25.4);
  EXPECT_EQ(field.text(), std::string("1"));
  field.focus();
  EXPECT_EQ(field.edit("1"), number(25.4));
  // "2,5" shown inches times 25.4 is 63.5 stored millimetres.
  EXPECT_EQ(field.edit("2,5"), number(63.5));
  EXPECT_EQ(field.edit("-3"), number(0));  // clamped in stored units
  EXPECT_EQ(field.leave(), number(0));
  EXPECT_EQ(field.text(), std::string("0"));
}

TEST(NumericFieldState, ClampsToBothLimitsAndHonoursDigits) {
  // A minimum of 2 decimals pads 2 to "2.00", and a maximum of 3 rounds 1.23456 to "1.235".
  NumericFieldState field({.minDecimals = 2, .maxDecimals = 3, .minimum = -1.0, .maximum = 10.0},
                          Language::en);
  field.setValue(2);
  EXPECT_EQ(field.text(), std::string("2.00"));
  field.setValue(1.23456);
  EXPECT_EQ(field.text(), std::string("1.235"));
  field.focus();
  // 25 is above the maximum and is stored as 10; -25 is below the minimum and is stored as -1.
  EXPECT_EQ(field.edit("25"), number(10));
  EXPECT_EQ(field.edit("-25"), number(-1));
  EXPECT_EQ(field.leave(), number(-1));
  EXPECT_EQ(field.text(), std::string("-1.00"));
}

TEST(NumericFieldState, EmptyBoxOnlyWhenAllowed) {
  NumericFieldState strict({}, Language::pt);
  strict.setValue(3);
  strict.focus();
  // Without allowEmpty an empty box is unreadable text: no report, and leaving shows 3 again.
  EXPECT_EQ(strict.edit(""), Report());
  EXPECT_EQ(strict.leave(), Report());
  EXPECT_EQ(strict.text(), std::string("3"));

  NumericFieldState optional({.allowEmpty = true}, Language::pt);
  optional.setValue(3);
  optional.focus();
  // Whitespace only counts as empty, and the report carries no number.
  EXPECT_EQ(optional.edit("  "), kEmptied);
  EXPECT_EQ(optional.leave(), kEmptied);
  EXPECT_EQ(optional.text(), std::string());
  EXPECT_EQ(optional.value(), std::optional<double>());
  // Setting no value from outside shows an empty box too.
  optional.setValue(std::nullopt);
  EXPECT_EQ(optional.text(), std::string());
}

TEST(NumericFieldState, TypingIsNotOverwrittenFromOutside) {
  NumericFieldState field({}, Language::pt);
  field.setValue(1);
  field.focus();
  // A trailing separator still reads as 4.
  EXPECT_EQ(field.edit("4,"), number(4));
  field.setValue(99);  // a recomputation elsewhere
  EXPECT_EQ(field.text(), std::string("4,"));
  // Leaving reports the typed value again and replaces "4," with the formatted "4".
  EXPECT_EQ(field.leave(), number(4));
  EXPECT_EQ(field.text(), std::string("4"));

  // Without an edit, leaving shows the latest value.
  field.focus();
  field.setValue(7.5);
  EXPECT_EQ(field.text(), std::string("4"));
  // Nothing was typed, so leaving gives no report but shows the value set while focused.
  EXPECT_EQ(field.leave(), Report());
  EXPECT_EQ(field.text(), std::string("7,5"));
}

TEST(NumericFieldState, StepsCountInShownUnitsAndClamp) {
  // Steps count in shown inches: 25.4 mm shows 1, one step gives 2 in, which is 50.8 mm and
  // exactly the maximum.
  NumericFieldState field({.displayScale = 1 / 25.4, .maximum = 50.8, .step = 1}, Language::en);
  field.setValue(25.4);
  EXPECT_EQ(field.stepBy(1), NumericFieldReport{50.8});
  // A second step would give 3 in, which is clamped back to 50.8 mm and still reported.
  EXPECT_EQ(field.stepBy(1), NumericFieldReport{50.8});
  EXPECT_EQ(field.text(), std::string("2"));
}

}  // namespace
}  // namespace lobewright
