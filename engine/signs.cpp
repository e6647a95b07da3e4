/*
 * Derives, once, from a text table, the signs of S, V, A and J at both ends of every library law,
 * and which laws carry impulsive events. From these it builds the candidate lists for rises and
 * falls. Queries map codes through catalogueIndex. possibleCurves classifies a segment by its
 * displacement change and returns either the dwell alone or the rise or fall list. That list is
 * stripped of impulsive laws when the rule asks. areCompatible compares one law's end with the
 * next law's start.
 */
#include "engine/signs.h"

#include "engine/catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace lobewright {

namespace {

// Signs of s v a j at the start and at the end of each law, for a positive lift. They agree with
// the formulas at L = β = 1, except that the dwell carries "+" displacement at both ends: it is
// neither a rise nor a fall.
struct SignRow {
  std::vector<std::string_view> codes;
  std::string_view start, end;
};

// Each string gives s, v, a, j in that order. A code listed twice keeps its last row.
const SignRow kSignRows[] = {
    {{"W"}, "+000", "+000"},
    {{"C1", "MSA1-S"}, "000+", "++0-"},
    {{"C2", "MSA2-S"}, "0+0-", "+00+"},
    {{"C3", "MSA2-D"}, "+00-", "0-0+"},
    {{"C4", "MSA1-D"}, "+-0+", "000-"},
    {{"C5", "CB1-S", "CB3-S", "P34-S", "P345-S", "TA-S", "MTA-S", "MSA-S", "MC-S", "P34567D-S",
      "P34567E-S", "G13-S", "F13-S", "F135-S", "WE13-S"},
     "000+",
     "+00+"},
    {{"C6", "CB1-D", "CB3-D", "P34-D", "P345-D", "TA-D", "MTA-D", "MSA-D", "MC-D", "P34567D-D",
      "P34567E-D", "G13-D", "F13-D", "F135-D", "WE13-D"},
     "+00-",
     "000-"},
    {{"H1"}, "00+0", "++0-"},
    {{"H2"}, "0+0-", "+0-0"},
    {{"H3"}, "+0-0", "0-0+"},
    {{"H4"}, "+-0+", "00+0"},
    {{"H5", "PAR-S"}, "00+0", "+0-0"},
    {{"H6", "PAR-D"}, "+0-0", "00+0"},
    {{"P1", "P5DRRD-S"}, "000+", "+0-0"},
    {{"P2", "P5DRRD-D"}, "+0-0", "000-"},
    {{"VC-S"}, "0+00", "++00"},
    {{"VC-D"}, "+-00", "0-00"},
    {{"DH-S"}, "0000", "+0-0"},
    {{"DH-D"}, "+0-0", "0000"},
    {{"CB2-S"}, "00+-", "+0--"},
    {{"CB2-D"}, "+0-+", "00++"},
    {{"P4567-S", "P9-S", "P11S-S", "P11V-S"}, "0000", "+000"},
    {{"P4567-D", "P9-D", "P11S-D", "P11V-D"}, "+000", "0000"},
};

// The VC laws get kLinearEnds at both ends; PAR and CB1 get kJumpInside in their interior.
constexpr ImpulsiveEvent kLinearEnds[] = {ImpulsiveEvent::infinite, ImpulsiveEvent::undefined};
constexpr ImpulsiveEvent kJumpInside[] = {ImpulsiveEvent::undefined,
                                          ImpulsiveEvent::accelerationJump};

// Any character other than 0, + or - is an error in the fixed table, so it throws logic_error
// rather than EngineError.
Sign parseSign(char c) {
  switch (c) {
    case '0':
      return Sign::zero;
    case '+':
      return Sign::positive;
    case '-':
      return Sign::negative;
    default:
      throw std::logic_error("sign table: unknown sign");
  }
}

SignRecord parseRecord(std::string_view text) {
  return {parseSign(text[0]), parseSign(text[1]), parseSign(text[2]), parseSign(text[3])};
}

struct Rules {
  std::array<EndSigns, kLibraryCurveCount> signs{};
  std::array<ImpulsiveEvents, kLibraryCurveCount> events{};
  // possible[direction is rise ? 0 : 1][restricted ? 1 : 0]
  std::array<std::array<std::vector<std::string_view>, 2>, 2> possible;
};

// A table code that the catalogue lacks, or a catalogue law absent from the table, throws. The
// table and the catalogue must therefore change together.
Rules buildRules() {
  Rules rules;
  std::array<bool, kLibraryCurveCount> seen{};
  for (const SignRow& row : kSignRows) {
    for (const std::string_view code : row.codes) {
      const int index = catalogueIndex(code);
      if (index < 0) throw std::logic_error("sign table: unknown code");
      rules.signs[static_cast<std::size_t>(index)] = {parseRecord(row.start), parseRecord(row.end)};
      seen[static_cast<std::size_t>(index)] = true;
    }
  }
  for (const bool s : seen) {
    if (!s) throw std::logic_error("sign table: a law has no signs");
  }
  // Only these six codes carry events; every other law keeps empty events and counts as
  // non-impulsive.
  for (const std::string_view code : {"VC-S", "VC-D"}) {
    rules.events[static_cast<std::size_t>(catalogueIndex(code))] = {kLinearEnds, kLinearEnds, {}};
  }
  for (const std::string_view code : {"PAR-S", "PAR-D", "CB1-S", "CB1-D"}) {
    rules.events[static_cast<std::size_t>(catalogueIndex(code))] = {{}, {}, kJumpInside};
  }
  const auto curves = libraryCurves();
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const EndSigns& s = rules.signs[i];
    const bool impulsive = rules.events[i].any();
    // A law starting at zero displacement and ending positive is a rise candidate, and the reverse
    // is a fall candidate. The dwell, with + at both ends, fits neither. Slot [1] leaves out
    // impulsive laws.
    for (const int rise : {0, 1}) {
      const bool fits = rise == 0 ? s.start.s == Sign::zero && s.end.s == Sign::positive
                                  : s.start.s == Sign::positive && s.end.s == Sign::zero;
      if (!fits) continue;
      rules.possible[static_cast<std::size_t>(rise)][0].push_back(curves[i].name);
      if (!impulsive) rules.possible[static_cast<std::size_t>(rise)][1].push_back(curves[i].name);
    }
  }
  return rules;
}

const Rules& rules() {
  // Built on first use; a table error throws from that first query, and a later call tries the
  // construction again.
  static const Rules built = buildRules();
  return built;
}

constexpr std::string_view kDwellOnly[] = {kDwellCode};

// A displacement change within this, relative above 1 mm, is no motion: a dwell.
constexpr double kDwellTolerance = 1e-7;

}  // namespace

std::string_view signText(Sign sign) {
  switch (sign) {
    case Sign::positive:
      return "+";
    case Sign::negative:
      return "-";
    case Sign::zero:
      break;
  }
  // Sign::zero, and any value outside the enumeration, reads as "0".
  return "0";
}

std::string_view impulsiveEventText(ImpulsiveEvent event) {
  switch (event) {
    case ImpulsiveEvent::infinite:
      return "infinite";
    case ImpulsiveEvent::undefined:
      return "undefined";
    case ImpulsiveEvent::accelerationJump:
      break;
  }
  return "acceleration-jump";
}

std::optional<EndSigns> curveSigns(std::string_view code) {
  const int index = catalogueIndex(code);
  if (index < 0) return std::nullopt;
  return rules().signs[static_cast<std::size_t>(index)];
}

std::optional<ImpulsiveEvents> curveEvents(std::string_view code) {
  const int index = catalogueIndex(code);
  if (index < 0) return std::nullopt;
  return rules().events[static_cast<std::size_t>(index)];
}

// The tolerance is relative above 1 mm. From 2 to 2.0000001 the change of 1e-7 is within
// 2.0000001e-7, so it is a dwell. From 1000 to 1000.0002 the change of 2e-4 exceeds about 1e-4, so
// it is a rise.
int segmentDirection(double first, double second) {
  const double scale = std::max({1.0, std::fabs(first), std::fabs(second)});
  const double change = second - first;
  if (std::fabs(change) <= kDwellTolerance * scale) return 0;
  return change > 0 ? 1 : -1;
}

std::span<const std::string_view> possibleCurves(double first, double second, MatchRule rule) {
  const int direction = segmentDirection(first, second);
  if (direction == 0) return kDwellOnly;
  // First index 0 is rise and 1 is fall; considerImpulsiveEvents selects the restricted list.
  return rules().possible[direction > 0 ? 0 : 1][rule.considerImpulsiveEvents ? 1 : 0];
}

bool isPossibleCurve(std::string_view code, double first, double second, MatchRule rule) {
  for (const std::string_view candidate : possibleCurves(first, second, rule)) {
    if (candidate == code) return true;
  }
  return false;
}

bool areCompatible(std::string_view left, std::string_view right, MatchRule rule) {
  const int l = catalogueIndex(left);
  const int r = catalogueIndex(right);
  if (l < 0 || r < 0) return false;
  const Rules& table = rules();
  // With events considered, a law with interior events, or any event where the two laws meet,
  // makes the pair incompatible.
  if (rule.considerImpulsiveEvents) {
    const ImpulsiveEvents& le = table.events[static_cast<std::size_t>(l)];
    const ImpulsiveEvents& re = table.events[static_cast<std::size_t>(r)];
    if (!le.interior.empty() || !re.interior.empty() || !le.end.empty() || !re.start.empty()) {
      return false;
    }
  }
  const SignRecord& end = table.signs[static_cast<std::size_t>(l)].end;
  const SignRecord& start = table.signs[static_cast<std::size_t>(r)].start;
  // Velocity and acceleration signs must agree at the junction, and jerk signs too unless the mode
  // is va; displacement signs are never compared.
  if (end.v != start.v || end.a != start.a) return false;
  return rule.mode == MatchMode::va || end.j == start.j;
}

}  // namespace lobewright
