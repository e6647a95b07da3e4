// The PDF report: the width estimate and wrapping, the layout's pages, the serializer's bytes, and
// whole reports read back by qpdf, pdftotext and pdftoppm.
#include "export/pdf.h"

#include "project/examples.h"
#include "tests/support/folder_test.h"
#include "tests/support/pdf_readers.h"
#include "workspace/cam_model.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace lobewright {
namespace {

// Builds report data for a numbered example the way the window would, using the solved cycle's
// plot for the cam model. It dereferences both the cycle and the model's profile, so it only suits
// examples that solve and yield a profile. Unlike `requested` in the report tests, it passes no
// moment to `buildReportData`.
ReportData exampleReport(int number, Language language) {
  const Project project = exampleProject(number);
  std::optional<CycleResult> cycle =
      solveWorkspaceCycle(project.points, project.selectedCurves, project.settings.resultResolution,
                          false, project.curveMatchMode, project.customCurves);
  CamModel model(project.settings, language);
  model.load(project.cam, project.settings, cycle->plot);
  return buildReportData(language, "example " + std::to_string(number), project, &*cycle,
                         &*model.profile(), model.angularVelocity());
}

// Collects pointers to the text operations in drawing order. Callers index the result
// positionally, so the order matters. The pointers stay valid only while `page` lives.
std::vector<const PdfText*> texts(const PdfPage& page) {
  std::vector<const PdfText*> out;
  for (const PdfOperation& operation : page)
    if (const auto* text = std::get_if<PdfText>(&operation)) out.push_back(text);
  return out;
}

// The cases fix the estimate per character class at size 10. An ordinary letter is 5 (0.5 em) and
// a blank 2.8. Each of the nine narrow marks is 2.5, since 22.5 / 9 = 2.5, and each of the seven
// wide ones is 8.2, since 57.4 / 7 = 8.2. Bold scales the width by 1.08, so "ab" goes from 10 to
// 10.8.
TEST(PdfText, WidthEstimateUsesTheCharacterClasses) {
  EXPECT_DOUBLE_EQ(pdfTextWidth("ab", 10, false), 10.0);
  EXPECT_DOUBLE_EQ(pdfTextWidth("a b", 10, false), 12.8);
  EXPECT_DOUBLE_EQ(pdfTextWidth("il.,:;|'!", 10, false), 22.5);
  EXPECT_DOUBLE_EQ(pdfTextWidth("mwMW@#%", 10, false), 57.4);
  // "Ç" and "°" are two UTF-8 bytes each, but the estimate counts two characters, not four bytes.
  EXPECT_DOUBLE_EQ(pdfTextWidth("Ç°", 10, false), 11.6);  // one estimate per character
  EXPECT_DOUBLE_EQ(pdfTextWidth("ab", 10, true), 10.8);
}

// Runs of blanks and tabs collapse to one blank between words: "aa aa" is 22.8 wide and fits in
// 27, while adding " aa" makes it 35.6, so the third word wraps. A word that opens the text and is
// too wide is cut at the width, as in "aaa" = 15. A too-wide word that follows another moves whole
// to a new line. A line always keeps at least one character, even when the width is 1.
TEST(PdfText, WrapsAtWordsAndCutsWordsTooWideForALine) {
  struct Case {
    std::string text;
    double width;  // at size 10: "a" is 5 wide, a blank 2.8
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"aa aa", 100, {"aa aa"}},
      {"aa  aa\taa", 27, {"aa aa", "aa"}},
      {"aaaaaaa", 15, {"aaa", "aaa", "a"}},
      {"aa aaaaaaa", 15, {"aa", "aaaaaaa"}},  // moved whole, even though too wide
      {"aaaaaaa aa", 15, {"aaa", "aaa", "a", "aa"}},
      {"a", 1, {"a"}},
      {"   ", 1, {"   "}},
      {"ÇÇÇ", 12, {"ÇÇ", "Ç"}},  // cut between characters, never inside one
  };
  for (const Case& c : cases) EXPECT_EQ(wrapPdfText(c.text, c.width, 10, false), c.lines) << c.text;
}

TEST(PdfText, IsWrittenInWinAnsiAndStaysAscii) {
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Ângulo (a)", "(\\302ngulo \\(a\\))"},
      {"90°", "(90\\260)"},
      {"a\\b", "(a\\\\b)"},
      {"€ “x” – ’", "(\\200 \\223x\\224 \\226 \\222)"},
      {"−1", "(?1)"},            // minus sign U+2212
      {"αβ", "(?\?)"},           // Greek
      {"cam 🚀", "(cam ?)"},      // an emoji is one character
      {"a\xff\xc3z", "(a??z)"},  // bytes that are not UTF-8
      {"tab\tnew\nline", "(tab\\011new\\012line)"},
  };
  for (const auto& [text, literal] : cases) EXPECT_EQ(pdfStringLiteral(text), literal) << text;
}

// At 8 columns the cells keep 8-point text; a ninth column switches them to 7. Counting exactly 2
// × columns texts also shows that no "H" or "1" cell was wrapped or split.
TEST(PdfLayout, TablesUseSevenPointTextAboveEightColumns) {
  for (const std::size_t columns : {8u, 9u}) {
    ReportTable table{std::nullopt,
                      std::vector<std::string>(columns, "H"),
                      {std::vector<std::string>(columns, "1")}};
    const auto pages = layoutReport("T", "p", {ReportSection{"S", {}, {table}, {}}});
    const auto all = texts(pages.at(0));
    std::size_t cells = 0;
    for (const PdfText* text : all) {
      if (text->text != "H" && text->text != "1") continue;
      EXPECT_EQ(text->size, columns > 8 ? 7 : 8);
      ++cells;
    }
    EXPECT_EQ(cells, 2 * columns);
  }
}

// The warnings table: a long warning wraps in its own column while the short column keeps its
// heading on one line (it was cut into "Ite" and "m"), and the table stays within the page.
TEST(PdfLayout, ALongColumnWrapsWhileAShortOneKeepsItsHeadingWhole) {
  // Forty repetitions make a warning far longer than any column, so it must wrap into many lines.
  std::string warning;
  for (int i = 0; i < 40; ++i) warning += "the base radius is below the recommended minimum ";
  ReportTable table{"Warnings", {"Item", "Warning"}, {{"1", warning}, {"12", "short"}}};
  const auto pages = layoutReport("T", "p", {ReportSection{"S", {}, {table}, {}}});
  std::size_t headings = 0, warningLines = 0;
  // This is the rightmost edge of any cell rectangle. It must not pass the content area's right
  // edge; the 1e-9 absorbs floating-point error in the column sums.
  double right = 0;
  for (const PdfOperation& operation : pages.at(0)) {
    if (const auto* rect = std::get_if<PdfRect>(&operation))
      right = std::max(right, rect->x + rect->w);
  }
  for (const PdfText* text : texts(pages.at(0))) {
    EXPECT_NE(text->text, "Ite");
    if (text->text == "Item") ++headings;
    if (text->text.find("radius") != std::string::npos) ++warningLines;
  }
  EXPECT_EQ(headings, 1u);
  EXPECT_GT(warningLines, 5u);
  EXPECT_LE(right, kPdfMargin + kPdfContentWidth + 1e-9);
}

// With 120 rows the table cannot fit on one page. Every rectangle and baseline on every page must
// stay above `kPdfBottom`.
TEST(PdfLayout, ALongTableContinuesOnANewPageUnderItsHeaderRow) {
  ReportTable table{"Rows", {"#", "Value"}, {}};
  for (int i = 1; i <= 120; ++i) table.rows.push_back({std::to_string(i), "value"});
  const auto pages = layoutReport("Title", "project", {ReportSection{"Section", {}, {table}, {}}});
  ASSERT_GE(pages.size(), 2u);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const PdfOperation& operation : pages[p]) {
      if (const auto* rect = std::get_if<PdfRect>(&operation)) {
        EXPECT_GE(rect->y, kPdfBottom);
      }
      if (const auto* text = std::get_if<PdfText>(&operation)) {
        EXPECT_GT(text->y, kPdfBottom);
      }
    }
  }
  // The second page opens with the header row: filled cells with bold "#" and "Value".
  const PdfPage& second = pages[1];
  // The first operation on the continuation page is the repeated header row's filled cell, whose
  // top sits exactly at `kPdfTop`.
  const auto* firstCell = std::get_if<PdfRect>(&second.at(0));
  ASSERT_NE(firstCell, nullptr);
  EXPECT_TRUE(firstCell->fill);
  EXPECT_DOUBLE_EQ(firstCell->y + firstCell->h, kPdfTop);
  const auto secondTexts = texts(second);
  EXPECT_EQ(secondTexts.at(0)->text, "#");
  EXPECT_TRUE(secondTexts.at(0)->bold);
  EXPECT_EQ(secondTexts.at(1)->text, "Value");
  // Every body row appears once, in order, across the pages.
  std::vector<std::string> numbers;
  // Header cells and titles are bold, so skipping bold texts, the "value" column and the project
  // name leaves only the row numbers. Exactly 120 of them, in order, shows that no row is lost or
  // repeated at the page break.
  for (const PdfPage& page : pages)
    for (const PdfText* text : texts(page))
      if (!text->bold && text->text != "value" && text->text != "project")
        numbers.push_back(text->text);
  ASSERT_EQ(numbers.size(), 120u);
  for (int i = 0; i < 120; ++i) EXPECT_EQ(numbers[i], std::to_string(i + 1));
}

TEST(PdfLayout, ATableTitleMovesToTheNextPageWithItsHeaderRow) {
  // Rows fill the first page until the table's title would still fit below the last one and
  // its header row would not: the last baseline between 70 and 84 leaves 59 to 73 for the
  // title (13 + 3 high) and the header row (21 high) above the bottom limit of 36.
  ReportSection section{"S", {}, {}, {}};
  // Lays out the section again on each call and returns the page count and the lowest baseline on
  // the last page. `lowest` starts at `kPdfTop`, so a page without text reports the top.
  const auto lastBaseline = [&] {
    const auto pages = layoutReport("T", "p", {section});
    double lowest = kPdfTop;
    for (const PdfText* text : texts(pages.back())) lowest = std::min(lowest, text->y);
    return std::pair{pages.size(), lowest};
  };
  // Adds one row at a time until the lowest baseline falls below 84 while the layout still has one
  // page. The assert that follows proves the growth did not spill onto a second page first.
  while (lastBaseline().first == 1 && lastBaseline().second >= 84)
    section.rows.push_back({"label", "value"});
  ASSERT_EQ(lastBaseline().first, 1u);
  section.tables.push_back({"Titled", {"A", "B"}, {{"1", "2"}}});
  const auto pages = layoutReport("T", "p", {section});
  ASSERT_EQ(pages.size(), 2u);
  const auto second = texts(pages[1]);
  ASSERT_GE(second.size(), 3u);
  EXPECT_EQ(second[0]->text, "Titled");
  // The title moved to the new page and sits at the top of it: its baseline is 9 below `kPdfTop`.
  EXPECT_EQ(second[0]->y, kPdfTop - 9);
  EXPECT_EQ(second[1]->text, "A");
  for (const PdfText* text : texts(pages[0])) EXPECT_NE(text->text, "Titled");
}

// A 200-character title stays one text even though it is far wider than the page. A value holding
// a 40-letter word plus more words wraps inside the value column.
TEST(PdfLayout, SectionTitlesStayOnOneLineAndRowsWrap) {
  const std::string longTitle(200, 'W');
  const std::string longValue = "word " + std::string(40, 'x') + " and more words to wrap here";
  const auto pages =
      layoutReport("T", "", {ReportSection{longTitle, {{"Label", longValue}}, {}, {}}});
  const auto all = texts(pages.at(0));
  EXPECT_EQ(all.at(1)->text, "-");  // a project without a name
  std::size_t titles = 0, valueLines = 0;
  for (const PdfText* text : all) {
    if (text->text == longTitle) ++titles;
    // Texts more than 100 right of the margin at size 9 are taken as the value column's lines.
    if (text->x > kPdfMargin + 100 && text->size == 9) ++valueLines;
  }
  EXPECT_EQ(titles, 1u);
  EXPECT_GT(valueLines, 1u);
}

// The byte offsets the cross-reference table gives, checked against where each object starts.
TEST(PdfDocument, CrossReferencesPointAtTheirObjects) {
  // The whole file must be 7-bit ASCII, so every non-ASCII character has to reach the file as an
  // escape.
  const std::string file = writeReportPdf(exampleReport(3, Language::en));
  for (const char c : file) ASSERT_TRUE(static_cast<unsigned char>(c) < 128);
  const std::size_t startxref = file.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  // "startxref\n" is 10 bytes long; `stoul` reads the offset digits and stops at the newline after
  // them.
  const std::size_t xref = std::stoul(file.substr(startxref + 10));
  ASSERT_EQ(file.compare(xref, 5, "xref\n"), 0);
  // Forty bytes are enough to hold "xref", the subsection line "0 N" and its newline.
  const std::string head = file.substr(xref, 40);
  std::smatch header;
  ASSERT_TRUE(std::regex_search(head, header, std::regex("xref\n0 (\\d+)\n")));
  const int entries = std::stoi(header[1]);
  // Each entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a space, the
  // type letter, a space and "\n". That fixed size lets object n's entry be found at first + 20·n.
  // Entry 0 is the free-list head.
  const std::size_t first = xref + header.length(0);
  EXPECT_EQ(file.compare(first, 20, "0000000000 65535 f \n"), 0);
  for (int object = 1; object < entries; ++object) {
    const std::string entry = file.substr(first + 20 * static_cast<std::size_t>(object), 20);
    ASSERT_EQ(entry.substr(10), " 00000 n \n");
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    // The offset must land on "N 0 obj\n"; " 0 obj\n" adds 7 bytes to the object number's digits.
    EXPECT_EQ(file.compare(offset, std::to_string(object).size() + 7,
                           std::to_string(object) + " 0 obj\n"),
              0)
        << object;
  }
  EXPECT_TRUE(file.ends_with("%%EOF\n"));
  // Each stream is as long as its /Length says.
  const std::regex stream("/Length (\\d+) >>\nstream\n");
  for (auto it = std::sregex_iterator(file.begin(), file.end(), stream);
       it != std::sregex_iterator(); ++it) {
    // Stream data starts right after "stream\n" and must be followed, exactly /Length bytes later,
    // by "\nendstream\n", which is 11 bytes.
    const std::size_t start = static_cast<std::size_t>(it->position(0) + it->length(0));
    EXPECT_EQ(file.compare(start + std::stoul((*it)[1]), 11, "\nendstream\n"), 0);
  }
}

// With one page the objects run from 1 to 6: catalog 1, page tree 2, the page as object 5 and its
// content stream as object 6. No object 7 exists, and the xref's count of 7 includes the free
// entry 0. The footer is grey 8-point text at (36, 24), and 595.28 × 841.89 is A4 in points.
TEST(PdfDocument, OnePageHasSixObjectsAndItsFooter) {
  const std::string file = pdfDocument(
      layoutReport("Lobewright project report", "disc", {ReportSection{"One", {}, {}, {}}}));
  EXPECT_TRUE(file.starts_with("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"));
  EXPECT_NE(file.find("<< /Type /Pages /Kids [5 0 R] /Count 1 >>"), std::string::npos);
  EXPECT_NE(file.find("/MediaBox [0 0 595.28 841.89]"), std::string::npos);
  EXPECT_NE(file.find("6 0 obj\n<< /Length"), std::string::npos);
  EXPECT_EQ(file.find("7 0 obj"), std::string::npos);
  EXPECT_NE(file.find("xref\n0 7\n"), std::string::npos);
  EXPECT_NE(file.find("trailer\n<< /Size 7 /Root 1 0 R >>\n"), std::string::npos);
  EXPECT_NE(
      file.find("BT\n0.45 0.45 0.45 rg\n/F1 8 Tf\n1 0 0 1 36 24 Tm\n(Lobewright - 1/1) Tj\nET"),
      std::string::npos);
  // The title's rule, with numbers in their short form.
  EXPECT_NE(file.find("q\n0.18 0.18 0.18 RG\n1.4 w\n36 "), std::string::npos);
  // The 18-point bold title's baseline is 60 below the page top: 841.89 − 60 = 781.89.
  EXPECT_NE(file.find("BT\n0 0 0 rg\n/F2 18 Tf\n1 0 0 1 36 781.89 Tm\n"), std::string::npos);
}

// The fixture supplies the `write` and `path` helpers the reader tests use for their files.
class PdfReaders : public test::FolderTest {};

TEST_F(PdfReaders, ReadTheReportInBothLanguages) {
  struct Case {
    Language language;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {Language::en,
       {"Lobewright project report", "example 3", "Report identification", "Project summary",
        "Project settings", "Cam and follower data", "Segments and critical points",
        "Custom curves", "Results summary", "Kinematic extrema - follower", "Pitch radius",
        "100 mm", "Automatic closure", "Not required", "Lobewright - 1/"}},
      {Language::pt,
       {"Relatório do projeto Lobewright", "Identificação do relatório", "Resumo do projeto",
        "Configurações do projeto", "Dados do came e do seguidor", "Segmentos e pontos críticos",
        "Curvas personalizadas", "Resumo dos resultados", "Raio primitivo", "Ângulo de pressão",
        "Não necessário", "Extremos cinemáticos - came"}},
  };
  for (const Case& c : cases) {
    const std::string name = std::string(languageCode(c.language)) + ".pdf";
    // The file must pass qpdf's check and pdftotext must find each expected phrase. Only the
    // footer prefix "Lobewright - 1/" is checked, so the total page count is left free.
    write(name, writeReportPdf(exampleReport(3, c.language)));
    EXPECT_TRUE(test::qpdfAccepts(path(name)));
    const std::optional<std::string> text = test::pdfText(path(name));
    ASSERT_TRUE(text);
    for (const std::string& expected : c.expected)
      EXPECT_NE(text->find(expected), std::string::npos) << expected << " in\n" << *text;
    // The rendered first page is written as "page.png"; more than 1000 bytes is taken as a page
    // that actually drew something.
    EXPECT_TRUE(test::renderPdfPage(path(name), 1, path("page")));
    EXPECT_TRUE(std::filesystem::file_size(path("page.png")) > 1000);
  }
}

// The Greek label and the emoji in both the labels and the project name have no glyph in the
// fonts. Each character turns into a single "?", and the custom curves are numbered in their
// listed order.
TEST_F(PdfReaders, CharactersOutsideTheFontsPrintAsQuestionMarks) {
  ReportData data = exampleReport(1, Language::en);
  data.projectName = "cam 🚀";
  CustomCurveDefinition greek{"custom-g",
                              CurveFamily::generalPolynomial,
                              PolynomialMode::automatic,
                              std::string("Κίνηση α"),
                              {{"c1", 0, Derivative::s, 0.0}, {"c2", 1, Derivative::s, 0.0}},
                              {},
                              {},
                              {},
                              {}};
  CustomCurveDefinition emoji = greek;
  emoji.id = "custom-e";
  emoji.label = "lift 🚀 (fast)";
  data.project.customCurves = {greek, emoji};
  write("symbols.pdf", writeReportPdf(data));
  EXPECT_TRUE(test::qpdfAccepts(path("symbols.pdf")));
  const std::optional<std::string> text = test::pdfText(path("symbols.pdf"));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("1. ?????\? ?"), std::string::npos) << *text;
  EXPECT_NE(text->find("2. lift ? (fast)"), std::string::npos) << *text;
  EXPECT_NE(text->find("cam ?"), std::string::npos) << *text;
  EXPECT_TRUE(test::renderPdfPage(path("symbols.pdf"), 1, path("symbols")));
}

}  // namespace
}  // namespace lobewright
