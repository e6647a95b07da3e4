// Reads a DXF file back with ezdxf, a real DXF reader in Python (tests/support/read_dxf.py), for
// the tests of the DXF export. The build names the Python that can import ezdxf
// (LOBEWRIGHT_EZDXF_PYTHON, empty when there is none) and the script (LOBEWRIGHT_READ_DXF).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace lobewright::test {

// What read_dxf.py printed, or nothing (with a test failure saying why).
inline std::optional<nlohmann::json> readDxfWithEzdxf(const std::string& path) {
  const std::string python = LOBEWRIGHT_EZDXF_PYTHON;
  if (python.empty()) {
    ADD_FAILURE() << "no python3 with ezdxf was found when configuring; run scripts/setup";
    return std::nullopt;
  }
  const std::string command = "'" + python + "' '" + LOBEWRIGHT_READ_DXF + "' '" + path + "' 2>&1";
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
    ADD_FAILURE() << "ezdxf refused " << path << ":\n" << output;
    return std::nullopt;
  }
  return nlohmann::json::parse(output);
}

}  // namespace lobewright::test
