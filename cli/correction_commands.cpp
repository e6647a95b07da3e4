// The commands on a cycle's junctions: suggest lists the law sequences that fit the points,
// diagnose measures the jumps of the chosen laws, correct looks for corrections and writes one.
#include "base/decimal.h"
#include "cli/commands.h"
#include "cli/listings.h"
#include "cli/project_input.h"
#include "correction/possible_solutions.h"
#include "project/project_file.h"
#include "workspace/correction_policy.h"
#include "workspace/cycle_rules.h"

#include <algorithm>
#include <ostream>

namespace lobewright::cli {

namespace {

// Sorting holds every sequence before printing; the search refuses lists beyond its budget.
constexpr std::size_t kMaxSuggestLimit = 100000;
// A run ranks at most one solution per ordering: five with a roller follower.
constexpr std::size_t kMaxAppliedRank = 5;

// Prints the sequences as they come, in pieces: a long list is never held as one text.
class SequencePrinter {
 public:
  explicit SequencePrinter(std::ostream& out) : out_(out) {}

  template <class Sequence>
  void print(const Sequence& sequence) {
    for (std::size_t k = 0; k < sequence.size(); ++k) {
      if (k > 0) text_ += " - ";
      text_ += sequence[k];
    }
    text_ += '\n';
    if (text_.size() >= 65536) {
      out_ << text_;
      text_.clear();
    }
  }

  void finish(bool truncated) {
    text_ += truncated ? "truncated: true\n" : "truncated: false\n";
    out_ << text_;
  }

 private:
  std::ostream& out_;
  std::string text_;
};

// A segment number as typed (from 1) turned into its index; the segment must exist.
std::vector<std::size_t> segmentIndexes(const Options& options, std::string_view option,
                                        std::size_t count) {
  std::vector<std::size_t> indexes;
  for (const std::string_view text : options.all(option)) {
    indexes.push_back(wholeNumberOption(option, text, 1, count, options.language) - 1);
  }
  std::sort(indexes.begin(), indexes.end());
  indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
  return indexes;
}

double percentOption(const Options& options, std::string_view option, double highest) {
  const double value = parseNumber(option, *options.get(option), options.language);
  if (!(value >= 0 && value <= highest)) {
    throw UsageError(translate(
        "cliExpectsRange",
        {{"option", std::string(option)}, {"lowest", "0"}, {"highest", ecmaNumberText(highest)}},
        options.language));
  }
  return value;
}

// The correction window's starting options, with what the command line gives typed over them.
CorrectionOptions correctionOptionsFrom(const Options& options, const Project& project) {
  CorrectionOptions correction;
  correction.mode =
      parseChoice<CorrectionMode>("--mode", options.get("--mode").value_or(""), options.language);
  const std::size_t segments = project.points.size() - 1;
  correction.lockedSegments = segmentIndexes(options, "--lock-segment", segments);
  correction.lockedLengths = segmentIndexes(options, "--lock-length", segments);
  if (options.get("--max-beta-percent")) {
    correction.maximumVariationEnabled = true;
    correction.maximumBetaVariationPercent =
        percentOption(options, "--max-beta-percent", kMaximumBetaVariationPercent);
  }
  if (options.get("--max-delta-percent")) {
    correction.maximumVariationEnabled = true;
    correction.maximumDeltaVariationPercent =
        percentOption(options, "--max-delta-percent", kMaximumDeltaVariationPercent);
  }
  correction.minimumBeta = minimumBetaForDecimals(project.settings.displayDecimalPlaces);
  if (const auto text = options.get("--minimum-beta")) {
    correction.minimumBeta = parseNumber("--minimum-beta", *text, options.language);
    if (!(correction.minimumBeta > 0)) {
      throw UsageError(
          translate("cliExpectsPositive", {{"option", "--minimum-beta"}}, options.language));
    }
  }
  correction.adjustEccentricity = options.has("--adjust-eccentricity");
  return correction;
}

// --apply R and the -o it needs; nothing when the run is only listed.
struct ApplyRequest {
  std::size_t rank = 0;  // from 1
  std::string output;
};

std::optional<ApplyRequest> applyFromOptions(const Options& options) {
  if (const auto text = options.get("--apply")) {
    const std::size_t rank =
        wholeNumberOption("--apply", *text, 1, kMaxAppliedRank, options.language);
    return ApplyRequest{rank, outputPath(options, sourceFiles(options))};
  }
  if (options.get("-o")) throw UsageError(translate("cliApplyNeeded", {}, options.language));
  return std::nullopt;
}

// A flat follower has no pressure angle and no eccentricity to rank or search, which is why the
// correction window offers neither for it.
void refuseRollerOnlyChoices(const Options& options, CorrectionObjective objective, bool roller) {
  if (roller) return;
  if (objectiveNeedsRoller(objective)) {
    throw UsageError(
        translate("cliRollerOnly", {{"option", "--objective pressure"}}, options.language));
  }
  if (options.has("--adjust-eccentricity")) {
    throw UsageError(
        translate("cliRollerOnly", {{"option", "--adjust-eccentricity"}}, options.language));
  }
}

// Ranked solution `request.rank` written into the project as the main window applies a
// correction, with the match mode it was found under: custom curves take their end derivatives
// from their neighbours under that mode, so the file solves to the listed solution only with it.
void writeCorrection(const Options& options, const Project& project,
                     const CorrectionRunResult& result, MatchMode match,
                     const ApplyRequest& request) {
  if (request.rank > result.solutions.size()) {
    throw RefusedInput(translate("cliNoSuchCorrection",
                                 {{"rank", std::to_string(request.rank)},
                                  {"count", std::to_string(result.solutions.size())}},
                                 options.language));
  }
  Project corrected =
      withCandidateApplied(project, candidateOf(result.solutions[request.rank - 1]));
  corrected.curveMatchMode = match;
  // A solution may hold values a project file does not (a displacement rounded below 0):
  // such a file would never open again, so none is written.
  const std::string text = writeProjectFile(corrected);
  if (!readProjectFile(text).project) {
    throw RefusedInput(translate("cliCorrectionNotWritable", {}, options.language));
  }
  writeFileSafely(request.output, text, sourceFiles(options), options.language);
}

}  // namespace

int suggestCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language, {"--example", "--limit", "--sort", "--match", "--lang"}, 1,
                   "cliHelpSuggest", out, {"--impulsive"});
  if (!started) return 0;
  const Options& options = *started;
  const auto limitText = options.get("--limit");
  const int limit = limitText ? static_cast<int>(wholeNumberOption("--limit", *limitText, 1,
                                                                   kMaxSuggestLimit, language))
                              : kDefaultSolutionLimit;
  const std::optional<SortCriterion> criterion = optionalChoice<SortCriterion>(options, "--sort");
  const Project project = projectFromOptions(options);
  refuseUncalculable(project, language);
  const MatchRule rule{matchFromOptions(options, project),
                       options.has("--impulsive") || project.settings.considerImpulsiveEvents};
  const std::vector<std::string_view> allowed = searchOptions(project.settings);
  SequencePrinter printer(out);
  if (criterion) {
    const EnumerationResult result =
        enumeratePossibleSolutions(project.points, limit, rule, allowed);
    if (result.profiles.empty()) {
      throw RefusedInput(translate("errorNoSuggestedSolutions", {}, language));
    }
    for (const CurveSequence& sequence :
         sortPossibleSolutions(project.points, result.profiles, *criterion, result.customCurves,
                               sortRollerData(project.cam, project.settings))) {
      printer.print(sequence);
    }
    printer.finish(result.truncated);
    return 0;
  }
  // In search order each sequence is printed as it is found.
  const EnumerationSummary summary = visitPossibleSolutions(
      project.points, limit, rule, allowed,
      [&](std::span<const std::string_view> sequence) { printer.print(sequence); });
  if (summary.count == 0) throw RefusedInput(translate("errorNoSuggestedSolutions", {}, language));
  printer.finish(summary.truncated);
  return 0;
}

int diagnoseCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started = startCommand(args, language, {"--example", "--match", "--format", "--lang"},
                                    1, "cliHelpDiagnose", out);
  if (!started) return 0;
  const Options& options = *started;
  const ListingFormat format = formatOption(options, ListingFormat::text);
  const Project project = projectFromOptions(options);
  refuseUncalculable(project, language);
  const std::vector<JunctionDiagnostic> diagnostics =
      diagnoseJunctions(project.points, project.selectedCurves, matchFromOptions(options, project),
                        project.customCurves);
  if (format == ListingFormat::json) {
    out << writeJson(diagnosticsJson(diagnostics), JsonStyle::indented) << '\n';
    return 0;
  }
  out << diagnosticsText(diagnostics);
  return 0;
}

int correctCommand(std::span<const std::string> args, Language language, std::ostream& out) {
  const auto started =
      startCommand(args, language,
                   {"--example", "--mode", "--objective", "--match", "--lock-segment",
                    "--lock-length", "--max-beta-percent", "--max-delta-percent", "--minimum-beta",
                    "--format", "--apply", "-o", "--lang"},
                   1, "cliHelpCorrect", out, {"--adjust-eccentricity"});
  if (!started) return 0;
  const Options& options = *started;
  const ListingFormat format = formatOption(options, ListingFormat::text);
  const CorrectionObjective objective = optionalChoice<CorrectionObjective>(options, "--objective")
                                            .value_or(CorrectionObjective::all);
  const std::optional<ApplyRequest> apply = applyFromOptions(options);
  const Project project = projectFromOptions(options);
  const std::optional<RollerParameters> roller = rollerParametersOf(project);
  refuseRollerOnlyChoices(options, objective, roller.has_value());
  refuseUncalculable(project, language);
  const CorrectionOptions correction = correctionOptionsFrom(options, project);
  const MatchMode match = matchFromOptions(options, project);
  const CorrectionRunResult result =
      runCorrection(project.points, project.selectedCurves, correction, objective, roller, match,
                    project.customCurves);

  const std::string failure =
      result.failure == CorrectionFailure::none
          ? std::string()
          : translate(correctionFailureKey(result.failure, match), {}, language);
  if (apply) {
    if (!failure.empty()) throw RefusedInput(failure);
    writeCorrection(options, project, result, match, *apply);
    return 0;
  }
  if (format == ListingFormat::json) {
    out << writeJson(correctionJson(result), JsonStyle::indented) << '\n';
    return failure.empty() ? 0 : kRefused;
  }
  if (!failure.empty()) throw RefusedInput(failure);
  out << correctionText(result, language);
  return 0;
}

}  // namespace lobewright::cli
