// The custom-curve editor without its widgets: a working copy of one segment's curve, the interior
// stations shown as columns, the polynomial mode or the B-spline's order, knots and balance, and
// the curve built live for the segment's span after every edit. The auxiliary window and the
// main window's in-page dialog both draw this.
#pragma once

#include "engine/custom_curve.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

class MainController;

// The cycle around the edited segment as a solve sees it (closed by its dwell, every segment's
// code, the edited curve among the custom curves), so that the curve can be coupled to its
// neighbours as it is typed.
struct CurveEditorContext {
  std::vector<Point> points;
  std::vector<std::string> curves;
  std::vector<CustomCurveDefinition> customCurves;
  MatchMode matchMode = MatchMode::va;
};

// What the editor opens with.
struct CurveEditorInput {
  std::size_t segmentIndex = 0;
  CustomCurveDefinition instance;
  double betaDegrees = 0;
  int displayDecimalPlaces = 2;
  MeasurementUnit measurementUnit = MeasurementUnit::mm;
  std::optional<CurveEditorContext> context;  // none: the curve on its own
};

// The editor on a copy of the segment's custom curve; none when its law is not one.
std::optional<CurveEditorInput> customCurveEditorInput(const MainController& controller,
                                                       std::size_t segment);
// The editor on a new curve of the family for the segment (from its end displacements and the
// match mode); the curve joins the project only when applied. None for a segment that does not
// exist.
std::optional<CurveEditorInput> newCurveEditorInput(const MainController& controller,
                                                    std::size_t segment, CurveFamily family);
std::string curveEditorSnapshotJson(const CurveEditorInput& input);
// The snapshot when the window can use it: a polynomial or B-spline read by the project's rules,
// a segment index of at least 0 and a finite span above 0.
std::optional<CurveEditorInput> readCurveEditorSnapshot(std::string_view json);

// The segment that receives a curve applied in the editor: the one already using its id, else
// the segment the editor was opened for (a new curve), while that segment still exists.
std::optional<std::size_t> editedCurveSegment(const std::vector<std::string>& selectedCurves,
                                              const std::string& curveId,
                                              std::optional<std::size_t> openedFor);

enum class CurveEnd { initial, final };
enum class BalanceStatus { determined, underdetermined, overdetermined };

// The B-spline as the user sees it: order m, total knots k, coefficients k − m.
struct BSplineShape {
  int order = 0;
  int coefficients = 0;
  int totalKnots = 0;
  int interiorKnots = 0;
  int balance = 0;  // coefficients − conditions
  BalanceStatus status = BalanceStatus::determined;
};

inline constexpr int kMinBSplineOrder = 4;
inline constexpr int kMaxBSplineOrder = 12;
inline constexpr int kMaxBSplineCoefficients = 24;

class CurveEditor {
 public:
  explicit CurveEditor(CurveEditorInput input);

  const CurveEditorInput& input() const { return input_; }
  const CustomCurveDefinition& curve() const { return curve_; }
  bool bSpline() const { return curve_.family == CurveFamily::bSpline; }
  // General polynomial only.
  bool conditionDriven() const;
  bool automaticPolynomial() const { return !bSpline() && !conditionDriven(); }
  // max(1, conditions − 1, highest derivative order).
  int currentDegree() const;
  BSplineShape bSplineShape() const;
  // The smallest gap between stations and knots, in percent: 10^−decimals.
  double minimumGap() const;
  int decimals() const;

  // Interior positions (fractions), ascending.
  const std::vector<double>& stations() const { return stations_; }
  // The quantities shown as rows: displacement alone for an automatic polynomial without
  // stations.
  std::vector<Derivative> rows() const;
  // An automatic polynomial takes its end derivatives from the neighbours: no field there.
  bool endEditable(Derivative quantity) const;
  bool endUsed(Derivative quantity, CurveEnd end) const;
  // The end condition's value; none when it is absent or blank.
  std::optional<double> endValue(Derivative quantity, CurveEnd end) const;
  std::optional<double> interiorValue(std::size_t station, Derivative quantity) const;
  // Interior knots in manual mode, fractions.
  std::vector<double> interiorKnots() const;

  // Edits; values in millimetres per radian to the quantity's order, positions in percent.
  void setEndValue(Derivative quantity, CurveEnd end, double value);
  void setEndUsed(Derivative quantity, CurveEnd end, bool used);
  // An emptied end field: a blank condition in a condition-driven polynomial (false elsewhere:
  // the field keeps its previous value).
  bool clearEndValue(Derivative quantity, CurveEnd end);
  // None removes the condition.
  void setInteriorValue(std::size_t station, Derivative quantity, std::optional<double> value);
  void setStationPosition(std::size_t station, double percent);
  // Insert before station `before`; stations().size() inserts after the last.
  bool canInsertStation(std::size_t before) const;
  void insertStation(std::size_t before);
  void removeStation(std::size_t station);
  void setPolynomialMode(PolynomialMode mode);
  void setOrder(double order);
  void setTotalKnots(double total);
  void setKnotMode(KnotMode mode);
  void setInteriorKnot(std::size_t knot, double percent);

  // The live build for the segment's span; none when the span is not positive or it fails.
  const std::optional<BuiltCustomCurve>& build() const { return build_; }
  bool canApply() const { return build_.has_value(); }
  // The B-spline's balance line; none for a polynomial.
  std::optional<Message> statusMessage() const;
  // The alert left by an Apply that found nothing to hand over, until the next edit.
  const std::optional<Message>& alert() const { return alert_; }
  // The finished curve, or none (and the alert) when it does not build.
  std::optional<CustomCurveDefinition> apply();

 private:
  // Rebuilds the live curve and clears the alert after every edit.
  void edited();
  std::vector<CurveCondition>::iterator findCondition(double position, Derivative quantity);
  std::vector<CurveCondition>::const_iterator findCondition(double position,
                                                            Derivative quantity) const;
  void resizeInteriorKnots(int count);

  CurveEditorInput input_;
  CustomCurveDefinition curve_;
  std::vector<double> stations_;
  std::optional<BuiltCustomCurve> build_;
  std::optional<Message> alert_;
};

// "Segment 2 · BS - B-Spline".
std::string curveEditorHeading(std::size_t segmentIndex, CurveFamily family, Language language);
// "Curve conditions — B-Spline".
std::string curveEditorWindowTitle(CurveFamily family, Language language);
// A row's letter and unit: "S (mm)", "V (in/rad)", Portuguese "E (mm)", "P (pol/rad³)".
std::string conditionRowLabel(Derivative quantity, MeasurementUnit unit, Language language);

}  // namespace lobewright
