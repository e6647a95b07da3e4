// Every sequence of library laws whose signs agree at each junction of a few cycles, under each
// match mode: the ground a correction solver is run over to show that what it returns is sound
// for any law a user may have chosen.
#pragma once

#include "correction/possible_solutions.h"
#include "engine/catalogue.h"
#include "model/project.h"
#include "tests/support/points.h"

#include <span>
#include <vector>

namespace lobewright::test {

// Rises, dwells and returns over spans that suit some laws better than others.
inline std::vector<std::vector<Point>> mixedCycles() {
  return {
      pointsOf({{0, 0}, {90, 10}, {150, 10}, {250, 4}, {360, 0}}),
      pointsOf({{0, 0}, {70, 6}, {160, 20}, {300, 0}}),
      pointsOf({{0, 0}, {100, 8}, {170, 14}, {230, 3}, {360, 0}}),
  };
}

// One cycle under one match mode, with the sequences of library laws that fit it.
struct CompatibleSequences {
  std::vector<Point> points;
  MatchMode mode = MatchMode::va;
  std::vector<CurveSequence> sequences;
};

// For each cycle and each match mode (va, then vaj), the first `limit` sequences the search
// finds without impulsive events.
inline std::vector<CompatibleSequences> everyCompatibleSequence(
    std::span<const std::vector<Point>> cycles, int limit = 400) {
  std::vector<CompatibleSequences> found;
  for (const std::vector<Point>& points : cycles) {
    for (const MatchMode mode : {MatchMode::va, MatchMode::vaj}) {
      found.push_back(
          {points, mode,
           enumeratePossibleSolutions(points, limit, {mode, false}, curveDisplayOrder()).profiles});
    }
  }
  return found;
}

}  // namespace lobewright::test
