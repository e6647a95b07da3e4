/*
 * Names a curve code three ways: for a segment's list, for a chip and for the chip's tooltip. Each
 * checks the two custom markers and the project's custom curves before falling back to the
 * library's display name. findCustom matches a code to a custom curve's id. label gives that
 * curve's trimmed label, or its family's plain name when the label is blank or absent, so a custom
 * curve never shows an empty name.
 */
#include "workspace/curve_labels.h"

#include "base/text.h"
#include "engine/catalogue.h"
#include "workspace/segment_options.h"

#include <algorithm>

namespace lobewright {

namespace {

// Returns the first custom curve whose id equals the code, or nullptr; the pointer points into the
// caller's span and lives only as long as that storage does.
const CustomCurveDefinition* findCustom(std::string_view code,
                                        std::span<const CustomCurveDefinition> custom) {
  const auto it = std::find_if(custom.begin(), custom.end(),
                               [&](const CustomCurveDefinition& c) { return c.id == code; });
  return it == custom.end() ? nullptr : &*it;
}

// Only bSpline gets the B-spline key; every other family reads as the general polynomial.
std::string familyName(CurveFamily family, Language language) {
  return translate(family == CurveFamily::bSpline ? "bSplinePlain" : "generalPolynomialPlain", {},
                   language);
}

std::string label(const CustomCurveDefinition& curve, Language language) {
  // A label of only spaces trims to empty and falls back to the family name, just like a missing
  // label.
  const std::string trimmed = curve.label ? std::string(trimSpace(*curve.label)) : std::string();
  return trimmed.empty() ? familyName(curve.family, language) : trimmed;
}

}  // namespace

std::string curveListName(std::string_view code, std::span<const CustomCurveDefinition> custom,
                          bool restricted, Language language) {
  // The markers are tested before the custom curves, so a custom curve whose id equalled a
  // marker's code would be named as the marker here.
  if (code == kCustomPolynomialOption) return translate("generalPolynomial", {}, language);
  if (code == kCustomBSplineOption) return translate("bSpline", {}, language);
  if (const CustomCurveDefinition* curve = findCustom(code, custom)) {
    return std::string(customFamilyCode(curve->family)) + " - " + label(*curve, language);
  }
  // The third argument is true only when the list is not restricted to the segment's own
  // direction.
  return curveDisplayName(code, language, !restricted);
}

std::string curveShortCode(std::string_view code, std::span<const CustomCurveDefinition> custom,
                           Language language) {
  if (code == kCustomPolynomialOption)
    return std::string(customFamilyCode(CurveFamily::generalPolynomial));
  if (code == kCustomBSplineOption) return std::string(customFamilyCode(CurveFamily::bSpline));
  if (const CustomCurveDefinition* curve = findCustom(code, custom)) {
    return std::string(customFamilyCode(curve->family));
  }
  const std::string name = curveDisplayName(code, language);
  // Keeps the text before the first " - ", so "C5 - name" gives "C5"; a name without that
  // separator comes back whole, since find gives npos and substr(0, npos) takes everything.
  return name.substr(0, name.find(" - "));
}

std::string curveTooltip(std::string_view code, std::span<const CustomCurveDefinition> custom,
                         Language language) {
  // Unlike the other two functions, custom curves are checked before the markers here, and the
  // tooltip shows the label without the family code.
  if (const CustomCurveDefinition* curve = findCustom(code, custom)) return label(*curve, language);
  if (code == kCustomPolynomialOption) return familyName(CurveFamily::generalPolynomial, language);
  if (code == kCustomBSplineOption) return familyName(CurveFamily::bSpline, language);
  return curveDisplayName(code, language);
}

}  // namespace lobewright
