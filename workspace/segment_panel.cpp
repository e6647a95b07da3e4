/*
 * Builds the segment panel's view model from the main controller and routes the panel's edits back
 * to it. segmentPanelView gathers the segment rows, then derives from them the input grid (the
 * values the input modes take, plus the law column) and the calculated grid (the other readings),
 * along with the cycle line and status flags. SegmentPanelEdits runs each keystroke edit through
 * TypedSegmentEdit: the base it gives is edited and compared with the controller's segments, which
 * are set only when they differ, and the typed edit is then told what was applied. Typing a count
 * uses withTypedSegmentCount, and committing it uses withSegmentCount.
 */
#include "workspace/segment_panel.h"

#include "engine/catalogue.h"
#include "i18n/number_text.h"
#include "model/units.h"
#include "workspace/curve_labels.h"
#include "workspace/cycle_rules.h"
#include "workspace/length_units.h"

#include <algorithm>
#include <charconv>

namespace lobewright {

namespace {

std::string cellHeader(SegmentCell cell, std::string_view unit) {
  // Length headers append the unit label in parentheses, as ΔL followed by "(" + unit + ")"; angle
  // headers are fixed.
  const auto length = [&](std::string_view symbol) {
    return std::string(symbol) + " (" + std::string(unit) + ")";
  };
  switch (cell) {
    case SegmentCell::span:
      return "β (°)";
    case SegmentCell::startAngle:
      return "θᵢ (°)";
    case SegmentCell::endAngle:
      return "θf (°)";
    case SegmentCell::change:
      return length("ΔL");
    case SegmentCell::startDisplacement:
      return length("Lᵢ");
    case SegmentCell::endDisplacement:
      return length("Lf");
  }
  // Reached only for a value outside the enumerators.
  return {};
}

double cellValue(const SegmentRow& row, SegmentCell cell) {
  switch (cell) {
    case SegmentCell::span:
      return row.span;
    case SegmentCell::startAngle:
      return row.startAngle;
    case SegmentCell::endAngle:
      return row.endAngle;
    case SegmentCell::change:
      return row.change;
    case SegmentCell::startDisplacement:
      return row.startDisplacement;
    case SegmentCell::endDisplacement:
      return row.endDisplacement;
  }
  return 0;
}

// What a number's field takes: the window's decimals and unit; angles within one turn, points
// at no negative displacement, and an absurd length refused as typed, naming the bound.
NumericFieldOptions cellField(SegmentCell cell, const ProjectSettings& settings,
                              Language language) {
  NumericFieldOptions options;
  // Both decimal bounds are the display setting, so every number shows exactly that many places.
  options.minDecimals = options.maxDecimals = settings.displayDecimalPlaces;
  if (isLengthCell(cell)) {
    // Only length cells get a display scale, a limit and a unit; angle cells keep the
    // NumericFieldOptions defaults.
    options.displayScale = lengthDisplayScale(settings.measurementUnit);
    options.limit = kMaxLength;
    options.unit = lengthUnitLabel(settings.measurementUnit, language);
  }
  if (cell == SegmentCell::startAngle || cell == SegmentCell::endAngle) {
    options.minimum = 0;
    options.maximum = 360;
  }
  // ΔL gets no minimum, as changes may be negative; only point displacements are floored at 0.
  if (cell == SegmentCell::startDisplacement || cell == SegmentCell::endDisplacement) {
    options.minimum = 0;
  }
  return options;
}

SegmentColumnView numberColumn() {
  SegmentColumnView column;
  column.header = "#";
  return column;
}

std::vector<SegmentColumnView> cellColumns(const std::vector<SegmentCell>& cells,
                                           const ProjectSettings& settings, Language language) {
  const std::string_view unit = lengthUnitLabel(settings.measurementUnit, language);
  // Every grid starts with the number column, which has no cell, so the fill loops skip it.
  std::vector<SegmentColumnView> columns{numberColumn()};
  for (const SegmentCell cell : cells) {
    SegmentColumnView column;
    column.header = cellHeader(cell, unit);
    column.cell = cell;
    column.field = cellField(cell, settings, language);
    columns.push_back(std::move(column));
  }
  return columns;
}

SegmentCellView numberCell(const SegmentRow& row, SegmentCell cell,
                           const NumericFieldOptions& field, Language language) {
  SegmentCellView view;
  view.value = cellValue(row, cell);
  // value keeps the stored number while the text is scaled into the display unit.
  view.text = formatLocaleNumber(*view.value * field.displayScale, language, field.maxDecimals,
                                 field.minDecimals);
  return view;
}

SegmentCellView lawCell(const MainController& controller, const SegmentRow& row, bool manual,
                        Language language) {
  const auto& custom = controller.customCurves();
  SegmentCellView law;
  if (!manual) {
    // Outside manual selection the law cell is read-only text, showing a dash when the segment has
    // no law.
    law.text = row.curve.empty() ? "—" : curveListName(row.curve, custom, false, language);
    return law;
  }
  // A chosen law that the options no longer offer shows as Select, or as No solution when nothing
  // is offered, rather than by its name.
  const bool offered = !row.curve.empty() && std::find(row.options.begin(), row.options.end(),
                                                       row.curve) != row.options.end();
  law.text = offered
                 ? curveListName(row.curve, custom, controller.restrictPossibleCurves(), language)
                 : translate(row.options.empty() ? "noSolution" : "select", {}, language);
  law.editable = !row.options.empty();
  // The pencil follows whether the law is a custom curve, whether or not it is offered.
  law.pencil = std::any_of(custom.begin(), custom.end(),
                           [&](const CustomCurveDefinition& c) { return c.id == row.curve; });
  if (!row.curve.empty()) law.toolTip = curveTooltip(row.curve, custom, language);
  return law;
}

SegmentGrid inputGrid(const MainController& controller, const std::vector<SegmentRow>& rows,
                      bool manual, Language language) {
  const ProjectSettings& settings = controller.settings();
  SegmentGrid grid;
  grid.columns =
      cellColumns(segmentInputCells(settings.angleInputMode, settings.displacementInputMode),
                  settings, language);
  SegmentColumnView curve;
  curve.header = translate("curve", {}, language);
  curve.curve = manual;
  grid.columns.push_back(std::move(curve));
  for (std::size_t k = 0; k < rows.size(); ++k) {
    std::vector<SegmentCellView>& cells = grid.rows.emplace_back();
    // The first cell holds the segment's number from 1, matching the number column.
    cells.push_back({.text = std::to_string(k + 1)});
    for (const SegmentColumnView& column : grid.columns) {
      if (!column.cell) continue;
      SegmentCellView cell = numberCell(rows[k], *column.cell, column.field, language);
      // The first point's angle is always 0°.
      cell.editable = !(*column.cell == SegmentCell::startAngle && k == 0);
      cells.push_back(std::move(cell));
    }
    // The law cell goes last, matching the curve column pushed after the number columns.
    cells.push_back(lawCell(controller, rows[k], manual, language));
  }
  return grid;
}

// The values the input modes leave out: θ at both ends when β is typed, and so on.
SegmentGrid calculatedGrid(const ProjectSettings& settings, const std::vector<SegmentRow>& rows,
                           Language language) {
  // Each mode is flipped, so typing β shows θ and typing ΔL shows L; these cells stay uneditable.
  const auto otherAngles = settings.angleInputMode == AngleInputMode::beta ? AngleInputMode::theta
                                                                           : AngleInputMode::beta;
  const auto otherDisplacements = settings.displacementInputMode == DisplacementInputMode::delta
                                      ? DisplacementInputMode::lengths
                                      : DisplacementInputMode::delta;
  SegmentGrid grid;
  grid.columns =
      cellColumns(segmentInputCells(otherAngles, otherDisplacements), settings, language);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    std::vector<SegmentCellView>& cells = grid.rows.emplace_back();
    cells.push_back({.text = std::to_string(k + 1)});
    for (const SegmentColumnView& column : grid.columns) {
      if (column.cell) cells.push_back(numberCell(rows[k], *column.cell, column.field, language));
    }
  }
  return grid;
}

std::string modelNote(const MainController& controller, Language language) {
  std::string note =
      translate(controller.curveMatchMode() == MatchMode::vaj ? "exactSelectionNoteVAJ"
                                                              : "exactSelectionNote",
                {}, language);
  if (controller.settings().considerImpulsiveEvents) {
    note += ' ' + translate("impulsiveEventsRestrictionActive", {}, language);
  }
  return note;
}

std::string searchSummary(const MainController& controller, Language language) {
  const auto& profiles = controller.exactProfiles();
  const auto& selected = controller.selectedCurves();
  // The selected sequence is named only when it equals one of the exact profiles, element by
  // element.
  const bool chosen = std::find(profiles.begin(), profiles.end(), selected) != profiles.end();
  std::string summary =
      translate("possibleSolutionsCount", {{"count", std::to_string(profiles.size())}}, language);
  summary += " · ";
  summary +=
      chosen
          ? translate("selectedCurveSequence",
                      {{"sequence", sequenceText(selected, controller.customCurves(), language)}},
                      language)
          : translate("chooseSuggestedSolution", {}, language);
  return summary;
}

}  // namespace

SegmentPanelView segmentPanelView(const MainController& controller, Language language) {
  SegmentPanelView view;
  // Manual selection is the any-solution mode; the law lists, the discontinuity warning and the
  // note depend on it.
  view.manual = controller.solutionMode() == SolutionMode::any;
  view.rows = segmentRows(controller);
  view.input = inputGrid(controller, view.rows, view.manual, language);
  view.calculated = calculatedGrid(controller.settings(), view.rows, language);
  view.restrictPossibleCurves = controller.restrictPossibleCurves();
  view.curveMatchMode = controller.curveMatchMode();
  view.count = static_cast<int>(segmentCount(controller.points()));
  view.cycleLine = cycleLineText(controller.points(), controller.settings(), language);
  view.cycleComplete = cycleLine(controller.points()).state == CycleState::complete;
  // Warns only in manual selection while a displayed solution is not continuous.
  view.discontinuityWarning =
      view.manual && controller.displayedSolution() && !controller.displayedContinuous();
  if (!view.manual) view.note = modelNote(controller, language);
  view.calculateEnabled = controller.calculateEnabled();
  view.correctionEnabled = controller.correctionEnabled();
  // The summary appears only in exact search once it has found at least one profile.
  if (!view.manual && !controller.exactProfiles().empty()) {
    view.summary = searchSummary(controller, language);
  }
  const auto& selected = controller.selectedCurves();
  // Reset is enabled as soon as any segment has a law.
  view.resetEnabled = std::any_of(selected.begin(), selected.end(),
                                  [](const std::string& c) { return !c.empty(); });
  return view;
}

CurveListView segmentCurveList(const MainController& controller, const SegmentRow& row,
                               Language language) {
  const auto& custom = controller.customCurves();
  CurveListView list;
  list.items.push_back(
      {translate(row.options.empty() ? "noSolution" : "select", {}, language), {}});
  for (const std::string& code : row.options) {
    list.items.push_back(
        {curveListName(code, custom, controller.restrictPossibleCurves(), language), code});
  }
  list.enabled = !row.options.empty();
  if (!row.curve.empty()) {
    // The search starts at the second entry so the placeholder can never match; if the law is not
    // listed, current stays 0.
    const auto at = std::find_if(list.items.begin() + 1, list.items.end(),
                                 [&](const CurveListItem& item) { return item.code == row.curve; });
    if (at != list.items.end()) list.current = static_cast<std::size_t>(at - list.items.begin());
    list.toolTip = curveTooltip(row.curve, custom, language);
  }
  return list;
}

void SegmentPanelEdits::typeCell(SegmentCell cell, std::size_t segment, double value) {
  const Segments current = controller_.segments();
  // The edit applies to the base TypedSegmentEdit gives for this cell and segment, and its result
  // is compared with the controller's current segments.
  applyTyped(withCellValue(edit_.base(current, {cell, segment}), cell, segment, value,
                           controller_.editRules()),
             current);
}

void SegmentPanelEdits::typeCount(std::string_view text) {
  // Only spaces and tabs are trimmed, and one leading plus sign is stripped before parsing, as
  // from_chars does not accept it.
  const auto space = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  // Empty text, trailing characters, overflow and counts outside 1 to 999 return without any
  // change; e.g. " 12 " parses to 12, while "12a" and "0" are refused.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
      count < kMinSegmentCount || count > kMaxSegmentCount) {
    return;
  }
  // The flag is set before the edit, so the field keeps its text while the segments update.
  countTyping_ = true;
  const Segments current = controller_.segments();
  applyTyped(withTypedSegmentCount(edit_.base(current, SegmentField{}),
                                   static_cast<std::size_t>(count), controller_.editRules()),
             current);
}

int SegmentPanelEdits::commitCount(int count) {
  // The typing flag is cleared first, and a count below the minimum is raised to 1.
  countTyping_ = false;
  const Segments current = controller_.segments();
  Segments next = withSegmentCount(edit_.base(current, SegmentField{}),
                                   static_cast<std::size_t>(std::max(count, kMinSegmentCount)),
                                   controller_.editRules());
  // The typed edit is committed even when the result equals the current segments.
  edit_.commit();
  if (!sameSegments(next, current)) controller_.setSegments(std::move(next));
  // Answers the count from the controller's points after the set, which may differ from the one
  // asked for.
  return static_cast<int>(segmentCount(controller_.points()));
}

std::optional<CurveFamily> SegmentPanelEdits::chooseCurve(std::size_t segment,
                                                          const std::string& code) {
  // A marker returns its family without touching the segments.
  if (code == kCustomPolynomialOption) return CurveFamily::generalPolynomial;
  if (code == kCustomBSplineOption) return CurveFamily::bSpline;
  controller_.setSegments(withLibraryCurve(controller_.segments(), segment, code));
  return std::nullopt;
}

void SegmentPanelEdits::resetCurves() {
  controller_.setSegments(withoutCurves(controller_.segments()));
}

void SegmentPanelEdits::applyTyped(Segments next, const Segments& current) {
  if (!sameSegments(next, current)) controller_.setSegments(std::move(next));
  // applied always receives the controller's segments after the set, whether or not anything
  // changed.
  edit_.applied(controller_.segments());
}

}  // namespace lobewright
