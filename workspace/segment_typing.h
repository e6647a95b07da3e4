// Typing in the segment panel's fields: which value a cell sets, and the edit of one field
// keystroke by keystroke, in which a value the user only passes through on the way to another
// never destroys anything the final value keeps.
#pragma once

#include "workspace/segment_edits.h"

#include <optional>
#include <vector>

namespace lobewright {

// Whether two states of the segments are the same, point conditions and custom curves included.
bool sameSegments(const Segments& a, const Segments& b);

// A count still being typed: a larger count adds its segments at once, a smaller one leaves every
// segment in place until the field commits (the 1 on the way to 12 removes nothing).
Segments withTypedSegmentCount(const Segments& segments, std::size_t count, const EditRules& rules);

// The number cells of a segment's row in the input table, left to right: β, or θ at its start
// and end; then ΔL, or L at its start and end.
enum class SegmentCell { span, startAngle, endAngle, change, startDisplacement, endDisplacement };
std::vector<SegmentCell> segmentInputCells(AngleInputMode angles,
                                           DisplacementInputMode displacements);
bool isLengthCell(SegmentCell cell);
// A value typed in one cell of a segment, through the matching edit of segment_edits.h.
Segments withCellValue(Segments segments, SegmentCell cell, std::size_t segment, double value,
                       const EditRules& rules);

// The field of the segment panel an edit is typed in: a cell of one segment, or the count.
struct SegmentField {
  std::optional<SegmentCell> cell;  // none: the number of segments
  std::size_t segment = 0;
  bool operator==(const SegmentField&) const = default;
};

// One field's edit, keystroke by keystroke until the field commits (Enter, Tab, focus change).
// Every value typed is applied to the segments as they were when the edit began, so a value the
// user only passes through loses nothing the final value keeps: a law reconciled away at the 0 of
// 0,5 is back at 0,5, and segments dropped by a transient count come back with a larger one.
class TypedSegmentEdit {
 public:
  // The segments a value typed in `field` applies to: those from before the edit while `current`
  // is still what the edit last applied; otherwise (a first keystroke, another field, a change
  // from elsewhere such as Undo) a new edit begins from `current`.
  const Segments& base(const Segments& current, const SegmentField& field);
  // What the edit applied, as the controller now holds it.
  void applied(const Segments& shown);
  // The field committed: the next value starts a new edit.
  void commit();
  bool active() const { return base_.has_value(); }

 private:
  SegmentField field_;
  std::optional<Segments> base_;
  std::optional<Segments> shown_;
};

}  // namespace lobewright
