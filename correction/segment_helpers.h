// Keeping manual curve choices consistent while the user edits the segment list: the laws one
// segment may take given its neighbours, the clearing of choices that no longer fit, and the
// growing or shrinking of the list.
//
// Segment k runs from point k to point k+1. The helpers see the displacements as the first
// point's and the list of end displacements (entry k is point k+1's). A cycle that closes
// automatically ends in a dwell back to 360°, which takes part in every junction test as W.
// Empty entries are segments without a law; custom-curve ids pass no junction test.
#pragma once

#include "engine/signs.h"
#include "model/project.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

// The library codes segment i of n may take: those for its own displacement change that may
// follow its left neighbour's law and precede its right neighbour's (an empty neighbour or a
// custom curve restricts nothing). Nothing for an index outside the list.
std::vector<std::string_view> possibleCurvesForSegment(std::size_t segment,
                                                       std::size_t segmentCount,
                                                       std::span<const std::string> selectedCurves,
                                                       double firstDisplacement,
                                                       std::span<const double> endDisplacements,
                                                       bool closesAutomatically, MatchRule rule);

// The choices, one per segment, with every law that does not fit its segment's direction or
// meets a neighbour it is not compatible with cleared, repeated until nothing changes.
std::vector<std::string> reconcileCurves(std::span<const std::string> selectedCurves,
                                         std::size_t segmentCount, double firstDisplacement,
                                         std::span<const double> endDisplacements,
                                         bool closesAutomatically, MatchRule rule);

struct ResizedSegments {
  std::vector<Point> points;
  std::vector<std::string> selectedCurves;
};

// The list with `segmentCount` segments: cut at the end, or grown by points at the last
// displacement (the first one at 360° when the cycle stops short of it), new segments without a
// law. The choices left then keep only laws that fit and meet compatible neighbours.
ResizedSegments resizeSegments(std::span<const Point> points,
                               std::span<const std::string> selectedCurves,
                               std::size_t segmentCount, MatchRule rule);

}  // namespace lobewright
