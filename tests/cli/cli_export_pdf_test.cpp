// lobewright-cli export pdf: the project report, read back by qpdf and pdftotext.
#include "tests/cli/cli_run.h"

#include "i18n/dictionary.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "project/project_file.h"
#include "tests/support/folder_test.h"
#include "tests/support/pdf_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace lobewright {
namespace {

using test::CliRun;
using test::run;

class CliExportPdf : public test::FolderTest {
 protected:
  // Writes the report and returns its text as pdftotext reads it.
  std::string exportedText(const std::vector<std::string>& projectArgs, const std::string& name,
                           const std::string& language) {
    std::vector<std::string> args{"export", "pdf", "-o", path(name), "--lang", language};
    args.insert(args.end(), projectArgs.begin(), projectArgs.end());
    const CliRun r = run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(r.err.empty());
    EXPECT_TRUE(test::qpdfAccepts(path(name)));
    return test::pdfText(path(name)).value_or("");
  }
};

TEST_F(CliExportPdf, WritesTheReportInEitherLanguage) {
  struct Case {
    std::string language;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases{
      {"en",
       {"Lobewright project report", "Untitled", "Results summary", "Kinematic extrema - cam",
        "MS - DW - C6 - DW - P45 - DW - P67 - DW", "Pitch radius", "100 mm"}},
      {"pt",
       {"Relatório do projeto Lobewright", "Sem título", "Resumo dos resultados",
        "Extremos cinemáticos - came", "Raio primitivo", "100 mm"}},
  };
  for (const Case& c : cases) {
    const std::string text = exportedText({"--example", "3"}, c.language + ".pdf", c.language);
    for (const std::string& expected : c.expected)
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  }
}

TEST_F(CliExportPdf, WarningsGiveTheirLengthsInTheProjectsUnit) {
  // A pitch radius below the recommended one and a roller too large for the pitch curve: both
  // warnings name a length, written in millimetres with 3 decimals. The report in inches gives
  // each of them divided by 25.4, with one decimal more.
  Project project = exampleProject(3);
  project.cam.rollerPrimitiveRadius = "40";
  project.cam.rollerRadius = "60";
  write("mm.lbwp", writeProjectFile(project));
  project.settings.measurementUnit = MeasurementUnit::in;
  write("in.lbwp", writeProjectFile(project));
  for (const Language language : {Language::pt, Language::en}) {
    const std::string code(languageCode(language));
    SCOPED_TRACE(code);
    const std::string millimetres = exportedText({path("mm.lbwp")}, "mm.pdf", code);
    const std::string inches = exportedText({path("in.lbwp")}, "in.pdf", code);
    // Only the warnings write lengths with three decimals.
    const std::regex warned(R"((\d+[.,]\d{3}) mm)");
    std::vector<std::string> figures;
    for (auto it = std::sregex_iterator(millimetres.begin(), millimetres.end(), warned);
         it != std::sregex_iterator(); ++it) {
      figures.push_back((*it)[1]);
    }
    ASSERT_EQ(figures.size(), 2u) << millimetres;
    const std::string unit = language == Language::pt ? " pol" : " in";
    for (const std::string& figure : figures) {
      const std::string converted =
          formatLocaleNumber(*readLocaleNumber(figure) / 25.4, language, 4, 4);
      EXPECT_NE(inches.find(converted + unit), std::string::npos) << converted << " in\n" << inches;
      EXPECT_EQ(inches.find(figure), std::string::npos) << figure << " in\n" << inches;
    }
    EXPECT_EQ(inches.find(" mm"), std::string::npos) << inches;
  }
}

TEST_F(CliExportPdf, AReportNeedsNoSolution) {
  // Named after the file; a design that is never calculated, or whose cam fails, still reports.
  write("disc.rev2.lbwp", writeProjectFile(defaultProject()));
  const std::string fresh = exportedText({path("disc.rev2.lbwp")}, "fresh.pdf", "en");
  EXPECT_NE(fresh.find("disc.rev2"), std::string::npos) << fresh;
  EXPECT_NE(fresh.find("The project does not have a calculated solution yet."), std::string::npos);
  EXPECT_NE(fresh.find("Unavailable"), std::string::npos);

  Project eccentric = exampleProject(1);
  eccentric.cam.rollerEccentricity = "100";  // beyond the 75 mm pitch radius: no profile
  write("eccentric.lbwp", writeProjectFile(eccentric));
  const std::string text = exportedText({path("eccentric.lbwp")}, "eccentric.pdf", "en");
  EXPECT_NE(text.find("Kinematic extrema - follower"), std::string::npos) << text;
  EXPECT_EQ(text.find("Calculated base radius"), std::string::npos) << text;
  EXPECT_NE(text.find("100 mm"), std::string::npos) << text;
}

TEST_F(CliExportPdf, HelpDocumentsTheCommand) {
  for (const std::string language : {"en", "pt"}) {
    const CliRun help = run({"export", "pdf", "--help", "--lang", language});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out,
              translate("cliHelpExportPdf", {}, language == "en" ? Language::en : Language::pt));
  }
  EXPECT_NE(run({"--help", "--lang", "en"}).out.find("(export pdf)"), std::string::npos);
  EXPECT_NE(run({"export", "--help", "--lang", "en"}).out.find("export pdf --help"),
            std::string::npos);
}

}  // namespace
}  // namespace lobewright
