// The Project: the whole design the user edits and a project file stores, as one plain value.
// Lengths are millimetres and angles of the motion program degrees, whatever is displayed.
#pragma once

#include "model/enum_text.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lobewright {

// A value that a record holds either as a number or as an explicit null.
template <class T>
using Nullable = std::optional<T>;

enum class MatchMode { va, vaj };
enum class SolutionMode { exact, any };
enum class MotionReference { cam, follower };
enum class Derivative { s, v, a, j };
enum class CurveFamily { generalPolynomial, bSpline };
// The two letters a custom curve of a family shows wherever laws are listed by their codes, in
// every language.
constexpr std::string_view customFamilyCode(CurveFamily family) {
  return family == CurveFamily::bSpline ? "BS" : "PO";
}
enum class PolynomialMode { automatic, conditionDriven };
enum class KnotMode { uniform, manual };
enum class MeasurementUnit { mm, in };
enum class RotationSpeedUnit { rpm, radPerSecond };
enum class RotationDirection { clockwise, counterclockwise };
enum class AngleInputMode { beta, theta };
enum class DisplacementInputMode { delta, lengths };
enum class FollowerType { flat, roller };

// One node of the motion program. The conditions v, a, j are absent, null ("automatic") or a
// number; the engine keeps them but does not read them.
struct Point {
  double x = 0;  // cam angle, degrees
  double y = 0;  // follower displacement, mm
  std::optional<Nullable<double>> v;
  std::optional<Nullable<double>> a;
  std::optional<Nullable<double>> j;
};

struct CurveCondition {
  std::string id;
  double position = 0;  // fraction of the segment's span, 0 to 1
  Derivative derivative = Derivative::s;
  Nullable<double> value;  // null: enabled but blank, filled by the coupling before a solve
};

struct CustomCurveDefinition {
  std::string id;
  CurveFamily family = CurveFamily::generalPolynomial;
  std::optional<PolynomialMode> polynomialMode;  // absent reads as automatic
  std::optional<std::string> label;
  std::vector<CurveCondition> conditions;
  std::optional<int> degree;
  std::optional<int> controlPointCount;
  std::optional<KnotMode> bSplineKnotMode;  // absent reads as uniform
  std::optional<std::vector<double>> bSplineInteriorKnots;
};

struct ProjectSettings {
  double yStep = 10;
  double xStep = 30;
  double resultResolution = 1;  // samples per degree
  int displayDecimalPlaces = 2;
  MeasurementUnit measurementUnit = MeasurementUnit::mm;
  RotationSpeedUnit rotationSpeedUnit = RotationSpeedUnit::rpm;
  RotationDirection rotationDirection = RotationDirection::clockwise;
  AngleInputMode angleInputMode = AngleInputMode::beta;
  DisplacementInputMode displacementInputMode = DisplacementInputMode::delta;
  bool considerImpulsiveEvents = false;
  bool symmetricFlatFollower = true;
  std::vector<std::string> disabledCurveNames;
};

// Cam data are held as the texts the user typed (locale number form; empty means not given).
struct CamData {
  FollowerType follower = FollowerType::flat;
  std::string flatRadius = "50";
  std::optional<std::string> rollerBaseRadius = std::string();
  std::string rollerPrimitiveRadius;
  std::string rollerRadius;
  std::string rollerEccentricity = "0";
  std::string rotationSpeed = "10";
};

// The follower's dynamic data: the mass and the forces that hold it on the cam. A value not given
// is absent; the dynamics are calculated once the mass and the spring rate are known.
struct DynamicsData {
  std::optional<double> mass;          // effective follower mass, kg
  std::optional<double> springRate;    // N/mm
  std::optional<double> preload;       // N, at the follower's lowest position
  std::optional<double> damping;       // viscous, N·s/m
  std::optional<double> externalLoad;  // N, positive pressing the follower onto the cam
  std::optional<double> safetyFactor;  // on the contact force, for the spring sizing

  bool operator==(const DynamicsData&) const = default;
  bool empty() const { return *this == DynamicsData{}; }
};

struct Project {
  std::vector<Point> points = {Point{}, Point{}};
  std::vector<std::string> selectedCurves = {""};  // one per segment; "" is no law yet
  std::vector<CustomCurveDefinition> customCurves;
  ProjectSettings settings;
  SolutionMode solutionMode = SolutionMode::any;
  bool restrictPossibleCurves = true;
  MatchMode curveMatchMode = MatchMode::va;
  MotionReference motionReference = MotionReference::cam;
  CamData cam;
  DynamicsData dynamics;  // stored only when some value is given
};

// A new project with every default. Copies of a Project never share lists (plain values).
inline Project defaultProject() {
  return Project{};
}

template <>
struct EnumTexts<MatchMode> {
  static constexpr std::array values{std::pair{MatchMode::va, std::string_view("va")},
                                     std::pair{MatchMode::vaj, std::string_view("vaj")}};
};
template <>
struct EnumTexts<SolutionMode> {
  static constexpr std::array values{std::pair{SolutionMode::exact, std::string_view("exact")},
                                     std::pair{SolutionMode::any, std::string_view("any")}};
};
template <>
struct EnumTexts<MotionReference> {
  static constexpr std::array values{
      std::pair{MotionReference::cam, std::string_view("cam")},
      std::pair{MotionReference::follower, std::string_view("follower")}};
};
template <>
struct EnumTexts<Derivative> {
  static constexpr std::array values{std::pair{Derivative::s, std::string_view("s")},
                                     std::pair{Derivative::v, std::string_view("v")},
                                     std::pair{Derivative::a, std::string_view("a")},
                                     std::pair{Derivative::j, std::string_view("j")}};
};
template <>
struct EnumTexts<CurveFamily> {
  static constexpr std::array values{
      std::pair{CurveFamily::generalPolynomial, std::string_view("general-polynomial")},
      std::pair{CurveFamily::bSpline, std::string_view("b-spline")}};
};
template <>
struct EnumTexts<PolynomialMode> {
  static constexpr std::array values{
      std::pair{PolynomialMode::automatic, std::string_view("automatic")},
      std::pair{PolynomialMode::conditionDriven, std::string_view("condition-driven")}};
};
template <>
struct EnumTexts<KnotMode> {
  static constexpr std::array values{std::pair{KnotMode::uniform, std::string_view("uniform")},
                                     std::pair{KnotMode::manual, std::string_view("manual")}};
};
template <>
struct EnumTexts<MeasurementUnit> {
  static constexpr std::array values{std::pair{MeasurementUnit::mm, std::string_view("mm")},
                                     std::pair{MeasurementUnit::in, std::string_view("in")}};
};
template <>
struct EnumTexts<RotationSpeedUnit> {
  static constexpr std::array values{
      std::pair{RotationSpeedUnit::rpm, std::string_view("rpm")},
      std::pair{RotationSpeedUnit::radPerSecond, std::string_view("rad/s")}};
};
template <>
struct EnumTexts<RotationDirection> {
  static constexpr std::array values{
      std::pair{RotationDirection::clockwise, std::string_view("clockwise")},
      std::pair{RotationDirection::counterclockwise, std::string_view("counterclockwise")}};
};
template <>
struct EnumTexts<AngleInputMode> {
  static constexpr std::array values{std::pair{AngleInputMode::beta, std::string_view("beta")},
                                     std::pair{AngleInputMode::theta, std::string_view("theta")}};
};
template <>
struct EnumTexts<DisplacementInputMode> {
  static constexpr std::array values{
      std::pair{DisplacementInputMode::delta, std::string_view("delta")},
      std::pair{DisplacementInputMode::lengths, std::string_view("lengths")}};
};
template <>
struct EnumTexts<FollowerType> {
  static constexpr std::array values{std::pair{FollowerType::flat, std::string_view("flat")},
                                     std::pair{FollowerType::roller, std::string_view("roller")}};
};

}  // namespace lobewright
