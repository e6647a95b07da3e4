// Cam angles are entered and shown in degrees; the laws and the trigonometry work in radians.
#pragma once

#include <numbers>

namespace lobewright {

inline constexpr double kRadiansPerDegree = std::numbers::pi / 180;
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

constexpr double toRadians(double degrees) {
  return degrees * kRadiansPerDegree;
}

constexpr double toDegrees(double radians) {
  return radians * kDegreesPerRadian;
}

// Rotation speeds are typed in rpm or rad/s; the motion in time works in rad/s.
constexpr double rpmToRadiansPerSecond(double rpm) {
  return rpm * std::numbers::pi / 30;
}

constexpr double radiansPerSecondToRpm(double radiansPerSecond) {
  return radiansPerSecond * 30 / std::numbers::pi;
}

}  // namespace lobewright
