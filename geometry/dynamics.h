// The follower as one lumped mass held on the cam by a spring: the contact force and the camshaft
// torque over the cycle, the speed at which the follower would leave the cam, the smallest spring
// that holds it at a target speed, and how close the follower's natural frequency comes to the
// motion it is asked to follow.
#pragma once

#include "engine/cycle.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace lobewright {

// The dynamic inputs in the units an engineer types them.
struct DynamicsInputs {
  double mass = 0;          // kg
  double springRate = 0;    // N/mm
  double preload = 0;       // N, at the follower's lowest position
  double damping = 0;       // N·s/m
  double externalLoad = 0;  // N, positive pressing the follower onto the cam
  double safetyFactor = 1;  // the holding force must be this many times the separating one
};

// An angle range, in degrees of cam angle, over which a condition holds.
struct AngleRange {
  double from = 0;
  double to = 0;
};

struct DynamicsSummary {
  double minimumContactForce = 0;  // N
  double minimumContactAngle = 0;  // degrees
  std::vector<AngleRange> jumps;   // where the contact force is below 0
  // The highest speed (rad/s) at which the contact force stays at or above 0 everywhere; absent
  // when no speed makes the follower leave the cam.
  std::optional<double> maximumSafeSpeed;
  double maximumTorque = 0;     // N·m
  double minimumTorque = 0;     // N·m
  double rmsTorque = 0;         // N·m, over the cycle's samples
  double naturalFrequency = 0;  // Hz
  double camFrequency = 0;      // Hz, revolutions per second
  // The frequency at which the shortest rise or return repeats its motion (Hz): the cam frequency
  // times 360° over that segment's span; 0 when the cycle does not move.
  double motionFrequency = 0;
  bool nearResonance = false;  // natural frequency below kResonanceRatio × motionFrequency
  // At the working speed and safety factor: the smallest spring rate (N/mm) for the given preload,
  // absent when no rate suffices (the follower must be held at its lowest position by the preload
  // alone), and the smallest preload (N) for the given rate.
  std::optional<double> minimumSpringRate;
  double minimumPreload = 0;
};

struct Dynamics {
  std::vector<double> theta;         // degrees, the solution's samples
  std::vector<double> contactForce;  // N
  std::vector<double> torque;        // N·m, the camshaft's driving torque
  DynamicsSummary summary;
};

// A smooth rise or return carries its motion in the first few harmonics of its own repetition
// rate; keeping the follower's natural frequency at least ten times that rate keeps the residual
// vibration a small fraction of the lift.
inline constexpr double kResonanceRatio = 10;

// The dynamics of the solved cycle (cam-referred S, V, A in mm, mm/rad, mm/rad²) at angular
// velocity `angularVelocity` (rad/s). `movingSpans` are the spans (degrees) of the segments that
// rise or return. Inputs must be physical (mass > 0, rates and preload ≥ 0, safety factor ≥ 1).
Dynamics followerDynamics(const Solution& solution, const DynamicsInputs& inputs,
                          double angularVelocity, const std::vector<double>& movingSpans);

// The safety factor used when the project gives none.
inline constexpr double kDefaultSafetyFactor = 1.5;

// A project's dynamic data completed with their defaults, or the message saying what is missing
// or not physical.
std::variant<DynamicsInputs, Message> dynamicsInputs(const DynamicsData& data);

// The spans (degrees) of the segments that rise or return.
std::vector<double> movingSpans(const std::vector<Point>& points);

// The dynamics of a solved cycle, or the message saying why they cannot be calculated.
using DynamicsOutcome = std::variant<Dynamics, Message>;

// The dynamics of `solution` for the project's points and dynamic data at `angularVelocity`
// (rad/s). The main window, the report, the workbook and the command-line tool all calculate
// them here, so they agree.
DynamicsOutcome projectDynamics(const std::vector<Point>& points, const DynamicsData& data,
                                const Solution& solution, double angularVelocity);

// Warnings about the dynamics, in the language: where the follower leaves the cam and how close
// its natural frequency comes to the motion. The main window and the report
// show the same.
std::vector<std::string> dynamicsWarnings(const DynamicsSummary& summary, int decimals,
                                          Language language);

}  // namespace lobewright
