// The user guides committed to docs/ read back with real PDF tools: qpdf checks the structure,
// pdfinfo the pages and pdftotext the text, which must carry every chapter and section title of
// the guide's source in its own language, in the contents and in the body.
#include "tests/support/programs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lobewright::test::collapsedSpaces;
using lobewright::test::ProgramRun;
using lobewright::test::runProgram;
using lobewright::test::shellQuoted;

// Pairs a guide's HTML source with the PDF built from it; each test instance reads one pair.
struct Guide {
  const char* source;  // under docs/guide
  const char* pdf;     // under docs, the names Help > User guide opens
};

// The order matters: the language test reads entry 0 as the English guide and entry 1 as the
// Portuguese one.
const Guide kGuides[] = {{"en.html", "Lobewright User's Guide.pdf"},
                         {"pt.html", "Lobewright Guia do Usuário.pdf"}};

// googletest finds this PrintTo by argument-dependent lookup and prints only the source name when
// a parameterised test fails.
void PrintTo(const Guide& guide, std::ostream* out) {
  *out << guide.source;
}

// Resolves docs/ from the source-tree macro, so the tests do not depend on the working directory.
std::filesystem::path docs() {
  return std::filesystem::path(LOBEWRIGHT_SOURCE_DIR) / "docs";
}

// Reads in binary mode so the UTF-8 bytes arrive unchanged; a missing file yields an empty string.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string plainText(const std::string& html) {
  // Drops every tag, then decodes just three entities, &amp; last so that the text &amp;lt;
  // becomes &lt; and not <; collapsedSpaces then gives it the same spacing treatment as the
  // pdftotext output it is compared with.
  std::string text = std::regex_replace(html, std::regex("<[^>]*>"), "");
  text = std::regex_replace(text, std::regex("&lt;"), "<");
  text = std::regex_replace(text, std::regex("&gt;"), ">");
  text = std::regex_replace(text, std::regex("&amp;"), "&");
  return collapsedSpaces(text);
}

std::vector<std::string> headings(const std::string& html) {
  std::vector<std::string> found;
  // Matches h1 and h2 only; the backreference makes the closing tag the same level, and the lazy
  // [\s\S]*? crosses line breaks but stops at the first closing tag.
  const std::regex heading(R"(<h([12])[^>]*>([\s\S]*?)</h\1>)");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), heading);
       it != std::sregex_iterator(); ++it) {
    found.push_back(plainText((*it)[2]));
  }
  return found;
}

std::optional<std::string> meta(const std::string& html, const std::string& name) {
  std::smatch match;
  // The name is pasted into the pattern unescaped, and the attributes must come as name then
  // content in double quotes; no match gives nullopt.
  if (!std::regex_search(html, match,
                         std::regex("<meta name=\"" + name + "\" content=\"([^\"]*)\""))) {
    return std::nullopt;
  }
  return match[1].str();
}

std::string title(const std::string& html) {
  std::smatch match;
  return std::regex_search(html, match, std::regex("<title>([^<]*)</title>")) ? match[1].str()
                                                                              : std::string();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Restarting one character past each hit counts overlapping matches, so "aa" occurs twice in
  // "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class UserGuide : public ::testing::TestWithParam<Guide> {};

TEST_P(UserGuide, PassesQpdfsStructureCheck) {
  const std::filesystem::path pdf = docs() / GetParam().pdf;
  ASSERT_TRUE(std::filesystem::exists(pdf)) << pdf << ": run scripts/guides";
  // Both the exit status and qpdf's all-clear line must show.
  const ProgramRun check = runProgram(LOBEWRIGHT_QPDF, "--check " + shellQuoted(pdf));
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
      << check.output;
}

TEST_P(UserGuide, IsOnA4PagesNumberedToTheLast) {
  const std::filesystem::path pdf = docs() / GetParam().pdf;
  const std::string source = readFile(docs() / "guide" / GetParam().source);
  const ProgramRun pdfInfo = runProgram(LOBEWRIGHT_PDFINFO, shellQuoted(pdf));
  ASSERT_EQ(pdfInfo.status, 0) << pdfInfo.output;
  // pdfinfo names a standard page size in brackets after the dimensions, so finding (A4) checks
  // the paper.
  EXPECT_NE(pdfInfo.output.find("(A4)"), std::string::npos) << pdfInfo.output;
  std::smatch pages;
  ASSERT_TRUE(std::regex_search(pdfInfo.output, pages, std::regex(R"(Pages:\s+(\d+))")));
  const int count = std::stoi(pages[1]);
  EXPECT_GE(count, 3);  // a title page, the contents, the guide

  // The footer of the last page counts the pages the file really has.
  const std::optional<std::string> pageFormat = meta(source, "lobewright-page");
  ASSERT_TRUE(pageFormat);
  // The format from the source's meta tag carries {page} and {pages}, and on the last page both
  // equal the page count: a format such as "{page} / {pages}" in a 12-page guide must read "12 /
  // 12".
  std::string last =
      std::regex_replace(*pageFormat, std::regex(R"(\{page\})"), std::to_string(count));
  last = std::regex_replace(last, std::regex(R"(\{pages\})"), std::to_string(count));
  // -f and -l both set to the count confine pdftotext to the last page, and "-" sends the text to
  // standard output.
  const ProgramRun lastPage =
      runProgram(LOBEWRIGHT_PDFTOTEXT, "-enc UTF-8 -f " + std::to_string(count) + " -l " +
                                           std::to_string(count) + " " + shellQuoted(pdf) + " -");
  EXPECT_NE(collapsedSpaces(lastPage.output).find(last), std::string::npos) << lastPage.output;
}

TEST_P(UserGuide, CarriesEveryTitleOfItsSourceInContentsAndBody) {
  const std::filesystem::path pdf = docs() / GetParam().pdf;
  const std::string source = readFile(docs() / "guide" / GetParam().source);
  const ProgramRun text = runProgram(LOBEWRIGHT_PDFTOTEXT, "-enc UTF-8 " + shellQuoted(pdf) + " -");
  ASSERT_EQ(text.status, 0) << text.output;
  const std::string body = collapsedSpaces(text.output);
  EXPECT_NE(body.find(title(source)), std::string::npos) << title(source);
  const std::vector<std::string> titles = headings(source);
  // Requiring at least eight headings keeps the loop from passing when the pattern finds none.
  ASSERT_GE(titles.size(), 8u);
  for (const std::string& heading : titles) {
    // Each title must appear at least twice, once in the contents and once in the body.
    EXPECT_GE(occurrences(body, heading), 2u) << heading;
  }
}

TEST(UserGuides, EachIsInItsOwnLanguage) {
  const std::string english = readFile(docs() / "guide" / kGuides[0].source);
  const std::string portuguese = readFile(docs() / "guide" / kGuides[1].source);
  const std::string englishText = collapsedSpaces(
      runProgram(LOBEWRIGHT_PDFTOTEXT, "-enc UTF-8 " + shellQuoted(docs() / kGuides[0].pdf) + " -")
          .output);
  const std::string portugueseText = collapsedSpaces(
      runProgram(LOBEWRIGHT_PDFTOTEXT, "-enc UTF-8 " + shellQuoted(docs() / kGuides[1].pdf) + " -")
          .output);
  // Neither PDF may contain the other guide's title or headings, so each must be rendered from its
  // own language's source.
  EXPECT_EQ(englishText.find(title(portuguese)), std::string::npos);
  EXPECT_EQ(portugueseText.find(title(english)), std::string::npos);
  for (const std::string& heading : headings(portuguese)) {
    EXPECT_EQ(englishText.find(heading), std::string::npos) << heading;
  }
  for (const std::string& heading : headings(english)) {
    EXPECT_EQ(portugueseText.find(heading), std::string::npos) << heading;
  }
}

INSTANTIATE_TEST_SUITE_P(Docs, UserGuide, ::testing::ValuesIn(kGuides),
                         [](const ::testing::TestParamInfo<Guide>& guide) {
                           // Names each instance by the source's first two letters, en or pt.
                           return std::string(guide.param.source).substr(0, 2);
                         });

}  // namespace
