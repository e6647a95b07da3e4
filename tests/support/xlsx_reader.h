// Reads an XLSX workbook back with openpyxl, a real reader in Python (tests/support/read_xlsx.py),
// for the tests of the workbook export. The build names the Python that can import openpyxl
// (LOBEWRIGHT_OPENPYXL_PYTHON, empty when there is none) and the script (LOBEWRIGHT_READ_XLSX).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace lobewright::test {

// What read_xlsx.py printed, or nothing (with a test failure saying why).
inline std::optional<nlohmann::json> readXlsxWithOpenpyxl(const std::string& path) {
  const std::string python = LOBEWRIGHT_OPENPYXL_PYTHON;
  if (python.empty()) {
    ADD_FAILURE() << "no python3 with openpyxl was found when configuring; run scripts/setup";
    return std::nullopt;
  }
  const std::string command = "'" + python + "' '" + LOBEWRIGHT_READ_XLSX + "' '" + path + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "could not run " << command;
    return std::nullopt;
  }
  std::string output;
  std::array<char, 4096> buffer{};
  while (const std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    output.append(buffer.data(), n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "openpyxl refused " << path << ":\n" << output;
    return std::nullopt;
  }
  return nlohmann::json::parse(output);
}

}  // namespace lobewright::test
