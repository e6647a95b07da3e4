// The segment table as the panel shows it: one row per segment with its angles, displacements
// and the laws its curve list offers.
#pragma once

#include "workspace/main_controller.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

struct SegmentRow {
  double startAngle = 0, endAngle = 0, span = 0;                  // degrees
  double startDisplacement = 0, endDisplacement = 0, change = 0;  // mm
  std::string curve;                 // the chosen code or custom-curve id; empty for none
  std::vector<std::string> options;  // manual selection: what the curve list offers
};

// Spans and changes are rounded to 9 decimals, as every value derived by subtraction is shown.
std::vector<SegmentRow> segmentRows(const MainController& controller);

// A cell of the segment table, counted from 0 (column 0 is the segment's number).
struct TableCell {
  int row = 0;
  int column = 0;
  bool operator==(const TableCell&) const = default;
};

// Where Tab goes from `from` in a table of `rows` × `columns` (Shift+Tab: `forward` false): down
// the column, then from the top of the next column, to the next cell that can be edited; none
// past the last one, where the focus leaves the table. A `from` just outside the table, {-1, 0}
// forwards or {rows, columns − 1} backwards, finds the first or the last such cell.
std::optional<TableCell> nextTabCell(TableCell from, bool forward, int rows, int columns,
                                     const std::function<bool(const TableCell&)>& editable);

// "C5 → W → C6": a sequence as the summary names it, by the curves' short codes.
std::string sequenceText(const CurveSequence& sequence,
                         const std::vector<CustomCurveDefinition>& customCurves, Language language);

}  // namespace lobewright
