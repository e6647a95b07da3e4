// Feeds arbitrary bytes to the project-file reader: every outcome must be a Project or one of
// the two failure codes; an accepted Project must write and read back to the same Project, and
// must solve into a finite Solution or fail with one of the engine's own errors.
#include "engine/custom_curve.h"
#include "engine/errors.h"
#include "project/project_file.h"
#include "project/project_text.h"
#include "workspace/cycle_rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace lobewright;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "project file fuzzer: %s\n", what);
  std::abort();
}

void solve(const Project& stored) {
  const Project project = loadedInWorkspace(stored);
  // A coarse resolution keeps each run short; the sampling rules do not depend on it.
  const std::optional<CycleResult> result =
      solveWorkspaceCycle(project.points, project.selectedCurves, 0.2, false,
                          project.curveMatchMode, project.customCurves);
  if (!result) fail("a sequence solved without continuity has no result");
  for (const auto* values : {&result->plot.S, &result->plot.V, &result->plot.A, &result->plot.J}) {
    for (const double v : *values) {
      if (!std::isfinite(v)) fail("a Solution holds a value that is not finite");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  const ProjectReadResult read = readProjectFile(text);
  if (!read.project) return 0;
  const std::string written = writeProjectFile(*read.project);
  const ProjectReadResult again = readProjectFile(written);
  if (!again.project) fail("a written project does not read back");
  if (canonicalText(*again.project) != canonicalText(*read.project)) {
    fail("a written project reads back as another project");
  }
  try {
    solve(*read.project);
  } catch (const EngineError&) {
  }
  return 0;
}
