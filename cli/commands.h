// One function per command of the command-line tool: each takes the arguments after its name and
// the run's language, prints its result on `out` and returns the exit code, or raises UsageError
// or RefusedInput (their texts in that language).
#pragma once

#include "i18n/dictionary.h"

#include <iosfwd>
#include <span>
#include <string>

namespace lobewright::cli {

int solveCommand(std::span<const std::string> args, Language language, std::ostream& out);
int profileCommand(std::span<const std::string> args, Language language, std::ostream& out);
int dynamicsCommand(std::span<const std::string> args, Language language, std::ostream& out);
int checkCommand(std::span<const std::string> args, Language language, std::ostream& out);
int exampleCommand(std::span<const std::string> args, Language language, std::ostream& out);
int formatCommand(std::span<const std::string> args, Language language, std::ostream& out);
int suggestCommand(std::span<const std::string> args, Language language, std::ostream& out);
int diagnoseCommand(std::span<const std::string> args, Language language, std::ostream& out);
int correctCommand(std::span<const std::string> args, Language language, std::ostream& out);
int exportCommand(std::span<const std::string> args, Language language, std::ostream& out);

}  // namespace lobewright::cli
