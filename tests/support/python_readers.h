// Reads exported files back with real readers in Python: ezdxf for DXF drawings
// (tests/support/read_dxf.py) and openpyxl for XLSX workbooks (tests/support/read_xlsx.py). The
// build names, for each, the Python that can import the reader (empty when there is none) and the
// script: LOBEWRIGHT_EZDXF_PYTHON and LOBEWRIGHT_READ_DXF, LOBEWRIGHT_OPENPYXL_PYTHON and
// LOBEWRIGHT_READ_XLSX.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace lobewright::test {

// What the script printed as JSON, or nothing (with a test failure saying why).
inline std::optional<nlohmann::json> readWithPython(const std::string& python,
                                                    const std::string& script,
                                                    const std::string& path, const char* reader) {
  if (python.empty()) {
    ADD_FAILURE() << "no python3 with " << reader
                  << " was found when configuring; run scripts/setup";
    return std::nullopt;
  }
  const std::string command = "'" + python + "' '" + script + "' '" + path + "' 2>&1";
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
    ADD_FAILURE() << reader << " refused " << path << ":\n" << output;
    return std::nullopt;
  }
  return nlohmann::json::parse(output);
}

inline std::optional<nlohmann::json> readDxfWithEzdxf(const std::string& path) {
  return readWithPython(LOBEWRIGHT_EZDXF_PYTHON, LOBEWRIGHT_READ_DXF, path, "ezdxf");
}

inline std::optional<nlohmann::json> readXlsxWithOpenpyxl(const std::string& path) {
  return readWithPython(LOBEWRIGHT_OPENPYXL_PYTHON, LOBEWRIGHT_READ_XLSX, path, "openpyxl");
}

// Parsed by Python's XML parser (tests/support/read_svg.py): the root's attributes, the paths'
// points per run, the texts.
inline std::optional<nlohmann::json> readSvgWithPython(const std::string& path) {
  return readWithPython(LOBEWRIGHT_XML_PYTHON, LOBEWRIGHT_READ_SVG, path, "xml.etree");
}

}  // namespace lobewright::test
