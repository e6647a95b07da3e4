// Runs an external program from a test (a reader of our files, or one of our own tools) and
// keeps its exit status and everything it printed, standard error included.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

namespace lobewright::test {

struct ProgramRun {
  int status = -1;  // the exit code, or -1 when the program did not exit normally
  std::string output;
};

// `arguments` is shell text: quote paths with shellQuoted.
inline ProgramRun runProgram(const std::string& program, const std::string& arguments) {
  ProgramRun result;
  if (program.empty()) {
    ADD_FAILURE() << "a program the test needs was not found when configuring; run scripts/setup";
    return result;
  }
  const std::string command = "'" + program + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "could not run " << command;
    return result;
  }
  std::array<char, 4096> buffer{};
  while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
    result.output.append(buffer.data(), n);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string shellQuoted(const std::filesystem::path& path) {
  std::string text;
  for (const char c : path.string()) {
    if (c == '\'') {
      text += "'\\''";
    } else {
      text += c;
    }
  }
  return "'" + text + "'";
}

// Whitespace runs become one space, so text that a PDF breaks across lines still matches.
inline std::string collapsedSpaces(const std::string& text) {
  return std::regex_replace(text, std::regex(R"(\s+)"), " ");
}

}  // namespace lobewright::test
