/*
 * Tests two things: the state of one cam data text box, and the panel view that camPanelView
 * builds from a CamPanelInput and a CamDisplay. CamDataFieldState rounds readable texts for
 * display and converts edits from the display scale back to millimetre text. While the box has
 * focus it keeps the user's typing and applies outside text only on leave. The panel tests check
 * the field list for each follower, and each field's unit labels, shown texts, placeholders and
 * warnings. The last test ties both to a live CamModel.
 */
#include "workspace/cam_data_panel.h"
#include "workspace/cam_data_field.h"

#include "i18n/number_text.h"
#include "tests/support/solutions.h"
#include "workspace/cam_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {
namespace {

// Scale from millimetres to inches: 25.4 mm times this gives 1 in.
constexpr double kInch = 1 / 25.4;
// Used as a minimum curvature radius, it stands for a profile with nothing convex to limit the
// roller.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using test::needingBaseRadius;

// Fixed profile values. A follower length of 80.123 shows as "80,12" at two decimals in
// Portuguese, and 62.5 is the minimum any flat base radius is checked against.
Profile flatProfile() {
  Profile p;
  p.minimumBaseRadius = 62.5;
  p.followerLength = 80.123;
  p.followerPositiveLength = 40;
  p.followerNegativeLength = 30;
  return p;
}

// The curvature radius is optional, so tests can pass 20, NaN or nothing. A pressure angle of
// 28.456 shows as "28,5°" at one decimal.
Profile rollerProfile(std::optional<double> minimumCurvatureRadius = 20.0) {
  Profile p;
  p.minimumBaseRadius = 40;
  p.rollerRadius = 12.5;
  p.minimumCurvatureRadius = minimumCurvatureRadius;
  p.maximumPressureAngle = 28.456;
  return p;
}

// Keeps the order in which the view lists its fields, so comparisons check order as well as
// membership.
std::vector<CamField> fieldsOf(const CamPanelView& view) {
  std::vector<CamField> fields;
  for (const CamFieldView& field : view.fields) fields.push_back(field.field);
  return fields;
}

TEST(CamDataField, ShowsReadableTextsRoundedAndOthersAsTheyAre) {
  struct Case {
    std::string text;
    int decimals;
    double scale;
    Language language;
    std::string shown;
  };
  // Readable text is read, multiplied by the scale, then rounded to the decimals with the
  // language's separator. For example, "25.4" times kInch is 1, shown as "1,00". Unreadable or
  // empty text is shown unchanged.
  const Case cases[] = {
      {"62,5", 2, 1, Language::pt, "62,50"},
      {"62.5", 0, 1, Language::en, "63"},
      {"6.283185", 2, 1, Language::en, "6.28"},
      {"25.4", 2, kInch, Language::pt, "1,00"},
      {"1.234,5", 1, 1, Language::en, "1234.5"},
      {"abc", 2, kInch, Language::pt, "abc"},
      {"", 2, 1, Language::pt, ""},
  };
  for (const Case& c : cases) {
    CamDataFieldState field(c.decimals, c.scale, c.language);
    field.setText(c.text);
    EXPECT_EQ(field.shown(), c.shown) << c.text;
    // Focusing must not reformat, otherwise the cursor would start in different text than the user
    // saw.
    field.focus();  // the edit starts from what was shown
    EXPECT_EQ(field.shown(), c.shown) << c.text;
  }
}

TEST(CamDataField, KeystrokesReportTextsInMillimetres) {
  struct Case {
    double scale;
    std::string buffer;
    std::optional<std::string> report;
  };
  // Each case starts from stored text "7".
  const Case cases[] = {
      // Scale 1: the model keeps exactly what was typed, readable or not.
      {1, "40", "40"},
      {1, "4,5", "4,5"},
      {1, "4x", "4x"},
      {1, "", ""},
      // Another scale: millimetres written with a point, blank is empty, unreadable says nothing.
      {kInch, "1", "25.4"},
      {kInch, "2,5", "63.5"},
      {kInch, "0.1", "2.54"},
      {kInch, "-1", "-25.4"},
      {kInch, " ", ""},
      {kInch, "1x", std::nullopt},
  };
  for (const Case& c : cases) {
    CamDataFieldState field(2, c.scale, Language::pt);
    field.setText("7");
    field.focus();
    EXPECT_EQ(field.edit(c.buffer), c.report) << c.buffer;
    // Whatever the report, the box keeps showing exactly the typed buffer.
    EXPECT_EQ(field.shown(), c.buffer);
    EXPECT_EQ(field.text(), c.report.value_or("7")) << c.buffer;
  }
}

TEST(CamDataField, MillimetreTextsReadBackExactly) {
  // The values cover thirds, tiny and huge numbers, to make sure exactDecimalText never falls back
  // to an exponent or a comma.
  for (const double shown : {1.0 / 3, 0.7, 123.456789, 1e-7, 3e9}) {
    const std::string text = exactDecimalText(shown / kInch);
    EXPECT_EQ(text.find_first_of("e,"), std::string::npos) << text;
    // Reading the text back must give the same double bit for bit, so inch edits do not drift
    // through millimetres.
    EXPECT_EQ(readLocaleNumber(text), shown / kInch) << text;
  }
}

TEST(CamDataField, KeepsTheUsersTypingUntilTheBoxIsLeft) {
  CamDataFieldState field(2, 1, Language::pt);
  field.setText("50");
  field.focus();
  EXPECT_EQ(field.shown(), "50,00");
  EXPECT_EQ(field.edit("4"), "4");
  // While focused, an outside setText is only remembered. The buffer changes only on leave.
  field.setText("4");  // the model answers with the same text: the buffer stays as typed
  EXPECT_EQ(field.shown(), "4");
  field.setText("9");  // any other outside change waits too
  EXPECT_EQ(field.shown(), "4");
  field.leave();
  // On leave, the last text set, "9", is formatted as "9,00".
  EXPECT_EQ(field.shown(), "9,00");
  // A format change on an unfocused box reformats the stored text at once.
  field.setFormat(3, 1, Language::en);
  EXPECT_EQ(field.shown(), "9.000");
}

TEST(CamDataField, InchesStoreMillimetresThroughTheModel) {
  CamModel model;
  CamDataFieldState field(2, kInch, Language::pt);
  field.setText(model.flatRadius());
  field.focus();
  // Typing 1 in inches stores "25.4" in millimetres in the model, and the value comes back as
  // "1,00" once the box is left.
  model.setFlatRadius(*field.edit("1"));
  EXPECT_EQ(model.flatRadius(), "25.4");
  field.setText(model.flatRadius());
  field.leave();
  EXPECT_EQ(field.shown(), "1,00");
}

TEST(CamDataPanel, FieldsFollowTheFollower) {
  struct Case {
    FollowerType follower;
    bool symmetric;
    std::vector<CamField> fields;
  };
  using enum CamField;
  // Symmetric flat followers have one length, asymmetric ones split it into +Y and −Y. Roller
  // followers list five fields instead.
  const Case cases[] = {
      {FollowerType::flat, true, {rotationSpeed, baseRadius, followerLength}},
      {FollowerType::flat,
       false,
       {rotationSpeed, baseRadius, followerPositiveLength, followerNegativeLength}},
      {FollowerType::roller,
       true,
       {rotationSpeed, baseRadius, rollerRadius, rollerEccentricity, pressureAngle}},
  };
  for (const Case& c : cases) {
    const CamPanelInput input{.follower = c.follower, .symmetricFlatFollower = c.symmetric};
    // An empty CamDisplay is enough because only the field list is compared.
    EXPECT_EQ(fieldsOf(camPanelView(input, {})), c.fields);
  }
}

TEST(CamDataPanel, LabelsCarryTheLengthAndSpeedUnits) {
  struct Case {
    CamDisplay display;
    CamField field;
    std::string label;
  };
  // A default display labels in Portuguese with mm and rpm, and each option changes only its own
  // part of the label.
  const Case cases[] = {
      {{}, CamField::baseRadius, "Raio de base (mm)"},
      {{.unit = MeasurementUnit::in}, CamField::baseRadius, "Raio de base (pol)"},
      {{.unit = MeasurementUnit::in, .language = Language::en},
       CamField::followerNegativeLength,
       "Follower length in −Y (in)"},
      {{}, CamField::rotationSpeed, "Velocidade de rotação (rpm)"},
      {{.speedUnit = RotationSpeedUnit::radPerSecond, .language = Language::en},
       CamField::rotationSpeed,
       "Rotation speed (rad/s)"},
  };
  for (const Case& c : cases) {
    const CamPanelInput input{.symmetricFlatFollower = false};
    const CamPanelView view = camPanelView(input, c.display);
    const CamFieldView* field = view.find(c.field);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->label, c.label);
  }
  const CamPanelView roller =
      camPanelView({.follower = FollowerType::roller}, {.unit = MeasurementUnit::in});
  EXPECT_EQ(roller.title, "Dados do Came");
  EXPECT_EQ(roller.find(CamField::rollerEccentricity)->label, "Excentricidade do seguidor (pol)");
  // The pressure angle label carries no length unit in any display.
  EXPECT_EQ(roller.find(CamField::pressureAngle)->label, "Ângulo de pressão máximo");
}

TEST(CamDataPanel, ShownValuesAndHintsInTheDisplayUnit) {
  const Profile flat = flatProfile();
  const Profile roller = rollerProfile();
  struct Case {
    const char* name;
    CamPanelInput input;
    CamDisplay display;
    CamField field;
    std::string text, placeholder;
  };
  // Texts are rounded at the display's decimals and scaled to its unit: 80.123 mm times kInch is
  // about 3.1544, shown "3.154" at three decimals.
  const Case cases[] = {
      {"total length", {.profile = &flat}, {}, CamField::followerLength, "80,12", ""},
      {"length in inches",
       {.profile = &flat},
       {.decimals = 3, .unit = MeasurementUnit::in, .language = Language::en},
       CamField::followerLength,
       "3.154",
       ""},
      {"+Y length",
       {.symmetricFlatFollower = false, .profile = &flat},
       {},
       CamField::followerPositiveLength,
       "40,00",
       ""},
      {"no profile", {}, {}, CamField::followerLength, "", ""},
      {"pressure angle",
       {.follower = FollowerType::roller, .profile = &roller},
       {.decimals = 1},
       CamField::pressureAngle,
       "28,5°",
       ""},
      {"no pressure angle",
       {.follower = FollowerType::roller},
       {},
       CamField::pressureAngle,
       "",
       ""},
      {"base hint",
       {.follower = FollowerType::roller, .profile = &roller},
       {.language = Language::en},
       CamField::baseRadius,
       "",
       "40.00"},
      {"roller hint in inches",
       {.follower = FollowerType::roller, .rollerRadius = "5", .profile = &roller},
       {.unit = MeasurementUnit::in},
       CamField::rollerRadius,
       "5",
       "0,49"},
      {"no hint without profile",
       {.follower = FollowerType::roller},
       {},
       CamField::rollerRadius,
       "",
       ""},
  };
  for (const Case& c : cases) {
    const CamPanelView view = camPanelView(c.input, c.display);
    const CamFieldView* field = view.find(c.field);
    ASSERT_NE(field, nullptr) << c.name;
    EXPECT_EQ(field->text, c.text) << c.name;
    EXPECT_EQ(field->placeholder, c.placeholder) << c.name;
  }
}

TEST(CamDataPanel, WarningsUnderTheRadiiOutsideTheRecommendedRange) {
  const Profile flat = flatProfile();
  const Profile roller = rollerProfile(20.0);
  const Profile noConvexPart = rollerProfile(kNaN);
  const Profile noCurvature = rollerProfile(std::nullopt);
  struct Case {
    const char* name;
    CamPanelInput input;
    CamDisplay display;
    CamField field;
    std::optional<std::string> text;
    std::string tooltipKey;
  };
  // Builds flat inputs that vary only the typed radius and the profile.
  const auto flatCam = [](std::string radius, const Profile* profile) {
    return CamPanelInput{.flatRadius = std::move(radius), .profile = profile};
  };
  const auto rollerCam = [](std::string base, std::string radius, const Profile* profile) {
    return CamPanelInput{.follower = FollowerType::roller,
                         .rollerBaseRadius = std::move(base),
                         .rollerRadius = std::move(radius),
                         .profile = profile};
  };
  const CamDisplay en{.language = Language::en};
  // Each case names one field that must warn, or none when the text is nullopt.
  const Case cases[] = {
      {"flat below minimum",
       flatCam("40", &flat),
       {},
       CamField::baseRadius,
       "mínimo recomendado: 62,50 mm",
       "minimumBaseRadiusTooltip"},
      {"flat below minimum, inches",
       flatCam("40", &flat),
       {.unit = MeasurementUnit::in, .language = Language::en},
       CamField::baseRadius,
       "recommended minimum: 2.46 in",
       "minimumBaseRadiusTooltip"},
      {"flat at minimum", flatCam("62.5", &flat), en, CamField::baseRadius, std::nullopt, ""},
      {"flat within tolerance", flatCam("62,4999995", &flat), en, CamField::baseRadius,
       std::nullopt, ""},
      {"flat unreadable", flatCam("x", &flat), en, CamField::baseRadius, std::nullopt, ""},
      {"flat without profile", flatCam("40", nullptr), en, CamField::baseRadius, std::nullopt, ""},
      {"roller base below minimum", rollerCam("30", "", &roller), en, CamField::baseRadius,
       "recommended minimum: 40.00 mm", "minimumRollerBaseRadiusTooltip"},
      {"roller base at minimum", rollerCam("40", "", &roller), en, CamField::baseRadius,
       std::nullopt, ""},
      {"roller radius zero", rollerCam("", "0", &roller), en, CamField::rollerRadius,
       "minimum allowed: greater than 0 mm", "positiveRollerRadiusTooltip"},
      {"roller radius zero, inches",
       rollerCam("", "0", &roller),
       {.unit = MeasurementUnit::in, .language = Language::en},
       CamField::rollerRadius,
       "minimum allowed: greater than 0 in",
       "positiveRollerRadiusTooltip"},
      {"roller radius zero, nothing convex", rollerCam("", "0", &noConvexPart), en,
       CamField::rollerRadius, "maximum allowed radius unavailable",
       "rollerRadiusLimitUnavailableTooltip"},
      {"roller radius at the curvature limit", rollerCam("", "20", &roller), en,
       CamField::rollerRadius, "recommended maximum: 20.00 mm", "maximumRollerRadiusTooltip"},
      {"roller radius below the limit", rollerCam("", "19.99", &roller), en, CamField::rollerRadius,
       std::nullopt, ""},
      {"roller radius, nothing convex", rollerCam("", "5", &noConvexPart), en,
       CamField::rollerRadius, "maximum allowed radius unavailable",
       "rollerRadiusLimitUnavailableTooltip"},
      {"roller radius not given", rollerCam("", "", &noConvexPart), en, CamField::rollerRadius,
       std::nullopt, ""},
      {"roller radius, no curvature", rollerCam("", "0", &noCurvature), en, CamField::rollerRadius,
       std::nullopt, ""},
      {"roller without profile", rollerCam("30", "0", nullptr), en, CamField::rollerRadius,
       std::nullopt, ""},
      {"flat radius beyond the bound", flatCam("1000000,5", nullptr), en, CamField::baseRadius,
       "maximum allowed: 1000000 mm", "lengthAboveLimitTooltip"},
      {"roller radius beyond the bound, inches",
       rollerCam("", "-2000000", nullptr),
       {.unit = MeasurementUnit::in},
       CamField::rollerRadius,
       "máximo permitido: 39370,08 pol",
       "lengthAboveLimitTooltip"},
  };
  // Every other field of the view must carry no warning, so a case also catches warnings that leak
  // onto neighbouring fields.
  for (const Case& c : cases) {
    const CamPanelView view = camPanelView(c.input, c.display);
    for (const CamFieldView& field : view.fields) {
      if (field.field == c.field && c.text) {
        ASSERT_TRUE(field.warning.has_value()) << c.name;
        EXPECT_EQ(field.warning->text, *c.text) << c.name;
        EXPECT_EQ(field.warning->tooltipKey, c.tooltipKey) << c.name;
        // The tooltip must be the translation of the key in the display's language, not the bare
        // key.
        EXPECT_EQ(field.warning->tooltip, translate(c.tooltipKey, {}, c.display.language))
            << c.name;
      } else {
        EXPECT_FALSE(field.warning.has_value()) << c.name << " " << field.label;
      }
    }
  }
}

TEST(CamDataPanel, FollowsTheCamModel) {
  CamModel model;
  model.setSolution(needingBaseRadius(62.5));
  CamPanelView view = camPanelView(camPanelInput(model), {});
  const CamFieldView* base = view.find(CamField::baseRadius);
  // The model's text keeps full precision, "62,5", while a box built from the view's decimals and
  // scale shows "62,50".
  EXPECT_EQ(base->text, "62,5");
  EXPECT_FALSE(base->warning.has_value());
  CamDataFieldState field(view.decimals, base->displayScale, Language::pt);
  field.setText(base->text);
  EXPECT_EQ(field.shown(), "62,50");

  model.setFlatRadius("40");
  // The typed 40 survives a new solution and now sits below the 62.5 minimum, so it warns.
  model.setSolution(needingBaseRadius(62.5));
  view = camPanelView(camPanelInput(model), {});
  base = view.find(CamField::baseRadius);
  EXPECT_EQ(base->text, "40");
  ASSERT_TRUE(base->warning.has_value());
  EXPECT_EQ(base->warning->text, "mínimo recomendado: 62,50 mm");

  model.setFollower(FollowerType::roller);
  view = camPanelView(camPanelInput(model), {});
  EXPECT_EQ(view.follower, FollowerType::roller);
  // After the switch, the base radius field reads the roller base radius instead of the flat one.
  EXPECT_EQ(view.find(CamField::baseRadius)->text, model.rollerBaseRadius());
}

}  // namespace
}  // namespace lobewright
