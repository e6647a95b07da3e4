// The follower's motion in time units, as charts, exports and the report show it when the motion
// is referred to the follower rather than to the cam angle.
#pragma once

#include "engine/cycle.h"

namespace lobewright {

// The Solution for angular velocity ω (rad/s): S shifted so that its smallest value is 0, and
// V·ω, A·ω², J·ω³ (mm/s, mm/s², mm/s³).
Solution followerMotion(const Solution& solution, double angularVelocity);

}  // namespace lobewright
