/*
 * Compares two segment states field by field and turns what the user types in the segment panel
 * into edits. A typed cell value goes through withCellValue, which picks the matching edit, and a
 * typed count goes through withTypedSegmentCount. TypedSegmentEdit keeps the state from before a
 * field's edit and the state it last applied. base() is called before each keystroke's edit,
 * applied() after the controller takes the result, and commit() when the field is left.
 */
#include "workspace/segment_typing.h"

#include <algorithm>
#include <utility>

namespace lobewright {

namespace {

bool sameCondition(const CurveCondition& a, const CurveCondition& b) {
  return a.id == b.id && a.position == b.position && a.derivative == b.derivative &&
         a.value == b.value;
}

bool sameCurve(const CustomCurveDefinition& a, const CustomCurveDefinition& b) {
  return a.id == b.id && a.family == b.family && a.polynomialMode == b.polynomialMode &&
         a.label == b.label && a.degree == b.degree && a.controlPointCount == b.controlPointCount &&
         a.bSplineKnotMode == b.bSplineKnotMode &&
         a.bSplineInteriorKnots == b.bSplineInteriorKnots &&
         std::equal(a.conditions.begin(), a.conditions.end(), b.conditions.begin(),
                    b.conditions.end(), sameCondition);
}

bool samePoint(const Point& a, const Point& b) {
  return a.x == b.x && a.y == b.y && a.v == b.v && a.a == b.a && a.j == b.j;
}

}  // namespace

bool sameSegments(const Segments& a, const Segments& b) {
  // The four-iterator std::equal also checks that the lengths match, so adding or removing a point
  // or a curve makes the states differ.
  return a.selectedCurves == b.selectedCurves &&
         std::equal(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(),
                    samePoint) &&
         std::equal(a.customCurves.begin(), a.customCurves.end(), b.customCurves.begin(),
                    b.customCurves.end(), sameCurve);
}

Segments withTypedSegmentCount(const Segments& segments, std::size_t count,
                               const EditRules& rules) {
  // While typing, a count at or below the current one changes nothing, zero included. With 8
  // segments, the 1 of 12 keeps all 8, and the 12 then adds 4.
  if (count <= segmentCount(segments.points)) return segments;
  return withSegmentCount(segments, count, rules);
}

std::vector<SegmentCell> segmentInputCells(AngleInputMode angles,
                                           DisplacementInputMode displacements) {
  std::vector<SegmentCell> cells;
  if (angles == AngleInputMode::beta) {
    cells.push_back(SegmentCell::span);
  } else {
    cells.insert(cells.end(), {SegmentCell::startAngle, SegmentCell::endAngle});
  }
  if (displacements == DisplacementInputMode::delta) {
    cells.push_back(SegmentCell::change);
  } else {
    cells.insert(cells.end(), {SegmentCell::startDisplacement, SegmentCell::endDisplacement});
  }
  return cells;
}

bool isLengthCell(SegmentCell cell) {
  return cell == SegmentCell::change || cell == SegmentCell::startDisplacement ||
         cell == SegmentCell::endDisplacement;
}

Segments withCellValue(Segments segments, SegmentCell cell, std::size_t segment, double value,
                       const EditRules& rules) {
  switch (cell) {
    case SegmentCell::span:
      return withSpan(std::move(segments), segment, value);
    case SegmentCell::startAngle:
      return withAngle(std::move(segments), segment, value);
    case SegmentCell::endAngle:
      // Segment k ends at point k + 1, so its end angle is that point's angle.
      return withAngle(std::move(segments), segment + 1, value);
    case SegmentCell::change:
      return withDisplacementChange(std::move(segments), segment, value, rules);
    case SegmentCell::startDisplacement:
      return withDisplacement(std::move(segments), segment, value, rules);
    case SegmentCell::endDisplacement:
      return withDisplacement(std::move(segments), segment + 1, value, rules);
  }
  // Reached only for a value outside the enumeration; the segments then come back unchanged.
  return segments;
}

const Segments& TypedSegmentEdit::base(const Segments& current, const SegmentField& field) {
  // An edit carries on only while the same field is being typed and the segments still equal what
  // it last applied. Undo or a switch to another field breaks the match, and the current state
  // becomes the new base.
  const bool continues = base_ && shown_ && field_ == field && sameSegments(*shown_, current);
  if (!continues) {
    field_ = field;
    base_ = current;
    shown_ = current;
  }
  return *base_;
}

void TypedSegmentEdit::applied(const Segments& shown) {
  // Ignored while no edit is running, so a stray call never starts one.
  if (base_) shown_ = shown;
}

void TypedSegmentEdit::commit() {
  base_.reset();
  shown_.reset();
}

}  // namespace lobewright
