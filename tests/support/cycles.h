// Measures of point lists and cycles that the correction tests check candidates with.
#pragma once

#include "correction/junctions.h"
#include "model/project.h"

#include <numeric>
#include <string>
#include <vector>

namespace lobewright::test {

inline std::vector<double> spansOf(const std::vector<Point>& points) {
  std::vector<double> spans;
  for (std::size_t k = 0; k + 1 < points.size(); ++k)
    spans.push_back(points[k + 1].x - points[k].x);
  return spans;
}

inline double sum(const std::vector<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}

// Whether the cycle, diagnosed on its own, is continuous at every junction in the matched orders.
inline bool continuous(const std::vector<Point>& points, const std::vector<std::string>& curves,
                       MatchMode mode,
                       const std::vector<CustomCurveDefinition>& customCurves = {}) {
  for (const JunctionDiagnostic& d : diagnoseJunctions(points, curves, mode, customCurves)) {
    if (d.kind != JunctionKind::continuous) return false;
  }
  return true;
}

}  // namespace lobewright::test
