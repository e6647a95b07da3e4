// The catalogue of library motion laws: 65 laws under their curve codes, each mapping a lift L
// (mm), a span β (rad) and a local angle θ (rad, 0 ≤ θ ≤ β) to S, V, A and J per radian.
#pragma once

#include "i18n/dictionary.h"

#include <span>
#include <string>
#include <string_view>

namespace lobewright {

// Displacement and its first three derivatives with respect to the cam angle in radians.
struct Svaj {
  double s = 0;  // mm
  double v = 0;  // mm/rad
  double a = 0;  // mm/rad²
  double j = 0;  // mm/rad³
};

// A law evaluates all four quantities at once: they share the costly trigonometry.
using LawFunction = Svaj (*)(double length, double beta, double theta);

// Where a batch of evaluations goes: S, V, A and J of sample i at s[i], v[i], a[i], j[i].
struct SvajColumns {
  double* s;
  double* v;
  double* a;
  double* j;
};

// The same law at many local angles of one segment, written column by column: sample i gets
// exactly law(length, beta, thetas[i]). The samplers use it so that the per-segment factors are
// computed once and several samples are evaluated at a time.
using LawBatchFunction = void (*)(double length, double beta, std::span<const double> thetas,
                                  SvajColumns out);

// Symbolic boundary summary of a law ("0", "L", "V", "-V", "A", "-A"), for reference only.
struct EndpointSummary {
  std::string_view startS, endS, startV, endV, startA, endA;
};

struct LibraryCurve {
  std::string_view name;  // the curve code
  EndpointSummary endpoints;
  LawFunction evaluate;
  LawBatchFunction evaluateMany;

  double s(double length, double beta, double theta) const {
    return evaluate(length, beta, theta).s;
  }
  double v(double length, double beta, double theta) const {
    return evaluate(length, beta, theta).v;
  }
  double a(double length, double beta, double theta) const {
    return evaluate(length, beta, theta).a;
  }
  double j(double length, double beta, double theta) const {
    return evaluate(length, beta, theta).j;
  }
};

inline constexpr std::size_t kLibraryCurveCount = 65;

// The dwell, which closing cycles, sampling and the searches single out by its code.
inline constexpr std::string_view kDwellCode = "W";
// The markers in curveOptions() that stand for the automatic custom curves of each family.
inline constexpr std::string_view kCustomPolynomialOption = "CUSTOM_POLYNOMIAL";
inline constexpr std::string_view kCustomBSplineOption = "CUSTOM_BSPLINE";

// The laws in catalogue order (the order searches try them in). Built once on first use, when
// every mirrored return is also checked to be the time reversal of its rise.
std::span<const LibraryCurve> libraryCurves();

// Position of a library code in catalogue order, or -1 for anything else. No allocation.
int catalogueIndex(std::string_view code);

// The library law of a code, or nullptr (custom curve ids and unknown codes).
const LibraryCurve* findLibraryCurve(std::string_view code);

// The library codes in the order lists show them to the user.
std::span<const std::string_view> curveDisplayOrder();

// Everything a user can pick or switch off: the display order and the two custom-law markers.
std::span<const std::string_view> curveOptions();

// "P67 - 4-5-6-7 polynomial (rise)", or without " (rise)" when the list around it already shows
// the direction; a code the table does not know is returned unchanged.
std::string curveDisplayName(std::string_view code, Language language, bool withDirection = true);

}  // namespace lobewright
