// lobewright-guide-writer run on a small guide of its own: the PDF it writes is read back with
// pdftotext, pdfinfo and qpdf, and a run that cannot finish leaves the previous PDF as it was.
#include "tests/support/folder_test.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>

#include <string>

namespace lobewright::test {
namespace {

// A 64 × 40 PNG of one colour.
const char kPicture[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x40\x00\x00\x00"
    "\x28\x08\x02\x00\x00\x00\xc1\xac\x6b\xbe\x00\x00\x00\x3d\x49\x44\x41\x54\x78\xda\xed\xcf\x41"
    "\x09\x00\x00\x08\x04\xb0\x0b\x63\x2f\x9b\x99\xd5\x0c\x3e\x85\xc1\x0a\x2c\xd5\xf3\x5a\x04\x04"
    "\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04\x04"
    "\x04\x04\x04\x04\x2e\x16\x1b\xbb\x4a\xa6\x5c\xb7\xcb\x61\x00\x00\x00\x00\x49\x45\x4e\x44\xae"
    "\x42\x60\x82";

// The meta entries give the subtitle, the contents heading, the version line and the page label.
// The writer fills in {version}, {page} and {pages}, which the first test looks for as "Release
// <version>" and "Sheet N / N".
const std::string kFrame =
    "<html><head><title>Fixture Guide</title>"
    "<meta name=\"lobewright-subtitle\" content=\"A guide to test the writer\">"
    "<meta name=\"lobewright-contents\" content=\"Table of contents\">"
    "<meta name=\"lobewright-version\" content=\"Release {version}\">"
    "<meta name=\"lobewright-page\" content=\"Sheet {page} / {pages}\">"
    "</head><body>";

// Three chapters of numbered paragraphs, long enough to run over several pages, with a picture in
// the second chapter.
std::string longGuide(const std::string& picture) {
  std::string html = kFrame;
  int paragraph = 0;
  // Chapters 2 and 3 start on a new page. Each chapter has two sections of twelve paragraphs, so
  // the markers run from 1 to 3 × 2 × 12 = 72.
  for (int chapter = 1; chapter <= 3; ++chapter) {
    html += "<h1" + std::string(chapter > 1 ? " style=\"page-break-before: always\"" : "") +
            ">Chapter " + std::to_string(chapter) + "</h1>";
    for (int section = 1; section <= 2; ++section) {
      html += "<h2>Section " + std::to_string(chapter) + "." + std::to_string(section) + "</h2>";
      // Only section 2.1 carries the picture, so a missing picture file fails the run partway
      // through the guide.
      if (chapter == 2 && section == 1) {
        html += "<p align=\"center\"><img src=\"" + picture + "\"></p>";
      }
      for (int i = 0; i < 12; ++i) {
        ++paragraph;
        // The trailing "end." keeps a search for Marker1 from matching inside Marker12, and having
        // no space inside the marker keeps it one word in the extracted text.
        html += "<p>Marker" + std::to_string(paragraph) +
                "end. This paragraph fills the page with ordinary words so that the layout has "
                "to break the chapter across pages, where lines are easily lost.</p>";
      }
    }
  }
  return html + "</body></html>";
}

class GuideWriter : public FolderTest {
 protected:
  // Passes the source, the test folder and the output path as the writer's three arguments, each
  // quoted for the shell.
  ProgramRun write(const std::string& source, const std::string& output) {
    return runProgram(
        LOBEWRIGHT_GUIDE_WRITER,
        shellQuoted(path(source)) + " " + shellQuoted(folder) + " " + shellQuoted(path(output)));
  }
};

TEST_F(GuideWriter, WritesEveryParagraphTitleAndPageNumber) {
  // sizeof counts the terminating zero that the string literal adds, so one byte is taken off to
  // leave only the picture's bytes.
  FolderTest::write("picture.png", std::string(kPicture, sizeof kPicture - 1));
  FolderTest::write("guide.html", longGuide("picture.png"));
  const ProgramRun run = write("guide.html", "guide.pdf");
  ASSERT_EQ(run.status, 0) << run.output;

  const ProgramRun info = runProgram(LOBEWRIGHT_PDFINFO, shellQuoted(path("guide.pdf")));
  EXPECT_NE(info.output.find("(A4)"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Fixture Guide"), std::string::npos) << info.output;
  const ProgramRun text =
      runProgram(LOBEWRIGHT_PDFTOTEXT, "-enc UTF-8 " + shellQuoted(path("guide.pdf")) + " -");
  ASSERT_EQ(text.status, 0) << text.output;
  const std::string body = collapsedSpaces(text.output);
  for (int paragraph = 1; paragraph <= 72; ++paragraph) {
    EXPECT_NE(body.find("Marker" + std::to_string(paragraph) + "end."), std::string::npos)
        << "paragraph " << paragraph << " is missing";
  }
  EXPECT_NE(body.find("Release " LOBEWRIGHT_VERSION), std::string::npos);
  EXPECT_NE(body.find("Table of contents"), std::string::npos);
  // Each title is listed in the contents and printed in the body.
  for (const char* title : {"Chapter 1", "Chapter 3", "Section 2.1", "Section 3.2"}) {
    // Each title must be found at least twice, once in the contents and once in the body. The
    // trailing space requires the title to end where it is matched.
    const std::string needle = std::string(title) + " ";
    const std::size_t first = body.find(needle);
    EXPECT_TRUE(first != std::string::npos && body.find(needle, first + 1) != std::string::npos)
        << title;
  }
  // Pages are numbered after the title page, up to the count the file has.
  const std::size_t at = info.output.find("Pages:");
  ASSERT_NE(at, std::string::npos);
  // pdfinfo prints "Pages:" followed by padding and the count. The offset 6 skips the label, and
  // stoi skips the leading spaces.
  const int pages = std::stoi(info.output.substr(at + 6));
  EXPECT_GE(pages, 5);
  const std::string last = "Sheet " + std::to_string(pages) + " / " + std::to_string(pages);
  EXPECT_NE(body.find(last), std::string::npos) << last;
  // The title page is page 1 and is unnumbered, so no "Sheet 1 /" label may appear anywhere.
  EXPECT_EQ(body.find("Sheet 1 /"), std::string::npos) << "the title page carries no number";
}

TEST_F(GuideWriter, AGivenSourceDateGivesTheSameBytesEveryTime) {
  FolderTest::write("picture.png", std::string(kPicture, sizeof kPicture - 1));
  FolderTest::write("guide.html", longGuide("picture.png"));
  for (const char* output : {"first.pdf", "second.pdf"}) {
    // The same fixed SOURCE_DATE_EPOCH is passed through env to both runs, so their PDFs must
    // match byte for byte.
    const ProgramRun run = runProgram(
        "/usr/bin/env", "SOURCE_DATE_EPOCH=1765000000 " + shellQuoted(LOBEWRIGHT_GUIDE_WRITER) +
                            " " + shellQuoted(path("guide.html")) + " " + shellQuoted(folder) +
                            " " + shellQuoted(path(output)));
    ASSERT_EQ(run.status, 0) << run.output;
  }
  EXPECT_TRUE(read("first.pdf") == read("second.pdf"));
  const ProgramRun info =
      runProgram(LOBEWRIGHT_PDFINFO, "-isodates " + shellQuoted(path("first.pdf")));
  // With -isodates, pdfinfo must show the moment that epoch value stands for. This shows the date
  // comes from the environment, not from the clock.
  EXPECT_NE(info.output.find("2025-12-06T05:46:40"), std::string::npos) << info.output;
  // qpdf --check exits with zero only when it finds no structural errors in the file.
  const ProgramRun check = runProgram(LOBEWRIGHT_QPDF, "--check " + shellQuoted(path("first.pdf")));
  EXPECT_EQ(check.status, 0) << check.output;
}

TEST_F(GuideWriter, AMissingPictureStopsTheRunAndKeepsTheOldGuide) {
  FolderTest::write("guide.html", longGuide("absent.png"));
  FolderTest::write("guide.pdf", "the previous guide");
  const ProgramRun run = write("guide.html", "guide.pdf");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("absent.png"), std::string::npos) << run.output;
  // The failed run must leave the old PDF untouched and must leave no guide.pdf.part behind.
  EXPECT_EQ(read("guide.pdf"), "the previous guide");
  EXPECT_FALSE(std::filesystem::exists(path("guide.pdf.part")));
}

TEST_F(GuideWriter, ASourceWithoutItsPageNumberTextIsRefused) {
  std::string html = longGuide("picture.png");
  const std::string meta = "<meta name=\"lobewright-page\" content=\"Sheet {page} / {pages}\">";
  // Only the page label's meta entry is cut out. The run must then fail, name lobewright-page in
  // its output, and create no guide.pdf at all.
  html.erase(html.find(meta), meta.size());
  FolderTest::write("picture.png", std::string(kPicture, sizeof kPicture - 1));
  FolderTest::write("guide.html", html);
  const ProgramRun run = write("guide.html", "guide.pdf");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("lobewright-page"), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(path("guide.pdf")));
}

}  // namespace
}  // namespace lobewright::test
