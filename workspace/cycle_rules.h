// How the main window turns its points and chosen laws into a Solution, and the rules it applies
// to a project it takes in. The desktop, the command-line tool and the fuzzers all solve through
// these, so "solved as the main window solves" means one thing.
#pragma once

#include "correction/possible_solutions.h"
#include "engine/cycle.h"
#include "model/project.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lobewright {

// Samples per degree below which the workspace does not go: a project may store less, but the
// charts and exports would then show a polygon instead of a curve.
inline constexpr double kMinimumResolution = 0.1;

// Angles are compared with 360° and spans with zero within this tolerance in the interface,
// looser than the engine's own so that a typed 359.9999999 counts as a full turn.
inline constexpr double kInterfaceAngleTolerance = 1e-6;

// Displacements and radii (mm) beyond this are refused where they are typed: no cam comes near
// it, and far beyond it the synthesis loses every digit of the contour to the size of the cam.
inline constexpr double kMaxLength = 1e6;

// Last angle at most 360° and every angle strictly after the one before.
bool pointsValid(std::span<const Point> points);
// Last angle at most 360° and every span wider than the interface tolerance.
bool spansPositive(std::span<const Point> points);
// Why points cannot be calculated is the engine's calculationProblem (engine/cycle.h), the one
// rule every command and window applies.
// Why the window draws nothing for these points, naming what is at fault: the turn exceeded
// (`errorBetaTotal`), a segment of 0° (`errorZeroSpan`), one that ends before it starts
// (`errorSegmentReversed`, angles typed out of order) or a displacement beyond kMaxLength
// (`errorLengthTooLarge`); nothing when they can be solved.
std::optional<Message> pointsProblem(std::span<const Point> points);
// A number as a message parameter ("...Number"), rounded as the workspace stores values.
std::string numberParameter(double value);

// The chain of closeWorkspaceCycle (segments without a law dwell; a cycle that stops short of
// 360° is closed by a dwell back to the first point's displacement) solved; the result is
// solveCycle's first (nothing when continuity is required and the sequence is not continuous).
// Raises the engine's errors.
std::optional<CycleResult> solveWorkspaceCycle(std::span<const Point> points,
                                               std::span<const std::string> selectedCurves,
                                               double resolution, bool requireContinuous,
                                               MatchMode mode,
                                               std::span<const CustomCurveDefinition> customCurves);

// The settings as the workspace uses them: the resolution raised to its minimum.
ProjectSettings workspaceSettings(ProjectSettings settings);
// Laws the settings switch off are not chosen: their entries become empty.
std::vector<std::string> withoutDisabledCurves(std::vector<std::string> curves,
                                               const ProjectSettings& settings);
// A project as the workspace takes it in: disabled laws cleared, resolution raised.
Project loadedInWorkspace(Project project);

// What the automatic search may use: every option (library laws and the two custom families)
// less those the settings switch off.
std::vector<std::string_view> searchOptions(const ProjectSettings& settings);

// The roller the pressure-angle sort needs: the typed pitch radius, else base plus roller
// radius; nothing for a flat follower.
std::optional<SortRollerData> sortRollerData(const CamData& cam, const ProjectSettings& settings);

}  // namespace lobewright
