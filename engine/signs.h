// Qualitative rules over the library laws: the signs of S, V, A and J at each end of a law, the
// impulsive events, whether a segment rises, dwells or falls, which laws fit it, and whether two
// laws may meet at a junction. All of it is table lookups; nothing here allocates.
#pragma once

#include "model/project.h"

#include <optional>
#include <span>
#include <string_view>

namespace lobewright {

// How the rules below judge laws: the match mode says which derivatives must agree at a junction
// (jerk too under vaj); considering impulsive events leaves out every law that has one.
struct MatchRule {
  MatchMode mode = MatchMode::va;
  bool considerImpulsiveEvents = false;
};

enum class Sign : signed char { zero, positive, negative };

std::string_view signText(Sign sign);  // "0", "+", "-"

struct SignRecord {
  Sign s, v, a, j;
};

struct EndSigns {
  SignRecord start, end;
};

enum class ImpulsiveEvent { infinite, undefined, accelerationJump };

std::string_view impulsiveEventText(ImpulsiveEvent event);  // "infinite", …, "acceleration-jump"

struct ImpulsiveEvents {
  std::span<const ImpulsiveEvent> start, end, interior;
  bool any() const { return !start.empty() || !end.empty() || !interior.empty(); }
};

// Signs and events of a library law by code; nothing for other codes.
std::optional<EndSigns> curveSigns(std::string_view code);
std::optional<ImpulsiveEvents> curveEvents(std::string_view code);

// +1 rise, 0 dwell, −1 fall: a change within 1e-7·max(1, |a|, |b|) is a dwell.
int segmentDirection(double first, double second);

// Library codes that can drive a segment from displacement a to b, in catalogue order. The
// match mode does not change the list; it is accepted so callers can pass their settings along.
std::span<const std::string_view> possibleCurves(double first, double second, MatchRule rule = {});

bool isPossibleCurve(std::string_view code, double first, double second, MatchRule rule = {});

// Whether the right law may follow the left one: velocity and acceleration signs (and jerk under
// vaj) agree where they meet. Custom curve ids and empty choices are never compatible.
bool areCompatible(std::string_view left, std::string_view right, MatchRule rule = {});

}  // namespace lobewright
