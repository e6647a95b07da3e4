// The desktop program's answers on the terminal: what it prints instead of starting.
#pragma once

#include "i18n/dictionary.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lobewright {

struct TerminalAnswer {
  int exitCode = 0;
  std::string output;  // for standard output
  std::string errors;  // for standard error
};

// The usage for --help, the name and version for --version, the usage on standard error with
// exit code 2 for an option the program does not know; nothing when it is to start. Qt's own
// options, and the values of options that take one, pass.
std::optional<TerminalAnswer> terminalAnswer(std::span<const std::string> arguments,
                                             Language language, std::string_view version);

}  // namespace lobewright
