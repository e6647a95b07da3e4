// Small Solutions the test suites share.
#pragma once

#include "engine/cycle.h"

namespace lobewright::test {

// A Solution whose flat follower needs a base radius of at least `minimum` (−S − A peaks there).
inline Solution needingBaseRadius(double minimum) {
  Solution s;
  s.theta = {0, 180, 360};
  s.S = {0, 0, 0};
  s.V = {0, 0, 0};
  s.A = {0, -minimum, 0};
  s.J = {0, 0, 0};
  return s;
}

}  // namespace lobewright::test
