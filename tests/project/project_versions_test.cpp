// Project files of the older format versions, stored under data/ as those versions wrote them
// (the fields a version did not have are absent), each beside the file the current version
// writes for the same project: reading the old file and writing it again gives that file byte
// for byte, and both read to one project.
#include "base/json_reader.h"
#include "project/project_file.h"
#include "project/project_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>

namespace lobewright {
namespace {

std::string dataFile(const std::string& name) {
  std::ifstream file(std::string(LOBEWRIGHT_PROJECT_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The "version" a file declares.
double declaredVersion(const std::string& text) {
  const auto document = JsonDocument::parse(text);
  if (!document) return 0;
  const auto version = document->root().find("version");
  return version && version->isNumber() ? version->number() : 0;
}

TEST(ProjectFileVersions, OlderFilesReadAsTheCurrentVersionWritesThem) {
  // The moment the reference files were written at.
  const auto savedAt = std::chrono::sys_days(std::chrono::year(2026) / 1 / 1);
  for (const int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    const std::string name = "version" + std::to_string(version);
    const std::string old = dataFile(name + ".lbwp");
    const std::string current = dataFile(name + ".current.lbwp");
    EXPECT_EQ(declaredVersion(old), version);
    EXPECT_EQ(declaredVersion(current), kProjectFileVersion);

    const ProjectReadResult read = readProjectFile(old);
    ASSERT_TRUE(read.project);
    EXPECT_EQ(writeProjectFile(*read.project, savedAt), current);
    const ProjectReadResult again = readProjectFile(current);
    ASSERT_TRUE(again.project);
    EXPECT_EQ(canonicalText(*again.project), canonicalText(*read.project));
  }
}

}  // namespace
}  // namespace lobewright
