// The possible-solutions snapshot as the text the main window leaves in the shared store and the
// solutions window reads back, and the snapshot of the main window's current result.
#pragma once

#include "workspace/solutions_view.h"

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

class MainController;

// Compact JSON. Points and custom curves take the project file's own forms; the roller
// parameters are written for a roller follower only.
std::string solutionsSnapshotJson(const SolutionsSnapshot& snapshot);

// The snapshot, or nothing when `profiles`, `points` or `selectedCurves` is not a list or any
// field breaks its rules. Absent optional fields take their defaults.
std::optional<SolutionsSnapshot> readSolutionsSnapshot(std::string_view text);

// The controller's sequences with what sorting them needs: its points, custom curves and match
// mode, and for a roller follower the pitch radius, eccentricity and direction of its cam data.
SolutionsSnapshot solutionsSnapshot(const MainController& controller);

}  // namespace lobewright
