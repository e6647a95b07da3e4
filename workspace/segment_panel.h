// What the segment panel shows and what its edits do, without a widget: the columns of both
// tables for the input modes with the bounds of each number's field, every cell's text, a
// segment's law list, the cycle line, the model's note, the search's summary and which controls
// are shown; and the typing of cells, the count and the laws, keystroke by keystroke, through
// the main controller.
#pragma once

#include "workspace/main_controller.h"
#include "workspace/numeric_field.h"
#include "workspace/segment_rows.h"
#include "workspace/segment_typing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

// The count field's range.
inline constexpr int kMinSegmentCount = 1;
inline constexpr int kMaxSegmentCount = 999;

// A column of a table and what it edits: one of the segment's numbers (`cell`, in a field with
// `field`'s decimals, unit and bounds), its law (`curve`: the list, in manual selection), or
// nothing (the segment's number, the law the search chose).
struct SegmentColumnView {
  std::string header;
  std::optional<SegmentCell> cell;
  NumericFieldOptions field;
  bool curve = false;
};

struct SegmentCellView {
  std::string text{};
  std::optional<double> value{};  // a number's value, stored units
  bool editable = false;
  bool pencil = false;  // a law's cell holding a custom curve: the pencil opens its editor
  std::string toolTip{};
  bool operator==(const SegmentCellView&) const = default;
};

struct SegmentGrid {
  std::vector<SegmentColumnView> columns;
  std::vector<std::vector<SegmentCellView>> rows;
};

struct SegmentPanelView {
  SegmentGrid input;       // β or θ, ΔL or L, and the law, as typed
  SegmentGrid calculated;  // the other reading of the same points
  std::vector<SegmentRow> rows;
  bool manual = false;  // any solution: laws picked by hand, else the exact search
  bool restrictPossibleCurves = true;
  MatchMode curveMatchMode = MatchMode::va;
  int count = kMinSegmentCount;
  std::string cycleLine;
  bool cycleComplete = false;
  bool discontinuityWarning = false;
  std::optional<std::string> note;  // the exact model's rule
  bool calculateEnabled = false;    // the button is shown with the exact model
  bool correctionEnabled = false;
  std::optional<std::string> summary;  // what the search found, with the button to view it
  bool resetEnabled = false;           // the button is shown in manual selection
};

SegmentPanelView segmentPanelView(const MainController& controller, Language language);

// A segment's law list: "Select" (or "No solution", disabled) and the laws it offers; `current`
// is the chosen law's entry, else the first.
struct CurveListItem {
  std::string label;
  std::string code;  // empty for the first entry
};
struct CurveListView {
  std::vector<CurveListItem> items;
  bool enabled = false;
  std::size_t current = 0;
  std::string toolTip;
};
CurveListView segmentCurveList(const MainController& controller, const SegmentRow& row,
                               Language language);

// The panel's edits. Numbers and the count are applied as they are typed (see TypedSegmentEdit);
// only a committed count may remove segments.
class SegmentPanelEdits {
 public:
  explicit SegmentPanelEdits(MainController& controller) : controller_(controller) {}

  void typeCell(SegmentCell cell, std::size_t segment, double value);
  // A number field committed (Enter, Tab, focus change).
  void commitField() { edit_.commit(); }
  // The count's text as typed; text that is not a count in range changes nothing.
  void typeCount(std::string_view text);
  // The count committed; answers the count the segments now have.
  int commitCount(int count);
  // A count is being typed and not yet committed: the field keeps its text.
  bool countTyping() const { return countTyping_; }
  // A law picked in a segment's list; a custom family's marker instead answers the family of
  // the new curve to define, and changes nothing until the editor applies it.
  std::optional<CurveFamily> chooseCurve(std::size_t segment, const std::string& code);
  void resetCurves();

 private:
  void applyTyped(Segments next, const Segments& current);

  MainController& controller_;
  TypedSegmentEdit edit_;
  bool countTyping_ = false;
};

}  // namespace lobewright
