#include "geometry/dynamics.h"

#include "engine/cycle.h"
#include "project/examples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lobewright {
namespace {

constexpr double kPi = std::numbers::pi;

// A harmonic lift of h mm over the whole turn: S = h/2·(1 − cos θ), sampled every degree.
Solution harmonicTurn(double h) {
  Solution s;
  for (int degree = 0; degree <= 360; ++degree) {
    const double t = degree * kPi / 180;
    s.theta.push_back(degree);
    s.S.push_back(h / 2 * (1 - std::cos(t)));
    s.V.push_back(h / 2 * std::sin(t));
    s.A.push_back(h / 2 * std::cos(t));
    s.J.push_back(-h / 2 * std::sin(t));
  }
  return s;
}

Solution example3(double resolution) {
  const Project p = exampleProject(3);
  std::vector<std::vector<std::string>> candidates;
  for (const std::string& c : p.selectedCurves) candidates.push_back({c});
  return solveCycle(p.points, candidates, resolution, false).front().plot;
}

double rpm(double value) {
  return value * kPi / 30;
}

// Worked by hand for the harmonic turn (h = 20 mm, m = 2 kg, k = 1 N/mm, F0 = 10 N, no damping):
// Fc(θ) = (h/2)·cos θ·(m·ω²/1000 − k) + k·h/2 + F0, lowest at 180°: k·h + F0 − (h/2)·m·ω²/1000.
TEST(FollowerDynamics, MatchesTheHandCalculationOfAHarmonicTurn) {
  const double h = 20, m = 2, k = 1, f0 = 10, w = 30;
  const Dynamics d = followerDynamics(harmonicTurn(h), {m, k, f0, 0, 0, 1.5}, w, {360});
  const DynamicsSummary& s = d.summary;
  const double lowest = k * h + f0 - h / 2 * m * w * w / 1000;
  EXPECT_NEAR(s.minimumContactForce, lowest, 1e-9);
  EXPECT_DOUBLE_EQ(s.minimumContactAngle, 180);
  EXPECT_NEAR(d.contactForce[0], h / 2 * (m * w * w / 1000 - k) + k * h / 2 + f0, 1e-9);
  EXPECT_TRUE(s.jumps.empty());

  // Fc(180°) = 0 at ω² = 1000·(k·h + F0)/(m·h/2).
  ASSERT_TRUE(s.maximumSafeSpeed.has_value());
  EXPECT_NEAR(*s.maximumSafeSpeed, std::sqrt(1000 * (k * h + f0) / (m * h / 2)), 1e-9);

  // T = Fc·V/1000, V = (h/2)·sin θ: at 90° Fc = k·h/2 + F0.
  EXPECT_NEAR(d.torque[90], (k * h / 2 + f0) * (h / 2) / 1000, 1e-12);

  // The binding sample of the spring sizing is 180°: k·h + F0 ≥ n·m·(h/2)·ω²/1000.
  ASSERT_TRUE(s.minimumSpringRate.has_value());
  EXPECT_NEAR(*s.minimumSpringRate, (1.5 * m * h / 2 * w * w / 1000 - f0) / h, 1e-9);
  EXPECT_NEAR(s.minimumPreload, std::max(0.0, 1.5 * m * h / 2 * w * w / 1000 - k * h), 1e-9);

  EXPECT_NEAR(s.naturalFrequency, std::sqrt(k * 1000 / m) / (2 * kPi), 1e-12);
  EXPECT_NEAR(s.camFrequency, w / (2 * kPi), 1e-12);
  EXPECT_NEAR(s.motionFrequency, s.camFrequency, 1e-12);
  // 3.56 Hz is far below ten times the 4.77 Hz at which the turn repeats its motion.
  EXPECT_TRUE(s.nearResonance);
}

// The torque is the rate at which the cam does work on the follower: T = dW/dθ with
// W(θ) = ∫ Fc dS, measured from the displacements alone by central differences.
TEST(FollowerDynamics, TorqueIsTheDerivativeOfTheWorkDone) {
  const Solution solution = example3(10);
  const Dynamics d = followerDynamics(solution, {0.8, 5, 40, 30, 15, 1.5}, rpm(300), {});
  std::vector<double> work(solution.S.size(), 0);
  for (std::size_t i = 1; i < work.size(); ++i) {
    const double meanForce = (d.contactForce[i] + d.contactForce[i - 1]) / 2;
    work[i] = work[i - 1] + meanForce * (solution.S[i] - solution.S[i - 1]) / 1000;
  }
  double largest = 0;
  for (const double t : d.torque) largest = std::max(largest, std::fabs(t));
  for (std::size_t i = 1; i + 1 < work.size(); ++i) {
    const double step = (solution.theta[i + 1] - solution.theta[i - 1]) * kPi / 180;
    const double slope = (work[i + 1] - work[i - 1]) / step;
    ASSERT_NEAR(d.torque[i], slope, 2e-3 * largest) << "at " << solution.theta[i] << "°";
  }
  const auto [low, high] = std::minmax_element(d.torque.begin(), d.torque.end());
  EXPECT_DOUBLE_EQ(d.summary.minimumTorque, *low);
  EXPECT_DOUBLE_EQ(d.summary.maximumTorque, *high);
  EXPECT_GT(d.summary.rmsTorque, 0);
  EXPECT_LT(d.summary.rmsTorque, std::max(-*low, *high));
}

// Just below the safe speed the follower stays on; just above it leaves the cam, and the jump
// ranges hold the lowest contact force.
TEST(FollowerDynamics, TheSafeSpeedSeparatesContactFromJump) {
  const Solution solution = example3(10);
  const DynamicsInputs inputs{0.5, 2, 20, 15, 0, 1};
  const auto limit = followerDynamics(solution, inputs, 1, {}).summary.maximumSafeSpeed;
  ASSERT_TRUE(limit.has_value());
  const Dynamics below = followerDynamics(solution, inputs, *limit * 0.999, {});
  EXPECT_GE(below.summary.minimumContactForce, -1e-9);
  EXPECT_TRUE(below.summary.jumps.empty());
  const Dynamics above = followerDynamics(solution, inputs, *limit * 1.01, {});
  EXPECT_LT(above.summary.minimumContactForce, 0);
  ASSERT_FALSE(above.summary.jumps.empty());
  const double at = above.summary.minimumContactAngle;
  EXPECT_TRUE(std::any_of(above.summary.jumps.begin(), above.summary.jumps.end(),
                          [&](const AngleRange& r) { return r.from <= at && at <= r.to; }));
  // The safe speed does not depend on the speed it was asked at.
  EXPECT_DOUBLE_EQ(*followerDynamics(solution, inputs, 77, {}).summary.maximumSafeSpeed, *limit);
}

// The suggested spring and preload, used at the working speed with a factor of 1, leave the
// follower exactly on the cam at its most demanding sample.
TEST(FollowerDynamics, SuggestedSpringsJustHoldTheFollower) {
  const Solution solution = example3(10);
  const double w = rpm(400);
  const DynamicsInputs given{0.6, 1, 30, 10, 5, 1};
  const DynamicsSummary sizing = followerDynamics(solution, given, w, {}).summary;
  ASSERT_TRUE(sizing.minimumSpringRate.has_value());

  DynamicsInputs withRate = given;
  withRate.springRate = *sizing.minimumSpringRate;
  EXPECT_NEAR(followerDynamics(solution, withRate, w, {}).summary.minimumContactForce, 0, 1e-6);
  DynamicsInputs withPreload = given;
  withPreload.preload = sizing.minimumPreload;
  EXPECT_NEAR(followerDynamics(solution, withPreload, w, {}).summary.minimumContactForce, 0, 1e-6);

  // A factor of 2 asks for more of both.
  DynamicsInputs safer = given;
  safer.safetyFactor = 2;
  const DynamicsSummary saferSizing = followerDynamics(solution, safer, w, {}).summary;
  EXPECT_GT(*saferSizing.minimumSpringRate, *sizing.minimumSpringRate);
  EXPECT_GT(saferSizing.minimumPreload, sizing.minimumPreload);
}

TEST(FollowerDynamics, EdgeCasesOfTheSafeSpeedAndTheSizing) {
  // Acceleration and velocity never oppose the spring: no speed makes the follower leave.
  Solution pushing;
  pushing.theta = {0, 180, 360};
  pushing.S = {0, 5, 10};
  pushing.V = {1, 1, 1};
  pushing.A = {0, 2, 0};
  pushing.J = {0, 0, 0};
  EXPECT_FALSE(followerDynamics(pushing, {1, 1, 0, 5, 0, 1}, 10, {}).summary.maximumSafeSpeed);

  // Nothing holds the follower at rest (a load pulling it away): no speed is safe, and with the
  // load larger than the preload at the lowest position no spring rate suffices.
  const Dynamics pulled = followerDynamics(harmonicTurn(10), {1, 1, 5, 0, -10, 1}, 10, {});
  ASSERT_TRUE(pulled.summary.maximumSafeSpeed.has_value());
  EXPECT_EQ(*pulled.summary.maximumSafeSpeed, 0);
  EXPECT_FALSE(pulled.summary.minimumSpringRate.has_value());
  // The preload must make up the pull and the separating inertia at 0°: 10 − 0.5 N.
  EXPECT_NEAR(pulled.summary.minimumPreload, 9.5, 1e-9);

  // A short rise repeats its motion 360/β times per turn: a soft spring then warns.
  const Dynamics soft = followerDynamics(harmonicTurn(10), {1, 0.01, 5, 0, 0, 1}, rpm(600), {30});
  EXPECT_NEAR(soft.summary.motionFrequency, 10.0 * 12, 1e-9);
  EXPECT_TRUE(soft.summary.nearResonance);
}

}  // namespace
}  // namespace lobewright
