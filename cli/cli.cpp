// The command-line tool's entry: the language of the run, the command by name, and the exit code
// and message of whatever refused the run. The run's language is handed to the command, which
// writes every text in it.
#include "cli/cli.h"

#include "cli/commands.h"
#include "cli/options.h"
#include "engine/errors.h"
#include "i18n/dictionary.h"
#include "i18n/environment_language.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <string_view>
#include <utility>

namespace lobewright {

namespace {

using cli::expectsChoice;
using cli::kRefused;
using cli::kUsage;
using cli::RefusedInput;
using cli::UsageError;

using Command = int (*)(std::span<const std::string> args, Language language, std::ostream& out);
constexpr std::pair<std::string_view, Command> kCommands[] = {
    {"solve", cli::solveCommand},       {"profile", cli::profileCommand},
    {"dynamics", cli::dynamicsCommand}, {"check", cli::checkCommand},
    {"example", cli::exampleCommand},   {"format", cli::formatCommand},
    {"suggest", cli::suggestCommand},   {"diagnose", cli::diagnoseCommand},
    {"correct", cli::correctCommand},   {"export", cli::exportCommand}};

// The language of every message of the run, found before the arguments are parsed so that
// usage errors come out in it too: --lang when given (its value is the next argument), else the
// environment's. An invalid --lang is reported in the environment's language.
Language runLanguage(std::span<const std::string> args, Language environment) {
  std::optional<std::string_view> code;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--lang") code = args[i + 1];  // the last one wins, as in parseOptions
  }
  if (!code) return environment;
  const auto language = parseLanguage(*code);
  if (!language) {
    std::array<std::string_view, kLanguages.size()> codes{};
    std::transform(kLanguages.begin(), kLanguages.end(), codes.begin(), languageCode);
    throw expectsChoice("--lang", codes, environment);
  }
  return *language;
}

// The command named by `args` run in `language`.
int runCommand(std::span<const std::string> args, Language language, std::ostream& out,
               std::ostream& err) {
  // --lang may also stand before the command; runLanguage has taken it wherever it stands.
  std::size_t first = 0;
  while (first < args.size() && args[first] == "--lang") {
    if (first + 1 == args.size()) {
      throw UsageError(translate("cliNeedsValue", {{"option", "--lang"}}, language));
    }
    first += 2;
  }
  if (first == args.size()) {
    err << translate("cliUsage", {}, language);
    return kUsage;
  }
  const std::string& command = args[first];
  const auto rest = args.subspan(first + 1);
  if (command == "--help" || command == "-h" || command == "help") {
    out << translate("cliUsage", {}, language);
    return 0;
  }
  if (command == "--version") {
    out << "lobewright-cli " LOBEWRIGHT_VERSION "\n";
    return 0;
  }
  for (const auto& [name, run] : kCommands) {
    if (command == name) return run(rest, language, out);
  }
  err << translate("cliUnknownCommand", {{"command", command}}, language) << "\n"
      << translate("cliUsage", {}, language);
  return kUsage;
}

}  // namespace

int runCli(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  // Until the run's language is known (an invalid --lang), messages use the environment's.
  Language language = languageFromEnvironment();
  try {
    language = runLanguage(args, language);
    return runCommand(args, language, out, err);
  } catch (const UsageError& e) {
    err << e.what() << "\n";
    return kUsage;
  } catch (const EngineError& e) {
    err << e.message(language) << "\n";
    return kRefused;
  } catch (const RefusedInput& e) {
    err << e.what() << "\n";
    return kRefused;
  }
}

}  // namespace lobewright
