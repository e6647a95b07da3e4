// The main window's junction table without its widgets: every junction of the shown solution as
// the diagnosis measures it (the gaps in S, V, A and J in the display unit, and the verdict under
// the project's match mode), and where each lies on the charts.
#pragma once

#include "correction/junctions.h"
#include "workspace/main_controller.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

struct JunctionRow {
  double angle = 0;              // degrees; the closing junction lies at 360
  std::string from, to;          // "2 · C5", or the closing dwell
  std::array<double, 4> gaps{};  // S, V, A, J per radian powers, in the display unit
  JunctionKind kind = JunctionKind::continuous;
  std::string verdict;        // "Adjustable: β, ΔL, …"
  std::string verdictDetail;  // the means named in full, for the tooltip
  bool discontinuous() const { return kind != JunctionKind::continuous; }
};

// The table, or the text shown instead when there is no solution to diagnose.
struct JunctionsTable {
  std::vector<std::string> headers;  // θ, from → to, verdict, ΔS, ΔV, ΔA, ΔJ
  std::vector<JunctionRow> rows;
  std::optional<Message> empty;
};

JunctionsTable junctionsTable(const MainController& controller);

// The cam angle of every junction of the controller's diagnosis, in its order: the point where
// the left segment ends, 360 for the one that wraps round to the first segment.
std::vector<double> junctionAngles(const MainController& controller);

// The angles of the junctions that are not continuous.
std::vector<double> brokenJunctionAngles(const MainController& controller);

}  // namespace lobewright
