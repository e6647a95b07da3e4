/*
 * Presents the follower's dynamic data and its calculated outcome for the cam data panel, and
 * turns a keystroke in one of its boxes into new data. Both paths go through valueOf, which maps
 * each field to its slot in DynamicsData, so the boxes and the edits address the same members. The
 * view always lists every field in kDynamicsFields with its text and default placeholder. Figures
 * and warnings are added only when an outcome is given and holds Dynamics rather than a Message.
 */
#include "workspace/dynamics_panel.h"

#include "base/angles.h"
#include "base/text.h"
#include "geometry/dynamics.h"
#include "i18n/number_text.h"
#include "workspace/cam_data_field.h"

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

// safetyFactor breaks out to the shared return, so any value no case names also maps to the safety
// factor; labelKey below follows the same pattern.
std::optional<double>* valueOf(DynamicsData& data, DynamicsField field) {
  switch (field) {
    case DynamicsField::mass:
      return &data.mass;
    case DynamicsField::springRate:
      return &data.springRate;
    case DynamicsField::preload:
      return &data.preload;
    case DynamicsField::damping:
      return &data.damping;
    case DynamicsField::externalLoad:
      return &data.externalLoad;
    case DynamicsField::safetyFactor:
      break;
  }
  return &data.safetyFactor;
}

const char* labelKey(DynamicsField field) {
  switch (field) {
    case DynamicsField::mass:
      return "dynamicsMass";
    case DynamicsField::springRate:
      return "dynamicsSpringRate";
    case DynamicsField::preload:
      return "dynamicsPreload";
    case DynamicsField::damping:
      return "dynamicsDamping";
    case DynamicsField::externalLoad:
      return "dynamicsExternalLoad";
    case DynamicsField::safetyFactor:
      break;
  }
  return "dynamicsSafetyFactor";
}

// The value a field takes: a mass above 0, a safety factor of at least 1, rates not below 0.
bool accepted(DynamicsField field, double value) {
  // External load is the only field that takes any sign; spring rate, preload and damping fall to
  // the default and refuse negatives.
  switch (field) {
    case DynamicsField::mass:
      return value > 0;
    case DynamicsField::externalLoad:
      return true;
    case DynamicsField::safetyFactor:
      return value >= 1;
    default:
      return value >= 0;
  }
}

// What an empty box stands for; the mass and the spring rate have no default.
std::optional<double> defaultOf(DynamicsField field) {
  switch (field) {
    case DynamicsField::mass:
    case DynamicsField::springRate:
      // Without a default, these two fields show an empty placeholder.
      return std::nullopt;
    case DynamicsField::safetyFactor:
      return kDefaultSafetyFactor;
    default:
      return 0.0;
  }
}

}  // namespace

DynamicsPanelView dynamicsPanelView(const DynamicsData& data, const DynamicsOutcome* outcome,
                                    int decimals, Language language) {
  DynamicsPanelView view;
  view.title = translate("dynamicsTitle", {}, language);
  // Masses of a few grams and spring rates below 1 N/mm need more than the lengths' decimals.
  view.decimals = std::max(decimals, 3);
  const auto number = [&](double value) {
    return formatLocaleNumber(value, language, view.decimals, 0);
  };
  // valueOf needs a mutable DynamicsData, so the loop reads the const data through a copy.
  DynamicsData shown = data;
  for (const DynamicsField field : kDynamicsFields) {
    const std::optional<double>& value = *valueOf(shown, field);
    const std::optional<double> fallback = defaultOf(field);
    // The stored value is written by exactDecimalText; only the placeholder is formatted with
    // view.decimals.
    view.fields.push_back({field, translate(labelKey(field), {}, language),
                           value ? exactDecimalText(*value) : std::string(),
                           fallback ? number(*fallback) : std::string()});
  }
  // With no outcome, the view has fields only: no note, no figures and no warnings.
  if (!outcome) return view;
  // A Message outcome becomes the note explaining why the figures stay empty.
  if (const auto* problem = std::get_if<Message>(outcome)) {
    view.note = problem->text(language);
    return view;
  }
  const DynamicsSummary& s = std::get<Dynamics>(*outcome).summary;
  const auto fixed = [&](double value) { return formatLocaleNumber(value, language, 2, 2); };
  const auto figure = [&](const char* key, std::string value) {
    view.figures.push_back({translate(key, {}, language), std::move(value)});
  };
  figure("dynamicsMinimumContactForce",
         fixed(s.minimumContactForce) + " (" + fixed(s.minimumContactAngle) + "°)");
  // A missing maximum safe speed reads as no limit; a present one is converted from rad/s to rpm.
  figure("dynamicsMaximumSafeSpeed", s.maximumSafeSpeed
                                         ? fixed(radiansPerSecondToRpm(*s.maximumSafeSpeed))
                                         : translate("dynamicsNoLimit", {}, language));
  figure("dynamicsTorqueRange", fixed(s.minimumTorque) + " / " + fixed(s.maximumTorque));
  figure("dynamicsRmsTorque", fixed(s.rmsTorque));
  figure("dynamicsNaturalFrequency", fixed(s.naturalFrequency));
  // A ratio of 10 means the natural frequency is ten times the cam's frequency.
  figure("dynamicsFrequencyRatio", fixed(s.naturalFrequency / s.camFrequency));
  // A missing minimum spring rate shows a dash instead of a number.
  figure("dynamicsMinimumSpringRate", s.minimumSpringRate ? fixed(*s.minimumSpringRate) : "—");
  figure("dynamicsMinimumPreload", fixed(s.minimumPreload));
  view.warnings = dynamicsWarnings(s, 2, language);
  return view;
}

std::optional<DynamicsData> withDynamicsText(DynamicsData data, DynamicsField field,
                                             const std::string& text) {
  std::optional<double>& value = *valueOf(data, field);
  // Blank text clears the value even for mass and spring rate, which then have no default to fall
  // back on.
  if (isBlankText(text)) {
    value.reset();
    return data;
  }
  const std::optional<double> number = readLocaleNumber(text);
  // Returning nothing leaves the caller's data unchanged: "0" in the mass box, "0.5" as a safety
  // factor, or a lone "-" are all refused.
  if (!number || !accepted(field, *number)) return std::nullopt;
  value = number;
  return data;
}

}  // namespace lobewright
