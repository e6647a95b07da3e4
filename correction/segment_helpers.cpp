/*
 * Keeps each segment's law choice consistent with that segment's end displacements and with the
 * laws of its neighbours. possibleCurvesForSegment filters the codes that possibleCurves offers
 * for one segment by its two neighbours. reconcileCurves clears failing choices pass by pass until
 * none fails. resizeSegments cuts or extends the point list and then runs keepCompatible on the
 * result. All of them find neighbours cyclically, so the last segment's right neighbour is segment
 * 0, and they take every junction verdict from areCompatible under the given MatchRule.
 */
#include "correction/segment_helpers.h"

#include "base/decimal.h"
#include "engine/catalogue.h"
#include "engine/cycle.h"
#include "engine/signs.h"

#include <cmath>
#include <optional>

namespace lobewright {

namespace {

// Spans up to this are empty: a resize does not stretch a cycle that has none to 360°.
constexpr double kEmptySpan = 1e-6;

// An index past the list yields an empty view, which every caller here treats as a segment without
// a law.
std::string_view curveAt(std::span<const std::string> curves, std::size_t k) {
  return k < curves.size() ? std::string_view(curves[k]) : std::string_view();
}

// Displacements at the two ends of segment k; nothing when the list does not reach it.
struct Ends {
  double first, second;
};

std::optional<Ends> endsOf(std::size_t k, double firstDisplacement,
                           std::span<const double> endDisplacements) {
  if (k >= endDisplacements.size()) return std::nullopt;
  // Example: k = 0 gives (firstDisplacement, endDisplacements[0]); k = 2 gives
  // (endDisplacements[1], endDisplacements[2]).
  return Ends{k == 0 ? firstDisplacement : endDisplacements[k - 1], endDisplacements[k]};
}

// The neighbours' laws of segment i; the closing dwell stands beside the ends of a cycle that
// closes automatically.
struct Neighbours {
  std::size_t left, right;  // segment indices
  std::string_view leftCurve, rightCurve;
};

Neighbours neighboursOf(std::size_t i, std::size_t n, std::span<const std::string> curves,
                        bool closesAutomatically) {
  // Indices wrap: for i = 0 of n = 3, left is 2 and right is 1; with n = 1 both are 0. The callers
  // only reach this with n above 0, since the modulo divides by n.
  const std::size_t left = (i + n - 1) % n;
  const std::size_t right = (i + 1) % n;
  // The neighbour's index is kept even where its law is replaced by W, so callers still know which
  // segment stands on that side.
  return {left, right, closesAutomatically && i == 0 ? kDwellCode : curveAt(curves, left),
          closesAutomatically && i + 1 == n ? kDwellCode : curveAt(curves, right)};
}

// Custom-curve ids are not in the catalogue, so a custom neighbour restricts nothing.
bool isLibraryCode(std::string_view code) {
  return catalogueIndex(code) >= 0;
}

// Rules (a) to (c) of a resize: laws that do not fit their segment go, then at each incompatible
// junction the law on the newer side goes (an appended segment is the newer one).
void keepCompatible(const std::vector<Point>& points, std::vector<std::string>& curves,
                    const std::vector<bool>& appended, MatchRule rule) {
  const std::size_t m = curves.size();
  // With no segments, curves.front() and curves.back() below would have nothing to refer to.
  if (m == 0) return;
  for (std::size_t k = 0; k < m; ++k) {
    // points must hold m + 1 entries: segment k is tested against the y of points k and k + 1.
    if (!curves[k].empty() && !isPossibleCurve(curves[k], points[k].y, points[k + 1].y, rule)) {
      curves[k].clear();
    }
  }
  const auto settle = [&](std::size_t h, std::size_t next) {
    if (curves[h].empty() || curves[next].empty() || areCompatible(curves[h], curves[next], rule)) {
      return;
    }
    // When only the later segment is appended, the earlier law is cleared and the appended W stays
    // for the tests that follow; in every other case the later law goes.
    if (appended[next] && !appended[h]) {
      curves[h].clear();
    } else {
      curves[next].clear();
    }
  };
  // Junctions are settled left to right, so a law cleared at one junction no longer counts at the
  // next.
  for (std::size_t h = 0; h + 1 < m; ++h) settle(h, h + 1);
  // If the points close by a dwell, W stands before the first segment and after the last;
  // otherwise the last segment meets the first directly, which needs at least two segments.
  if (closesByDwell(points, kWorkspaceClosingThreshold)) {
    if (!curves.front().empty() && !areCompatible(kDwellCode, curves.front(), rule)) {
      curves.front().clear();
    }
    if (!curves.back().empty() && !areCompatible(curves.back(), kDwellCode, rule)) {
      curves.back().clear();
    }
  } else if (m > 1) {
    settle(m - 1, 0);
  }
}

}  // namespace

std::vector<std::string_view> possibleCurvesForSegment(std::size_t segment,
                                                       std::size_t segmentCount,
                                                       std::span<const std::string> selectedCurves,
                                                       double firstDisplacement,
                                                       std::span<const double> endDisplacements,
                                                       bool closesAutomatically, MatchRule rule) {
  if (segment >= segmentCount) return {};
  // Also nothing when the end list is shorter than the segment count.
  const std::optional<Ends> ends = endsOf(segment, firstDisplacement, endDisplacements);
  if (!ends) return {};
  const Neighbours around =
      neighboursOf(segment, segmentCount, selectedCurves, closesAutomatically);
  // Only catalogue codes restrict; the candidate is tested as the later law against the left
  // neighbour and as the earlier law against the right one, the same order used at every junction
  // here.
  const bool leftRestricts = isLibraryCode(around.leftCurve);
  const bool rightRestricts = isLibraryCode(around.rightCurve);
  std::vector<std::string_view> result;
  // Candidates keep the order possibleCurves gives them.
  for (const std::string_view code : possibleCurves(ends->first, ends->second, rule)) {
    if (leftRestricts && !areCompatible(around.leftCurve, code, rule)) {
      continue;
    }
    if (rightRestricts && !areCompatible(code, around.rightCurve, rule)) {
      continue;
    }
    result.push_back(code);
  }
  return result;
}

std::vector<std::string> reconcileCurves(std::span<const std::string> selectedCurves,
                                         std::size_t segmentCount, double firstDisplacement,
                                         std::span<const double> endDisplacements,
                                         bool closesAutomatically, MatchRule rule) {
  const std::size_t n = segmentCount;
  std::vector<std::string> curves(n);
  // Choices beyond segmentCount are dropped, and missing ones stay empty.
  for (std::size_t k = 0; k < n && k < selectedCurves.size(); ++k) curves[k] = selectedCurves[k];
  for (std::size_t k = 0; k < n; ++k) {
    if (curves[k].empty()) continue;
    const std::optional<Ends> ends = endsOf(k, firstDisplacement, endDisplacements);
    // A choice whose segment has no end displacement in the list is cleared as well.
    if (!ends || !isPossibleCurve(curves[k], ends->first, ends->second, rule)) {
      curves[k].clear();
    }
  }

  // Each pass clears at least one law, so the passes end.
  while (true) {
    // Marks are gathered over the whole pass before anything is cleared, so both sides of an
    // incompatible junction go together instead of the order of d deciding which survives.
    std::vector<bool> marked(n, false);
    bool any = false;
    for (std::size_t d = 0; d < n; ++d) {
      if (curves[d].empty()) continue;
      const Neighbours around = neighboursOf(d, n, curves, closesAutomatically);
      if (!around.leftCurve.empty() && !areCompatible(around.leftCurve, curves[d], rule)) {
        marked[d] = true;
        // The closing dwell is not the user's to clear.
        if (!(closesAutomatically && d == 0)) marked[around.left] = true;
        any = true;
      }
      if (!around.rightCurve.empty() && !areCompatible(curves[d], around.rightCurve, rule)) {
        marked[d] = true;
        // At the last segment of an automatically closing cycle the right side is W, while
        // around.right wraps to 0; segment 0 must not be cleared for W's sake.
        if (!(closesAutomatically && d + 1 == n)) marked[around.right] = true;
        any = true;
      }
    }
    if (!any) return curves;
    for (std::size_t k = 0; k < n; ++k) {
      if (marked[k]) curves[k].clear();
    }
  }
}

ResizedSegments resizeSegments(std::span<const Point> points,
                               std::span<const std::string> selectedCurves,
                               std::size_t segmentCount, MatchRule rule) {
  // n is the current segment count, one fewer than the points.
  const std::size_t n = points.empty() ? 0 : points.size() - 1;
  ResizedSegments result{{points.begin(), points.end()},
                         {selectedCurves.begin(), selectedCurves.end()}};
  // Without a point there is no displacement to continue from.
  if (segmentCount == n || points.empty()) return result;
  // The choices are first padded or cut to the current n, so keepCompatible can index them by
  // segment.
  result.selectedCurves.resize(n);

  // Kept segments start as not appended; each added segment pushes true below.
  std::vector<bool> appended(std::min(n, segmentCount), false);
  if (segmentCount < n) {
    // Cutting keeps the first segmentCount + 1 points.
    result.points.resize(segmentCount + 1);
    result.selectedCurves.resize(segmentCount);
  } else {
    bool anySpan = false;
    for (std::size_t k = 0; k < n; ++k)
      anySpan = anySpan || points[k + 1].x - points[k].x > kEmptySpan;
    // Example: a last x of 300 with some non-empty span gives a first new point at 360; the
    // remainder is then 0, so every later point repeats x = 360. All new points keep the last y,
    // so their segments change no displacement.
    while (result.points.size() < segmentCount + 1) {
      const Point last = result.points.back();
      const double remainder = 360 - last.x;
      const double gap = anySpan && remainder > kWorkspaceClosingThreshold ? remainder : 0;
      result.points.push_back(
          Point{round9(last.x + gap), last.y, Nullable<double>(), Nullable<double>(), {}});
      // New segments carry W only while keepCompatible runs; they are cleared after it.
      result.selectedCurves.emplace_back(kDwellCode);
      appended.push_back(true);
    }
  }
  keepCompatible(result.points, result.selectedCurves, appended, rule);
  // Appended segments end without a law, whatever the tests did to them.
  for (std::size_t k = 0; k < appended.size(); ++k) {
    if (appended[k]) result.selectedCurves[k].clear();
  }
  return result;
}

}  // namespace lobewright
