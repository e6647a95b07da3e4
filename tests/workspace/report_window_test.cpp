// The report the main window hands over, and the report window's load and export steps.
#include "workspace/report_window.h"

#include "i18n/number_text.h"
#include "project/examples.h"
#include "workspace/main_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lobewright {
namespace {

// Scans the section's rows in order and returns the first value whose label matches; a missing
// label yields "(none)" so the comparison fails with readable text instead of throwing.
std::string rowValue(const ReportSection& section, const std::string& label) {
  for (const ReportRow& row : section.rows)
    if (row.label == label) return row.value;
  return "(none)";
}

// Checks that the report data reflects the controller's current state. With nothing loaded there
// is no analysis, but the language and name still pass through. After the roller-radius edit, the
// project holds the typed text "20", the computed profile holds the number 20, and the sample
// count matches the displayed solution's θ samples.
TEST(ProjectReportData, IsWhatTheMainWindowHolds) {
  MainController fresh(Language::en);
  const ReportData empty = projectReportData(fresh, "Untitled");
  EXPECT_FALSE(empty.analysis);
  EXPECT_EQ(empty.lang, Language::en);
  EXPECT_EQ(empty.projectName, "Untitled");

  MainController controller(Language::pt);
  controller.loadProject(exampleProject(3));
  controller.editCam(CamField::rollerRadius, "20");
  const ReportData data = projectReportData(controller, "disc");
  EXPECT_EQ(data.lang, Language::pt);
  EXPECT_EQ(data.project.cam.rollerRadius, "20");  // the cam model's data, as edited
  ASSERT_TRUE(data.analysis);
  EXPECT_EQ(data.analysis->sampleCount, controller.displayedSolution()->theta.size());
  EXPECT_EQ(data.analysis->curveNames, exampleProject(3).selectedCurves);
  EXPECT_TRUE(data.analysis->isContinuous);
  ASSERT_TRUE(data.analysis->profile);
  EXPECT_EQ(data.analysis->profile->rollerRadius, 20);
  EXPECT_EQ(data.analysis->profile->minimumBaseRadius,
            controller.camModel().profile()->minimumBaseRadius);
  EXPECT_EQ(data.analysis->camMotion.displacement.maximum, 25);
}

// Removing the last point and its law leaves the cycle short of 360°. The second section's
// "Automatic closure" row then gives the angle where the closing dwell begins.
TEST(ProjectReportData, NamesTheClosingDwellOfAShortCycle) {
  Project project = exampleProject(1);
  project.points.pop_back();  // ends at 180°: a dwell closes the cycle
  project.selectedCurves.pop_back();
  MainController controller(Language::en);
  controller.loadProject(project);
  const ReportData data = projectReportData(controller, "short");
  ASSERT_TRUE(data.analysis);
  EXPECT_EQ(data.analysis->curveNames.size(), 3u);
  EXPECT_EQ(rowValue(reportSections(data).at(1), "Automatic closure"), "180° (DW)");
}

class ReportWindowTest : public ::testing::Test {
 protected:
  // Builds example 2 in the given language and serialises its report data to JSON, as the main
  // window hands it over. The colon in the name "a:b" shows up as "a_b" in the export file name
  // checked below.
  static std::string storedReport(Language language) {
    MainController controller(language);
    controller.loadProject(exampleProject(2));
    return reportDataJson(projectReportData(controller, "a:b"));
  }
};

// Asking for Portuguese does not override the stored English: the window shows the report in the
// language it was saved with.
TEST_F(ReportWindowTest, ShowsTheStoredReportInItsOwnLanguage) {
  ReportWindow window;
  window.load(storedReport(Language::en), Language::pt);
  ASSERT_TRUE(window.data());
  EXPECT_EQ(window.language(), Language::en);
  EXPECT_EQ(window.title(), "Lobewright project report");
  // The seven sections of text, then the charts.
  ASSERT_EQ(window.sections().size(), 8u);
  EXPECT_EQ(window.sections().front().title, "Report identification");
  EXPECT_EQ(window.sections().back().title, "Charts");
  EXPECT_EQ(window.sections().back().figures.size(), 3u);  // a flat follower: no pressure angle
  EXPECT_EQ(window.sections().back().figures, window.data()->figures);
  EXPECT_TRUE(window.exportEnabled());
  EXPECT_EQ(window.exportLabel(), "Export to PDF");

  // The window is reused from the valid load above, so each refused input (nothing, an empty
  // object, unparsable text) must also wipe the earlier report. The window then falls back to the
  // requested language, and export is disabled because there is no data.
  for (const std::optional<std::string>& refused :
       {std::optional<std::string>(), std::optional<std::string>("{}"),
        std::optional<std::string>("garbage")}) {
    window.load(refused, Language::pt);
    EXPECT_FALSE(window.data());
    EXPECT_TRUE(window.sections().empty());
    EXPECT_EQ(window.language(), Language::pt);
    EXPECT_FALSE(window.exportEnabled());
    EXPECT_FALSE(window.beginExport());
  }
}

TEST_F(ReportWindowTest, WarningsShowTheirLengthsInTheProjectsUnit) {
  // In inches, the main window's warnings (pitch radius below the recommended one, roller too
  // large for the pitch curve) reach the window with their lengths converted, not only their
  // unit word.
  Project project = exampleProject(3);
  // A roller primitive radius of 40 and a roller radius of 60 are what raise the two length
  // warnings and the undercut warning that this test reads.
  project.settings.measurementUnit = MeasurementUnit::in;
  project.cam.rollerPrimitiveRadius = "40";
  project.cam.rollerRadius = "60";
  for (const Language language : {Language::en, Language::pt}) {
    MainController controller(language);
    controller.loadProject(project);
    const Profile& profile = *controller.camModel().profile();
    const std::string unit = language == Language::en ? " in" : " pol";
    // The warnings write millimetres with 3 decimals; the report gives inches with 4.
    const auto inches = [&](double millimetres) {
      return formatLocaleNumber(std::round(millimetres * 1000) / 1000 / 25.4, language, 4, 4) +
             unit;
    };
    const std::vector<std::string> lengths{inches(*profile.minimumPrimitiveRadius),
                                           inches(*profile.minimumCurvatureRadius)};
    ReportWindow window;
    window.load(reportDataJson(projectReportData(controller, "disc")), language);
    ASSERT_EQ(window.sections().size(), 8u);
    // The fourth section holds the warnings table; column 1 of each row is the warning's text.
    const ReportTable& warnings = window.sections()[3].tables.at(0);
    // The lengths' warnings, then where the large roller undercuts (angles, no length).
    ASSERT_EQ(warnings.rows.size(), lengths.size() + 1);
    // The undercut row has no length to convert, so it must equal the profile's own warning text
    // word for word.
    EXPECT_EQ(warnings.rows.back()[1], profile.warnings.back().text(language));
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      EXPECT_NE(warnings.rows[i][1].find(lengths[i]), std::string::npos) << warnings.rows[i][1];
      EXPECT_EQ(warnings.rows[i][1].find(" mm"), std::string::npos) << warnings.rows[i][1];
    }
  }
}

// Each dialog answer runs on a freshly loaded window. beginExport builds the PDF bytes and file
// name up front and marks the window busy, so a second begin is refused. finishExport turns the
// answer into a status: saved gives exported, cancelled gives no status and empty text, and failed
// carries the dialog's error inside the message.
TEST_F(ReportWindowTest, ExportEndsWithTheDialogsAnswer) {
  struct Case {
    SaveDialogAnswer answer;
    ReportStatus status;
    std::string text;
  };
  const std::vector<Case> cases{
      {{SaveDialogAnswer::Kind::saved, "/tmp/a_b-report.pdf", {}},
       ReportStatus::exported,
       "PDF exported."},
      {{SaveDialogAnswer::Kind::cancelled, {}, {}}, ReportStatus::none, ""},
      {{SaveDialogAnswer::Kind::failed, {}, "/ro/a_b-report.pdf: Permission denied"},
       ReportStatus::failed,
       "Could not export the PDF (/ro/a_b-report.pdf: Permission denied)."},
  };
  for (const Case& c : cases) {
    ReportWindow window;
    window.load(storedReport(Language::en), Language::en);
    const std::optional<ReportPdf> pdf = window.beginExport();
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->fileName, "a_b-report.pdf");
    EXPECT_TRUE(pdf->bytes.starts_with("%PDF-1.4\n"));
    EXPECT_TRUE(window.busy());
    EXPECT_FALSE(window.exportEnabled());
    EXPECT_EQ(window.exportLabel(), "Exporting...");
    EXPECT_EQ(window.statusText(), "");
    EXPECT_FALSE(window.beginExport());  // one export at a time
    // Export becomes possible again after any of the three answers, including a failure.
    window.finishExport(c.answer);
    EXPECT_FALSE(window.busy());
    EXPECT_EQ(window.status(), c.status);
    EXPECT_EQ(window.statusText(), c.text);
    EXPECT_TRUE(window.exportEnabled());
    // A refresh clears the status line.
    window.load(storedReport(Language::en), Language::en);
    EXPECT_EQ(window.statusText(), "");
  }
}

}  // namespace
}  // namespace lobewright
