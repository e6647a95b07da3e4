// Builders the test suites share.
#pragma once

#include "model/project.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace lobewright::test {

// Points from (angle, displacement) pairs, without velocity or acceleration conditions.
inline std::vector<Point> pointsOf(std::initializer_list<std::pair<double, double>> xy) {
  std::vector<Point> points;
  for (const auto& [x, y] : xy) points.push_back(Point{x, y, {}, {}, {}});
  return points;
}

}  // namespace lobewright::test
