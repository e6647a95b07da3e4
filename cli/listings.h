// What diagnose and correct print: the junctions' jumps and the ranked corrections, as text and
// as JSON.
#pragma once

#include "base/json_writer.h"
#include "correction/correction_run.h"
#include "correction/junctions.h"
#include "i18n/dictionary.h"

#include <span>
#include <string>

namespace lobewright::cli {

// Gaps as text: 8 decimals like the solved samples; a gap that cannot be measured (a law that
// cannot be evaluated there) shows as "-".
std::string gapText(double value);

JsonValue diagnosticsJson(std::span<const JunctionDiagnostic> diagnostics);
// One line per junction: its index, the two laws, its kind and its four jumps.
std::string diagnosticsText(std::span<const JunctionDiagnostic> diagnostics);

JsonValue correctionJson(const CorrectionRunResult& result);
// One block per ranked solution, separated by an empty line; its badge in `language`.
std::string correctionText(const CorrectionRunResult& result, Language language);

}  // namespace lobewright::cli
