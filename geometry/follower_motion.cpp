/*
 * Refers a cam-angle Solution to time at angular velocity ω: theta is copied, S is shifted by its
 * smallest finite value, and V, A, J scale by ω, ω², ω³, so at ω = 10 an A of 2 mm/rad² becomes
 * 200 mm/s².
 */
#include "geometry/follower_motion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lobewright {

Solution followerMotion(const Solution& solution, double angularVelocity) {
  double smallest = std::numeric_limits<double>::infinity();
  for (const double s : solution.S) {
    if (std::isfinite(s)) smallest = std::min(smallest, s);
  }
  // With no finite S the shift falls back to 0; non-finite values stay non-finite.
  if (!std::isfinite(smallest)) smallest = 0;
  const double w = angularVelocity;
  Solution motion;
  motion.theta = solution.theta;
  motion.S.reserve(solution.S.size());
  for (const double s : solution.S) motion.S.push_back(s - smallest);
  for (const double v : solution.V) motion.V.push_back(v * w);
  for (const double a : solution.A) motion.A.push_back(a * w * w);
  for (const double j : solution.J) motion.J.push_back(j * w * w * w);
  return motion;
}

}  // namespace lobewright
