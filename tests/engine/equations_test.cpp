// The typeset equations in assets/equations against the catalogue: every law and custom family
// has its TeX and its picture, the picture was rendered from that TeX, and it draws without fonts.
#include "base/json_reader.h"
#include "engine/catalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace lobewright {
namespace {

// LOBEWRIGHT_SOURCE_DIR must be defined by the build, so the test reads the asset files from the
// source tree.
const std::filesystem::path kFolder =
    std::filesystem::path(LOBEWRIGHT_SOURCE_DIR) / "assets" / "equations";

// If the file cannot be opened, nothing is inserted and the result is an empty string. The picture
// test reports that case as a missing render.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table's TeX by equation name.
std::map<std::string, std::string> equationTable() {
  const std::optional<JsonDocument> document =
      JsonDocument::parse(readFile(kFolder / "equations.json"));
  if (!document) throw std::runtime_error("equations.json is not JSON");
  std::map<std::string, std::string> table;
  const std::optional<JsonView> equations = document->root().find("equations");
  if (!equations) throw std::runtime_error("equations.json has no equations");
  for (const JsonView entry : *equations) {
    const std::string name(entry.find("name")->string());
    // emplace returns false for a name already in the table, so a repeated equation name fails the
    // whole test.
    if (!table.emplace(name, entry.find("tex")->string()).second) {
      throw std::runtime_error("equation repeated: " + name);
    }
  }
  return table;
}

// Escapes only &, < and >. The TeX must therefore appear in the picture's desc element with
// exactly this escaping for the freshness check to match.
std::string escapedXml(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// Every name the settings list can show, and the shared definitions.
std::vector<std::string> expectedNames() {
  // "general" names the shared definitions; it is listed alongside every curve option.
  std::vector<std::string> names = {"general"};
  for (const std::string_view option : curveOptions()) names.emplace_back(option);
  return names;
}

TEST(Equations, EveryLawAndFamilyHasItsTexAndNothingElse) {
  const auto table = equationTable();
  const std::vector<std::string> expected = expectedNames();
  for (const std::string& name : expected) {
    const auto entry = table.find(name);
    ASSERT_NE(entry, table.end()) << name;
    EXPECT_FALSE(entry->second.empty()) << name;
  }
  for (const LibraryCurve& curve : libraryCurves()) {
    // Each catalogue law's TeX must contain the literal text "q(u) = ".
    EXPECT_NE(table.at(std::string(curve.name)).find("q(u) = "), std::string::npos)
        << curve.name << " must state its normalised law";
  }
  // Every expected name was found above, so equal sizes mean the table holds no extra entry.
  EXPECT_EQ(table.size(), expected.size()) << "the table names something no list shows";
}

TEST(Equations, EveryPictureWasRenderedFromItsTexWithoutFonts) {
  for (const auto& [name, tex] : equationTable()) {
    SCOPED_TRACE(name);
    const std::string svg = readFile(kFolder / (name + ".svg"));
    ASSERT_FALSE(svg.empty()) << "no picture: run scripts/equations/render-equations.mjs";
    EXPECT_NE(svg.find("<desc>" + escapedXml(tex) + "</desc>"), std::string::npos)
        << "the picture is older than its TeX: render the equations again";
    EXPECT_EQ(svg.find("<use"), std::string::npos) << "glyphs must be inline paths";
    EXPECT_EQ(svg.find("<text"), std::string::npos) << "text would need a font";
    // Qt draws nothing from a nested picture on.
    EXPECT_EQ(svg.find("<svg", svg.find("<svg") + 1), std::string::npos);
    EXPECT_EQ(svg.find("merror"), std::string::npos);
  }
}

TEST(Equations, TheResourceListHoldsEveryPicture) {
  const std::string qrc = readFile(kFolder / "equations.qrc");
  for (const std::string& name : expectedNames()) {
    // Each picture must be listed in the Qt resource file, or it would not be packaged.
    EXPECT_NE(qrc.find("<file>" + name + ".svg</file>"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace lobewright
