// Reads PDF files back with real readers: qpdf checks the file's structure, pdftotext extracts
// its text and pdftoppm renders a page (poppler-utils). The build names each program
// (LOBEWRIGHT_QPDF, LOBEWRIGHT_PDFTOTEXT, LOBEWRIGHT_PDFTOPPM; empty when it was not found).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace lobewright::test {

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error together
};

inline ProgramRun runProgram(const std::string& command) {
  ProgramRun run;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    run.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  return run;
}

// The program's output when it ran and succeeded; otherwise a test failure saying why.
inline std::optional<std::string> runReader(const std::string& program,
                                            const std::string& arguments, const char* name) {
  if (program.empty()) {
    ADD_FAILURE() << name << " was not found when configuring; run scripts/setup";
    return std::nullopt;
  }
  const ProgramRun run = runProgram("'" + program + "' " + arguments);
  if (run.exitCode != 0) {
    ADD_FAILURE() << name << " " << arguments << " failed (" << run.exitCode << "):\n"
                  << run.output;
    return std::nullopt;
  }
  return run.output;
}

// qpdf --check accepts the file without a warning.
inline bool qpdfAccepts(const std::string& path) {
  const auto output = runReader(LOBEWRIGHT_QPDF, "--check '" + path + "'", "qpdf");
  if (!output) return false;
  EXPECT_NE(output->find("No syntax or stream encoding errors found"), std::string::npos)
      << *output;
  EXPECT_EQ(output->find("WARNING"), std::string::npos) << *output;
  return true;
}

// The text of every page, in reading order, as UTF-8.
inline std::optional<std::string> pdfText(const std::string& path) {
  return runReader(LOBEWRIGHT_PDFTOTEXT, "-enc UTF-8 '" + path + "' -", "pdftotext");
}

// Renders page `page` (from 1) to `prefix`.png at 50 dpi; false (with a test failure) when
// poppler reports any error while rendering.
inline bool renderPdfPage(const std::string& path, int page, const std::string& prefix) {
  const std::string number = std::to_string(page);
  const auto output = runReader(
      LOBEWRIGHT_PDFTOPPM,
      "-f " + number + " -l " + number + " -r 50 -png -singlefile '" + path + "' '" + prefix + "'",
      "pdftoppm");
  if (!output) return false;
  EXPECT_EQ(output->find("rror"), std::string::npos) << *output;
  return output->find("rror") == std::string::npos;
}

}  // namespace lobewright::test
