// Cycles the correction engine is tested and timed on: the three examples, each with one law
// swapped for one whose ends do not meet its dwells (structural jumps that only other laws, a
// transition or coupled curves can remove), and an eight-segment roller cam whose rise and
// return are built from laws that carry their velocity across junctions with mismatched spans
// (jumps that new spans or new changes can remove); and two cycles as a user types them, for
// checking that what a correction keeps comes back exactly as typed.
#pragma once

#include "engine/custom_curve.h"
#include "model/project.h"
#include "project/examples.h"

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace lobewright::test {

inline Project discontinuousExample(int number) {
  Project project = exampleProject(number);
  // Example 1 rises with a parabolic law (acceleration steps at both ends), example 2 falls
  // with one, example 3 returns at constant velocity (velocity steps at both ends).
  const std::pair<std::size_t, std::string> swaps[] = {{0, "PAR-S"}, {2, "PAR-D"}, {2, "VC-D"}};
  const auto& [segment, code] = swaps[number - 1];
  project.selectedCurves.at(segment) = code;
  return project;
}

inline Project eightSegmentRoller() {
  Project project = exampleProject(1);
  const std::pair<double, double> xy[] = {{0, 0},    {30, 5},  {90, 25}, {130, 30}, {180, 30},
                                          {210, 25}, {270, 5}, {310, 0}, {360, 0}};
  project.points.clear();
  for (const auto& [x, y] : xy) project.points.push_back(Point{x, y, {}, {}, {}});
  project.selectedCurves = {"C1", "VC-S", "C2", "W", "C3", "VC-D", "C4", "W"};
  project.cam.follower = FollowerType::roller;
  project.cam.rollerPrimitiveRadius = "80";
  project.cam.rollerRadius = "12";
  project.cam.rollerEccentricity = "5";
  return project;
}

// A continuous rise and return whose rise is a custom curve that only the coupling to its
// neighbours completes: a B-spline with its two displacements alone, or a condition-driven
// polynomial whose end velocities and accelerations are enabled but blank.
inline Project continuousBlankCustomRise(CurveFamily family) {
  Project project = exampleProject(1);
  project.points.clear();
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {180.0, 10.0}, {360.0, 0.0}}) {
    project.points.push_back(Point{x, y, {}, {}, {}});
  }
  CustomCurveDefinition curve = newCustomCurve(family, 0, 10, MatchMode::va, "custom-blank-rise");
  if (family == CurveFamily::bSpline) {
    std::erase_if(curve.conditions,
                  [](const CurveCondition& c) { return c.derivative != Derivative::s; });
  } else {
    curve.polynomialMode = PolynomialMode::conditionDriven;
    for (CurveCondition& condition : curve.conditions) {
      if (condition.derivative != Derivative::s) condition.value = Nullable<double>();
    }
  }
  project.selectedCurves = {curve.id, "P345-D"};
  project.customCurves = {curve};
  project.curveMatchMode = MatchMode::va;
  return project;
}

// The eight-segment roller cam's motion repeated `repeats` times over one turn: 8 × repeats
// segments, with the same jumps in every repetition.
inline Project repeatedEightSegmentRoller(int repeats) {
  Project project = eightSegmentRoller();
  const std::vector<Point> once = project.points;
  const std::vector<std::string> laws = project.selectedCurves;
  project.points.assign(1, once.front());
  project.selectedCurves.clear();
  for (int r = 0; r < repeats; ++r) {
    for (std::size_t k = 1; k < once.size(); ++k) {
      Point point = once[k];
      point.x = (r * 360 + once[k].x) / repeats;
      project.points.push_back(point);
    }
    project.selectedCurves.insert(project.selectedCurves.end(), laws.begin(), laws.end());
  }
  project.points.back().x = 360;
  return project;
}

// Example 1 with its rise stretched to 120°: rise and return meet at the top with different
// accelerations, which new spans remove.
inline Project stretchedRise() {
  Project project = exampleProject(1);
  project.points.at(1).x = 120;
  return project;
}

// A flat-follower cam typed in decimals, which sums of its spans and the solvers' eliminations
// reproduce only to the last bit: velocity carried through the rise over spans that do not fit
// its changes, then dwells at the top and at the bottom around a return.
inline Project typedDecimals() {
  Project project = exampleProject(2);
  const std::pair<double, double> xy[] = {{0, 0},       {20.2, 0.2}, {57.4, 0.8}, {77.7, 7.8},
                                          {119.9, 7.8}, {216.6, 0},  {360, 0}};
  project.points.clear();
  for (const auto& [x, y] : xy) project.points.push_back(Point{x, y, {}, {}, {}});
  project.selectedCurves = {"C1", "VC-S", "C2", "W", "P345-D", "W"};
  return project;
}

}  // namespace lobewright::test
