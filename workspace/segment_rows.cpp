/*
 * Builds the segment table's rows from the controller's points, moves the Tab focus through that
 * table, and names a curve sequence by its short codes. Each pair of neighbouring points gives one
 * row, so n points give n − 1 rows and fewer than two give none. Row k runs from point k to point
 * k + 1 and takes the k-th selected curve when there is one.
 */
#include "workspace/segment_rows.h"

#include "base/decimal.h"
#include "workspace/curve_labels.h"
#include "workspace/segment_options.h"

namespace lobewright {

std::vector<SegmentRow> segmentRows(const MainController& controller) {
  const std::vector<Point>& points = controller.points();
  // Built once and shared by every row's option lookup.
  const SegmentChoiceContext context{points,
                                     controller.selectedCurves(),
                                     controller.customCurves(),
                                     controller.restrictPossibleCurves(),
                                     controller.curveMatchMode(),
                                     &controller.settings()};
  std::vector<SegmentRow> rows;
  // Written as k + 1 < size, because with no points size − 1 would wrap around as an unsigned
  // value.
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    SegmentRow row;
    row.startAngle = points[k].x;
    row.endAngle = points[k + 1].x;
    // Rounding hides subtraction noise: 0.3 − 0.1 computes as 0.19999999999999998 and is stored as
    // 0.2.
    row.span = round9(row.endAngle - row.startAngle);
    row.startDisplacement = points[k].y;
    row.endDisplacement = points[k + 1].y;
    row.change = round9(row.endDisplacement - row.startDisplacement);
    // When the curve list is shorter than the segments, the later rows keep an empty curve.
    if (k < controller.selectedCurves().size()) row.curve = controller.selectedCurves()[k];
    // Options are gathered only in the 'any' solution mode; in any other mode each row's list
    // stays empty.
    if (controller.solutionMode() == SolutionMode::any)
      row.options = segmentCurveOptions(k, context);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<TableCell> nextTabCell(TableCell from, bool forward, int rows, int columns,
                                     const std::function<bool(const TableCell&)>& editable) {
  const long count = static_cast<long>(rows) * columns;
  const long step = forward ? 1 : -1;
  // Cells are counted down the columns, index = column × rows + row. With 3 rows, {2, 0} forward
  // starts at 3, which is the cell {0, 1}, and {-1, 0} starts at 0.
  for (long at = static_cast<long>(from.column) * rows + from.row + step; at >= 0 && at < count;
       at += step) {
    const TableCell cell{static_cast<int>(at % rows), static_cast<int>(at / rows)};
    if (editable(cell)) return cell;
  }
  return std::nullopt;
}

std::string sequenceText(const CurveSequence& sequence,
                         const std::vector<CustomCurveDefinition>& customCurves,
                         Language language) {
  std::string text;
  for (const std::string& code : sequence) {
    // The arrow goes only between codes, so an empty sequence gives an empty text.
    if (!text.empty()) text += " → ";
    text += curveShortCode(code, customCurves, language);
  }
  return text;
}

}  // namespace lobewright
