#include "i18n/dictionary.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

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
  EXPECT_EQ(translate("noSuchKey", {}, Language::en), "noSuchKey");
}

TEST(Dictionary, CurrentLanguageStartsPortugueseAndFollowsChanges) {
  EXPECT_EQ(currentLanguage(), Language::pt);
  EXPECT_EQ(translate("addTwoPoints"), "Adicione pelo menos dois pontos.");
  setCurrentLanguage(Language::en);
  EXPECT_EQ(translate("addTwoPoints"), "Add at least two points.");
  setCurrentLanguage(Language::pt);
}

TEST(Dictionary, LanguageCodes) {
  EXPECT_EQ(parseLanguage("pt"), Language::pt);
  EXPECT_EQ(parseLanguage("en"), Language::en);
  EXPECT_EQ(parseLanguage("EN"), std::nullopt);
  EXPECT_EQ(languageCode(Language::en), "en");
}

}  // namespace
}  // namespace lobewright
