/*
 * Checks the translation layer. translate looks a key up in the chosen language and fills
 * {name}-style placeholders from a list of name and value pairs. Message keeps a key with its
 * parameters and renders it later in whichever language shows it. parseLanguage and languageCode
 * convert between Language values and their two-letter codes. The parameters nameNumber and
 * nameNumbers both fill the {name} placeholder, after their numbers are put in the showing
 * language's decimal form.
 */
#include "i18n/dictionary.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

// An empty parameter list leaves the stored text as it is, and the curve-list entries keep the
// same two-letter code in both languages.
TEST(Dictionary, TranslatesWithPlaceholdersInBothLanguages) {
  EXPECT_EQ(translate("unknownCurve", {{"name", "X9"}}, Language::en), "Unknown curve: X9");
  EXPECT_EQ(translate("unknownCurve", {{"name", "X9"}}, Language::pt), "Curva desconhecida: X9");
  EXPECT_EQ(translate("addTwoPoints", {}, Language::pt), "Adicione pelo menos dois pontos.");
  EXPECT_EQ(translate("generalPolynomial", {}, Language::en), "PO - General polynomial");
  EXPECT_EQ(translate("bSpline", {}, Language::pt), "BS - B-Spline");
}

TEST(Dictionary, ReplacesEveryOccurrenceAndLeavesUnknownKeysVisible) {
  // A parameter value that itself looks like a placeholder is not expanded again.
  EXPECT_EQ(translate("unknownCurve", {{"name", "{name}"}}, Language::en), "Unknown curve: {name}");
  // A key missing from the dictionary comes back as the key itself, so the gap shows instead of an
  // empty text.
  EXPECT_EQ(translate("noSuchKey", {}, Language::en), "noSuchKey");
}

// A message's numbers travel written with a point and are put in the form of the language that
// shows the message, with the decimals they were written with.
TEST(Message, NumbersComeInTheShowingLanguagesFormWithTheirDecimals) {
  // Three kept decimals stay ("61,500") and a sixteen-decimal value is cut to twelve. "n/a" passes
  // unchanged, and in a longer text each number is converted while "3." before a space is left as
  // it is.
  const struct {
    MessageParams params;
    std::string pt, en;
  } cases[] = {
      {{{"nameNumber", "61.500"}}, "Curva desconhecida: 61,500", "Unknown curve: 61.500"},
      {{{"nameNumber", "-0.25"}}, "Curva desconhecida: -0,25", "Unknown curve: -0.25"},
      {{{"nameNumber", "12"}}, "Curva desconhecida: 12", "Unknown curve: 12"},
      {{{"nameNumber", "0.1234567890123456"}},
       "Curva desconhecida: 0,123456789012",
       "Unknown curve: 0.123456789012"},
      {{{"nameNumber", "n/a"}}, "Curva desconhecida: n/a", "Unknown curve: n/a"},
      {{{"nameNumbers", "40.0°–60.0°; 200.5°–210.0°"}},
       "Curva desconhecida: 40,0°–60,0°; 200,5°–210,0°",
       "Unknown curve: 40.0°–60.0°; 200.5°–210.0°"},
      {{{"nameNumbers", "segment 3. 7.25 mm"}},
       "Curva desconhecida: segment 3. 7,25 mm",
       "Unknown curve: segment 3. 7.25 mm"},
  };
  for (const auto& c : cases) {
    const Message message{"unknownCurve", c.params};
    EXPECT_EQ(message.text(Language::pt), c.pt) << c.params[0].second;
    EXPECT_EQ(message.text(Language::en), c.en) << c.params[0].second;
  }
}

TEST(Dictionary, LanguageCodes) {
  EXPECT_EQ(parseLanguage("pt"), Language::pt);
  EXPECT_EQ(parseLanguage("en"), Language::en);
  EXPECT_EQ(parseLanguage("EN"), std::nullopt);
  EXPECT_EQ(languageCode(Language::en), "en");
}

}  // namespace
}  // namespace lobewright
