/*
 * Turns the cam model's texts and its computed profile into the labels, texts, placeholders and
 * warnings of the cam data panel. camPanelInput snapshots the model's values, and camPanelView
 * runs a short-lived Builder over that input and the display settings. The rotation speed always
 * comes first, followed by the fields of the flat or roller follower. Lengths are scaled for
 * display, and warnings compare the typed values with the profile's limits.
 */
#include "workspace/cam_data_panel.h"

#include "i18n/number_text.h"
#include "workspace/cam_model.h"
#include "workspace/cycle_rules.h"
#include "workspace/length_units.h"

#include <cmath>

namespace lobewright {

namespace {

// A value at the limit itself counts as within it.
constexpr double kLimitTolerance = 1e-6;

class Builder {
 public:
  Builder(const CamPanelInput& input, const CamDisplay& display)
      : input_(input),
        display_(display),
        unit_(lengthUnitLabel(display.unit, display.language)),
        scale_(lengthDisplayScale(display.unit)) {}

  CamPanelView build() const {
    CamPanelView view;
    view.title = text("camData");
    view.followerTypeLabel = text("followerType");
    view.flatLabel = text("flat");
    view.rollerLabel = text("roller");
    view.follower = input_.follower;
    view.decimals = display_.decimals;

    // The label names the speed unit; the speed text itself is passed unscaled.
    const bool rpm = display_.speedUnit == RotationSpeedUnit::rpm;
    CamFieldView speed{
        .field = CamField::rotationSpeed,
        .label = translate("rotationSpeed", {{"unit", rpm ? "rpm" : "rad/s"}}, display_.language),
        .editable = true,
        .text = input_.rotationSpeed};
    view.fields.push_back(std::move(speed));
    // Any follower other than flat gets the roller fields.
    if (input_.follower == FollowerType::flat) {
      addFlatFields(view.fields);
    } else {
      addRollerFields(view.fields);
    }
    return view;
  }

 private:
  void addFlatFields(std::vector<CamFieldView>& fields) const {
    CamFieldView base = length(CamField::baseRadius, "baseRadius", input_.flatRadius);
    const auto radius = readLocaleNumber(input_.flatRadius);
    // A below-minimum warning replaces any length-limit warning that length() set.
    if (profile() && radius && *radius < profile()->minimumBaseRadius - kLimitTolerance) {
      base.warning =
          warning("minimumRecommended", profile()->minimumBaseRadius, "minimumBaseRadiusTooltip");
    }
    // Undercut angles are appended only when a warning already exists.
    nameUndercuts(base.warning, false);
    fields.push_back(std::move(base));
    // A symmetric follower shows one total length; any other shows the length of each side.
    if (input_.symmetricFlatFollower) {
      fields.push_back(shownLength(CamField::followerLength, "length",
                                   profile() ? profile()->followerLength : std::nullopt));
    } else {
      fields.push_back(shownLength(CamField::followerPositiveLength, "positiveSideLength",
                                   profile() ? profile()->followerPositiveLength : std::nullopt));
      fields.push_back(shownLength(CamField::followerNegativeLength, "negativeSideLength",
                                   profile() ? profile()->followerNegativeLength : std::nullopt));
    }
  }

  void addRollerFields(std::vector<CamFieldView>& fields) const {
    CamFieldView base = length(CamField::baseRadius, "baseRadius", input_.rollerBaseRadius);
    CamFieldView roller = length(CamField::rollerRadius, "rollerRadius", input_.rollerRadius);
    if (profile()) {
      // The placeholders show the profile's values in the display unit.
      base.placeholder = number(profile()->minimumBaseRadius * scale_);
      if (profile()->rollerRadius) roller.placeholder = number(*profile()->rollerRadius * scale_);
      const auto baseRadius = readLocaleNumber(input_.rollerBaseRadius);
      if (baseRadius && *baseRadius < profile()->minimumBaseRadius - kLimitTolerance) {
        base.warning = warning("minimumRecommended", profile()->minimumBaseRadius,
                               "minimumRollerBaseRadiusTooltip");
      }
      // When a profile exists, this replaces any length-limit warning that length() set on the
      // roller field.
      roller.warning = rollerRadiusWarning();
      nameUndercuts(roller.warning, true);
    }
    fields.push_back(std::move(base));
    fields.push_back(std::move(roller));
    fields.push_back(
        length(CamField::rollerEccentricity, "rollerEccentricity", input_.rollerEccentricity));
    std::string angle;
    // The angle is shown with the display decimals and a degree sign, and is empty when the
    // profile has none.
    if (profile() && profile()->maximumPressureAngle) {
      angle = number(*profile()->maximumPressureAngle);
      if (!angle.empty()) angle += "°";
    }
    fields.push_back({.field = CamField::pressureAngle,
                      .label = label("pressureAngle"),
                      .text = std::move(angle)});
  }

  std::optional<CamFieldWarning> rollerRadiusWarning() const {
    const auto radius = readLocaleNumber(input_.rollerRadius);
    const auto& limit = profile()->minimumCurvatureRadius;
    // Runs only when a profile exists; an unreadable radius or a missing limit gives no warning.
    if (!radius || !limit) return std::nullopt;
    // Not finite: no convex part of the pitch curve to measure against.
    if (!std::isfinite(*limit)) {
      return warning("rollerRadiusLimitUnavailable", std::nullopt,
                     "rollerRadiusLimitUnavailableTooltip");
    }
    // The checks run in order, so a radius that is not positive never gets the maximum warning.
    if (*radius <= 0) {
      return warning("positiveRollerRadiusRecommended", std::nullopt,
                     "positiveRollerRadiusTooltip");
    }
    // A radius equal to the limit is already warned, with no tolerance, unlike the base radii.
    if (*radius >= *limit) {
      return warning("maximumRecommended", *limit, "maximumRollerRadiusTooltip");
    }
    return std::nullopt;
  }

  // Where the contour undercuts, the field's warning says at which angles.
  void nameUndercuts(std::optional<CamFieldWarning>& fieldWarning, bool roller) const {
    if (!fieldWarning || !profile() || profile()->undercuts.empty()) return;
    // The undercut text goes into the tooltip on its own line, in the display language.
    fieldWarning->tooltip +=
        "\n" + undercutWarning(profile()->undercuts, roller).text(display_.language);
  }

  // A length beyond the bound is refused by the synthesis; the field names the bound.
  CamFieldView length(CamField field, const char* key, const std::string& typed) const {
    CamFieldView view{.field = field,
                      .label = label(key),
                      .editable = true,
                      .text = typed,
                      .displayScale = scale_};
    // The typed text is kept and flagged; the bound is kMaxLength shown in the display unit.
    if (beyondLengthLimit(typed)) {
      const std::string bound =
          formatLocaleNumber(kMaxLength * scale_, display_.language, display_.decimals);
      view.warning = CamFieldWarning{
          translate("lengthAboveLimit", {{"limit", bound}, {"unit", std::string(unit_)}},
                    display_.language),
          "lengthAboveLimitTooltip", text("lengthAboveLimitTooltip")};
    }
    return view;
  }

  CamFieldView shownLength(CamField field, const char* key, std::optional<double> value) const {
    // Profile values are scaled and rounded; a missing value gives an empty text.
    return {.field = field, .label = label(key), .text = value ? number(*value * scale_) : ""};
  }

  CamFieldWarning warning(const char* key, std::optional<double> value,
                          const char* tooltipKey) const {
    MessageParams params;
    // The value is scaled to the display unit before the translation fills it in.
    if (value) params.push_back({"value", number(*value * scale_)});
    // The warning carries its tooltip key along with the translated tooltip text.
    return {withLengthUnit(translate(key, params, display_.language), unit_), tooltipKey,
            text(tooltipKey)};
  }

  std::string number(double value) const {
    // Minimum and maximum decimals are both the display's, so every number shows exactly that
    // many.
    return formatLocaleNumber(value, display_.language, display_.decimals, display_.decimals);
  }
  std::string text(const char* key) const { return translate(key, {}, display_.language); }
  std::string label(const char* key) const { return withLengthUnit(text(key), unit_); }
  const Profile* profile() const { return input_.profile; }

  const CamPanelInput& input_;
  const CamDisplay& display_;
  std::string_view unit_;
  double scale_;
};

}  // namespace

CamPanelInput camPanelInput(const CamModel& model) {
  // A model without a profile gives a null pointer, which the Builder treats as no profile to warn
  // from.
  return {.follower = model.follower(),
          .flatRadius = model.flatRadius(),
          .rollerBaseRadius = model.rollerBaseRadius(),
          .rollerRadius = model.rollerRadius(),
          .rollerEccentricity = model.rollerEccentricity(),
          .rotationSpeed = model.rotationSpeed(),
          .symmetricFlatFollower = model.symmetricFlatFollower(),
          .profile = model.profile() ? &*model.profile() : nullptr};
}

const CamFieldView* CamPanelView::find(CamField field) const {
  // Returns the first match, or nullptr when the field is not in this view, such as a roller field
  // in a flat view.
  for (const CamFieldView& view : fields) {
    if (view.field == field) return &view;
  }
  return nullptr;
}

CamPanelView camPanelView(const CamPanelInput& input, const CamDisplay& display) {
  // The Builder holds references to the input and the display only for this call.
  return Builder(input, display).build();
}

}  // namespace lobewright
