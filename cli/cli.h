// The command-line tool: the engine without a display, one subcommand per job.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lobewright {

// Exit codes: 0 success, 1 a refused input (the engine's or the file's message on err), 2 wrong
// usage. `args` excludes the program name.
int runCli(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace lobewright
