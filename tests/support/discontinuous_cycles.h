// Cycles the correction engine is tested and timed on: the three examples, each with one law
// swapped for one whose ends do not meet its dwells (structural jumps that only other laws, a
// transition or coupled curves can remove), and an eight-segment roller cam whose rise and
// return are built from laws that carry their velocity across junctions with mismatched spans
// (jumps that new spans or new changes can remove).
#pragma once

#include "model/project.h"
#include "project/examples.h"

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

}  // namespace lobewright::test
