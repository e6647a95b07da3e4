#include "geometry/dynamics.h"

#include "engine/signs.h"
#include "i18n/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace lobewright {

namespace {

// Below this displacement (mm) the spring adds nothing: only the preload and the load hold.
constexpr double kRestDisplacement = 1e-9;

// The lowest ω > 0 at which F(ω) = a2·ω² + a1·ω + a0 falls below 0, for a sample that holds at
// rest (a0 ≥ 0); infinity when it never does.
double firstSeparation(double a2, double a1, double a0) {
  constexpr double kNever = std::numeric_limits<double>::infinity();
  if (a0 == 0) {
    if (a2 < 0 && a1 > 0) return -a1 / a2;
    return a2 < 0 || a1 < 0 ? 0 : kNever;
  }
  const double discriminant = a1 * a1 - 4 * a2 * a0;
  if (a2 < 0 || (a1 < 0 && discriminant > 0)) {
    // The smaller positive root, in the form that does not cancel.
    return 2 * a0 / (-a1 + std::sqrt(discriminant));
  }
  return kNever;
}

// Where a linear interpolation between two samples crosses zero.
double crossing(double theta0, double f0, double theta1, double f1) {
  return theta0 + (theta1 - theta0) * f0 / (f0 - f1);
}

// What the samples ask of the spring: the speed each holds up to, and the preload and the rate
// that would hold the follower on with the safety factor.
struct HoldingNeeds {
  double smallestSafe = std::numeric_limits<double>::infinity();
  double springNeeded = 0;
  bool springSuffices = true;
  double preloadNeeded = 0;

  // One sample at displacement `s` above the lowest, with velocity `v`, acceleration `a`, the
  // force at rest `rest` and the motion's force `motion`; `holding` is the preload and the load.
  void add(const DynamicsInputs& in, double s, double v, double a, double rest, double motion,
           double holding) {
    smallestSafe =
        std::min(smallestSafe,
                 rest < 0 ? 0.0 : firstSeparation(in.mass * a / 1000, in.damping * v / 1000, rest));
    // What must hold the follower on: the separating part of the motion's force, times the factor.
    const double demand = -in.safetyFactor * motion;
    preloadNeeded = std::max(preloadNeeded, demand - in.springRate * s - in.externalLoad);
    if (s > kRestDisplacement) {
      springNeeded = std::max(springNeeded, (demand - holding) / s);
    } else if (holding < demand) {
      springSuffices = false;
    }
  }
};

// The spring's natural frequency, the cam's, and the motion's (a full cycle over the shortest
// moving span); near resonance when the spring's lies below the motion's times the ratio.
void setFrequencies(DynamicsSummary& summary, const DynamicsInputs& in, double angularVelocity,
                    const std::vector<double>& movingSpans) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  summary.naturalFrequency = std::sqrt(in.springRate * 1000 / in.mass) / kTwoPi;
  summary.camFrequency = angularVelocity / kTwoPi;
  const auto shortest = std::min_element(movingSpans.begin(), movingSpans.end());
  if (shortest != movingSpans.end() && *shortest > 0) {
    summary.motionFrequency = summary.camFrequency * 360 / *shortest;
  }
  summary.nearResonance = summary.naturalFrequency < kResonanceRatio * summary.motionFrequency;
}

}  // namespace

Dynamics followerDynamics(const Solution& solution, const DynamicsInputs& in,
                          double angularVelocity, const std::vector<double>& movingSpans) {
  const std::size_t n = solution.theta.size();
  Dynamics result;
  result.theta = solution.theta;
  result.contactForce.resize(n);
  result.torque.resize(n);
  DynamicsSummary& summary = result.summary;
  if (n == 0) return result;

  const double lowest = *std::min_element(solution.S.begin(), solution.S.end());
  const double w = angularVelocity;
  // m·A·ω² and c·V·ω in kg·mm/s² and N·s·mm/(m·s): both a thousandth of a newton.
  const double inertia = in.mass * w * w / 1000;
  const double viscous = in.damping * w / 1000;
  const double holding = in.preload + in.externalLoad;

  HoldingNeeds needs;
  summary.minimumContactForce = std::numeric_limits<double>::infinity();
  summary.maximumTorque = -std::numeric_limits<double>::infinity();
  summary.minimumTorque = std::numeric_limits<double>::infinity();
  double squaredTorqueIntegral = 0;
  bool inJump = false;
  for (std::size_t i = 0; i < n; ++i) {
    const double s = solution.S[i] - lowest;
    const double v = solution.V[i];
    const double a = solution.A[i];
    const double rest = in.springRate * s + holding;
    const double motion = inertia * a + viscous * v;
    const double force = motion + rest;
    const double torque = force * v / 1000;
    result.contactForce[i] = force;
    result.torque[i] = torque;

    if (force < summary.minimumContactForce) {
      summary.minimumContactForce = force;
      summary.minimumContactAngle = solution.theta[i];
    }
    summary.maximumTorque = std::max(summary.maximumTorque, torque);
    summary.minimumTorque = std::min(summary.minimumTorque, torque);
    if (i > 0) {
      const double previous = result.torque[i - 1];
      squaredTorqueIntegral +=
          (solution.theta[i] - solution.theta[i - 1]) * (previous * previous + torque * torque) / 2;
    }

    const bool separated = force < 0;
    if (separated != inJump) {
      const double at = i == 0 ? solution.theta[0]
                               : crossing(solution.theta[i - 1], result.contactForce[i - 1],
                                          solution.theta[i], force);
      if (separated) {
        summary.jumps.push_back({at, at});
      } else {
        summary.jumps.back().to = at;
      }
      inJump = separated;
    }

    needs.add(in, s, v, a, rest, motion, holding);
  }
  if (inJump) summary.jumps.back().to = solution.theta.back();

  const double span = solution.theta.back() - solution.theta.front();
  summary.rmsTorque =
      span > 0 ? std::sqrt(squaredTorqueIntegral / span) : std::fabs(result.torque[0]);
  if (std::isfinite(needs.smallestSafe)) summary.maximumSafeSpeed = needs.smallestSafe;
  if (needs.springSuffices) summary.minimumSpringRate = needs.springNeeded;
  summary.minimumPreload = needs.preloadNeeded;
  setFrequencies(summary, in, w, movingSpans);
  return result;
}

std::variant<DynamicsInputs, Message> dynamicsInputs(const DynamicsData& data) {
  if (!data.mass) return Message{"dynamicsMassNeeded", {}};
  if (!data.springRate) return Message{"dynamicsSpringNeeded", {}};
  if (!(*data.mass > 0)) return Message{"dynamicsMassPositive", {}};
  DynamicsInputs inputs;
  inputs.mass = *data.mass;
  inputs.springRate = *data.springRate;
  inputs.preload = data.preload.value_or(0);
  inputs.damping = data.damping.value_or(0);
  inputs.externalLoad = data.externalLoad.value_or(0);
  inputs.safetyFactor = data.safetyFactor.value_or(kDefaultSafetyFactor);
  if (inputs.springRate < 0 || inputs.preload < 0 || inputs.damping < 0) {
    return Message{"dynamicsNotNegative", {}};
  }
  if (!(inputs.safetyFactor >= 1)) return Message{"dynamicsSafetyFactorLow", {}};
  return inputs;
}

std::vector<double> movingSpans(const std::vector<Point>& points) {
  std::vector<double> spans;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    if (segmentDirection(points[i].y, points[i + 1].y) != 0) {
      spans.push_back(points[i + 1].x - points[i].x);
    }
  }
  return spans;
}

DynamicsOutcome projectDynamics(const std::vector<Point>& points, const DynamicsData& data,
                                const Solution& solution, double angularVelocity) {
  const auto inputs = dynamicsInputs(data);
  if (const auto* problem = std::get_if<Message>(&inputs)) return *problem;
  if (!(angularVelocity > 0) || !std::isfinite(angularVelocity)) {
    return Message{"dynamicsSpeedNeeded", {}};
  }
  return followerDynamics(solution, std::get<DynamicsInputs>(inputs), angularVelocity,
                          movingSpans(points));
}

std::vector<std::string> dynamicsWarnings(const DynamicsSummary& summary, int decimals,
                                          Language language) {
  const auto number = [&](double value) {
    return formatLocaleNumber(value, language, decimals, decimals);
  };
  std::vector<std::string> warnings;
  for (const AngleRange& jump : summary.jumps) {
    warnings.push_back(translate("dynamicsJumpWarning",
                                 {{"from", number(jump.from)}, {"to", number(jump.to)}}, language));
  }
  if (summary.nearResonance) {
    warnings.push_back(translate("dynamicsResonanceWarning",
                                 {{"natural", number(summary.naturalFrequency)},
                                  {"motion", number(summary.motionFrequency)}},
                                 language));
  }
  return warnings;
}

}  // namespace lobewright
