// The project report's data and sections: the formatting rules in both languages, what each
// section holds for flat and roller cams, the file name, and the trip through the shared store.
#include "export/report.h"

#include "engine/catalogue.h"
#include "i18n/number_text.h"
#include "project/examples.h"
#include "workspace/cam_model.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

namespace lobewright {
namespace {

// Stands in for a figure the calculation could not produce; the report must print it as "-" and
// store it as JSON null.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A fixed generation moment, so every report built here carries the same timestamp and can be
// compared whole. It has no fraction of a second, which is why the stored form ends in ".000Z".
const auto kMoment = std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} +
                     std::chrono::hours{19} + std::chrono::minutes{3} + std::chrono::seconds{18};

// The report the main window requests for a project: solved and synthesised as it does.
ReportData requested(const Project& project, Language language, std::string name = "disc") {
  // If solving throws, `cycle` stays empty. The model then loads without a solution and the report
  // gets null cycle and profile pointers, like a project that cannot be solved.
  std::optional<CycleResult> cycle;
  try {
    cycle = solveWorkspaceCycle(project.points, project.selectedCurves,
                                project.settings.resultResolution, false, project.curveMatchMode,
                                project.customCurves);
  } catch (const std::exception&) {  // the window shows why and keeps no result
  }
  CamModel model(project.settings, language);
  model.load(project.cam, project.settings,
             cycle ? std::optional<Solution>(cycle->plot) : std::nullopt);
  // The report takes raw pointers, so an empty profile becomes nullptr rather than a dereference.
  const Profile* profile = model.profile() ? &*model.profile() : nullptr;
  return buildReportData(language, std::move(name), project, cycle ? &*cycle : nullptr, profile,
                         model.angularVelocity(), kMoment);
}

// Sections are numbered from 1 as the report prints them; `at` throws on a number past the end,
// which fails the test.
const ReportSection& section(const std::vector<ReportSection>& sections, std::size_t number) {
  return sections.at(number - 1);
}

// The value of the row labelled `label`; fails the test when there is none.
std::string value(const ReportSection& section, const std::string& label) {
  // The first row whose label matches wins. When none matches, `ADD_FAILURE` records a non-fatal
  // failure and the empty string lets the test go on.
  for (const ReportRow& row : section.rows)
    if (row.label == label) return row.value;
  ADD_FAILURE() << "no row " << label << " in " << section.title;
  return {};
}

bool hasRow(const ReportSection& section, const std::string& label) {
  for (const ReportRow& row : section.rows)
    if (row.label == label) return true;
  return false;
}

TEST(ReportNumbers, FollowTheLocaleWithGroupingAndAtMostTheDecimals) {
  struct Case {
    double value;
    int decimals;
    std::string pt, en;
  };
  const std::vector<Case> cases{
      {1234567.891, 2, "1.234.567,89", "1,234,567.89"},
      {-1234.5, 6, "-1.234,5", "-1,234.5"},
      {2.0, 2, "2", "2"},
      {0.125, 2, "0,13", "0.13"},
      {999.9999, 2, "1.000", "1,000"},
      {123, 0, "123", "123"},
      {5e-13, 6, "0", "0"},
      {-5e-13, 6, "0", "0"},
      {-0.001, 2, "0", "0"},
      {kNaN, 2, "-", "-"},
      {std::numeric_limits<double>::infinity(), 2, "-", "-"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reportNumber(c.value, Language::pt, c.decimals), c.pt) << c.value;
    EXPECT_EQ(reportNumber(c.value, Language::en, c.decimals), c.en) << c.value;
  }
}

TEST(ReportDates, ReadTheSnapshotMomentAsLocalTime) {
  // The local time of the test is UTC, so the printed moment is the stored one.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(reportDate("2026-12-15T19:03:18.250Z", Language::pt), "15/12/2026, 19:03:18");
  EXPECT_EQ(reportDate("2026-12-15T19:03:18.250Z", Language::en), "12/15/2026, 7:03:18 PM");
  EXPECT_EQ(reportDate("2026-01-02T00:05:09Z", Language::en), "1/2/2026, 12:05:09 AM");
  EXPECT_EQ(reportDate("yesterday", Language::en), "yesterday");
  EXPECT_EQ(reportDate("2026-13-15T19:03:18Z", Language::en), "2026-13-15T19:03:18Z");
  EXPECT_EQ(reportDate("", Language::pt), "-");
}

TEST(ReportFileNames, AreSafeNamesWithTheReportWord) {
  struct Case {
    std::string projectName;
    Language language;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"a:b/c", Language::en, "a_b_c-report.pdf"},
      {"", Language::en, "Untitled-report.pdf"},
      {"", Language::pt, "Sem titulo-relatorio.pdf"},
      {"  disc \t  rev 2  ", Language::pt, "disc rev 2-relatorio.pdf"},
      {"\\*?\"<>|", Language::en, "_______-report.pdf"},
      {" \t ", Language::en, "Untitled-report.pdf"},
  };
  for (const Case& c : cases) {
    ReportData data;
    data.lang = c.language;
    data.projectName = c.projectName;
    EXPECT_EQ(reportFileName(data), c.expected) << c.projectName;
  }
}

// With no cycle, no profile and zero angular velocity, every calculated figure is "-" or absent.
// The section count and titles still stay fixed at seven.
TEST(ReportSections, ANewProjectHasNoCalculatedFigures) {
  const ReportData data =
      buildReportData(Language::en, "", defaultProject(), nullptr, nullptr, 0, kMoment);
  const auto sections = reportSections(data);
  ASSERT_EQ(sections.size(), 7u);
  const std::vector<std::string> titles{"Report identification",
                                        "Project summary",
                                        "Project settings",
                                        "Cam and follower data",
                                        "Segments and critical points",
                                        "Custom curves",
                                        "Results summary"};
  for (std::size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(sections[i].title, titles[i]);
  EXPECT_EQ(value(section(sections, 1), "Project"), "-");
  EXPECT_EQ(value(section(sections, 1), "Application"), "Lobewright");
  EXPECT_EQ(value(section(sections, 2), "Calculated solution"), "Unavailable");
  EXPECT_EQ(value(section(sections, 2), "Calculated samples"), "-");
  EXPECT_EQ(value(section(sections, 2), "Automatic closure"), "360° (DW)");
  EXPECT_FALSE(hasRow(section(sections, 4), "Calculated base radius"));
  EXPECT_EQ(section(sections, 4).rows.size(), 3u);  // type, speed, entered base radius
  EXPECT_TRUE(section(sections, 4).tables.empty());
  EXPECT_EQ(
      section(sections, 7).rows,
      (std::vector<ReportRow>{{"Status", "The project does not have a calculated solution yet."}}));
  EXPECT_TRUE(section(sections, 7).tables.empty());
}

// With points at 0° and at `lastX`, the closure covers the remaining 360 − `lastX` degrees with a
// dwell: 300 leaves 60° and 359.5 leaves 0.5°, printed "0,5" in Portuguese. When the last point is
// already at 360, no closure is needed.
TEST(ReportSections, ClosureFollowsTheLastPoint) {
  struct Case {
    double lastX;
    Language language;
    std::string closure;
  };
  const std::vector<Case> cases{{300, Language::en, "60° (DW)"},
                                {360, Language::en, "Not required"},
                                {359.5, Language::pt, "0,5° (DW)"},
                                {360, Language::pt, "Não necessário"}};
  for (const Case& c : cases) {
    Project project = defaultProject();
    project.points = {Point{0, 0, {}, {}, {}}, Point{c.lastX, 0, {}, {}, {}}};
    project.selectedCurves = {"W"};
    const auto sections = reportSections(requested(project, c.language));
    const std::string label =
        c.language == Language::en ? "Automatic closure" : "Fechamento automático";
    EXPECT_EQ(value(section(sections, 2), label), c.closure) << c.lastX;
  }
}

TEST(ReportSections, LengthsPrintInTheDisplayUnitWithAtMostItsDecimals) {
  Project project = defaultProject();
  project.settings.measurementUnit = MeasurementUnit::in;
  project.settings.displayDecimalPlaces = 2;
  // The radius is entered with a decimal comma and read as 50.8 mm. In inches that is 50.8 / 25.4
  // = 2, shown as "2 in" or "2 pol" because trailing zeros are dropped even at 2 decimals.
  project.cam.flatRadius = "50,8";
  for (const auto& [language, label, expected] :
       {std::tuple{Language::en, "Entered base radius", "2 in"},
        std::tuple{Language::pt, "Raio de base informado", "2 pol"}}) {
    ReportData data = requested(project, language);
    EXPECT_EQ(value(section(reportSections(data), 4), label), expected);
  }
  // A radius that does not parse prints as "-" rather than failing the report.
  project.cam.flatRadius = "abc";
  EXPECT_EQ(
      value(section(reportSections(requested(project, Language::en)), 4), "Entered base radius"),
      "-");
}

// A flat follower's roller figures print "-" and its pitch curve has 0 points, while its 361
// contour points come from one per degree. A roller shows the mirror image: the flat follower's
// lengths are "-" and its pitch curve has 361 points.
TEST(ReportSections, EachFollowerPrintsOnlyItsOwnFigures) {
  // Example 2 has a flat follower, example 3 a roller.
  const auto flat = reportSections(requested(exampleProject(2), Language::en));
  const ReportSection& flatCam = section(flat, 4);
  for (const char* label :
       {"Minimum pitch radius", "Maximum pressure angle", "Minimum curvature radius"}) {
    EXPECT_EQ(value(flatCam, label), "-") << label;
  }
  EXPECT_EQ(value(flatCam, "Pitch-curve points"), "0");
  EXPECT_EQ(value(flatCam, "Contour points"), "361");
  EXPECT_NE(value(flatCam, "Total follower length"), "-");
  EXPECT_TRUE(value(flatCam, "Total follower length").ends_with(" mm"));

  const ReportData rollerData = requested(exampleProject(3), Language::en);
  const auto roller = reportSections(rollerData);
  const ReportSection& rollerCam = section(roller, 4);
  for (const char* label : {"Total follower length", "+Y side length", "-Y side length"}) {
    EXPECT_EQ(value(rollerCam, label), "-") << label;
  }
  EXPECT_EQ(value(rollerCam, "Pitch-curve points"), "361");
  const ReportProfile& p = *rollerData.analysis->profile;
  // With no decimals given, `reportNumber`'s default precision is used, and the degree sign
  // follows with no space.
  EXPECT_EQ(value(rollerCam, "Maximum pressure angle"),
            reportNumber(*p.maximumPressureAngle, Language::en) + "°");
  EXPECT_EQ(value(rollerCam, "Pitch radius"), "100 mm");
  EXPECT_EQ(value(section(roller, 2), "Calculated samples"), "361");
  EXPECT_EQ(value(section(roller, 7), "Solution profile"),
            "MS - DW - C6 - DW - P45 - DW - P67 - DW");
  EXPECT_EQ(value(section(roller, 7), "Continuity"), "Yes");
}

TEST(ReportSections, ARollerWithoutConvexSamplesHasNoCurvatureRadius) {
  ReportData data = requested(exampleProject(3), Language::en);
  // Setting the field to NaN mimics a roller whose profile has no convex samples.
  data.analysis->profile->minimumCurvatureRadius = kNaN;
  EXPECT_EQ(value(section(reportSections(data), 4), "Minimum curvature radius"), "-");
  // Stored as null, read back as no value: the same text.
  const std::optional<ReportData> stored = readReportData(reportDataJson(data));
  ASSERT_TRUE(stored);
  EXPECT_NE(reportDataJson(data).find("\"minimumCurvatureRadius\":null"), std::string::npos);
  EXPECT_EQ(value(section(reportSections(*stored), 4), "Minimum curvature radius"), "-");
}

// The inch display and 4 decimals apply to the kinematic tables. The cam table rows run E, V, A,
// then jerk, whose letter is "P" in Portuguese, with lengths divided by 25.4 and the unit "pol"
// joined to the angle or time unit.
TEST(ReportSections, KinematicExtremaAreTheSolutionsInTheDisplayUnit) {
  Project project = exampleProject(3);
  project.settings.measurementUnit = MeasurementUnit::in;
  project.settings.displayDecimalPlaces = 4;
  const ReportData data = requested(project, Language::pt);
  const auto sections = reportSections(data);
  const ReportTable& cam = section(sections, 7).tables.at(0);
  const ReportTable& follower = section(sections, 7).tables.at(1);
  EXPECT_EQ(cam.title, "Extremos cinemáticos - came");
  EXPECT_EQ(cam.headers, (std::vector<std::string>{"Grandeza", "Mínimo", "Máximo",
                                                   "Máximo absoluto", "Unidade"}));
  // The solution's own extremes, measured here from its samples: 25 mm of lift is 0,9843 in.
  std::optional<CycleResult> cycle = solveWorkspaceCycle(project.points, project.selectedCurves, 1,
                                                         false, project.curveMatchMode, {});
  double largestV = 0;
  for (const double v : cycle->plot.V) largestV = std::max(largestV, std::fabs(v));
  EXPECT_EQ(cam.rows.at(0), (std::vector<std::string>{"E", "0", "0,9843", "0,9843", "pol"}));
  EXPECT_EQ(cam.rows.at(1).at(3), reportNumber(largestV / 25.4, Language::pt, 4));
  EXPECT_EQ(cam.rows.at(1).at(4), "pol/rad");
  EXPECT_EQ(cam.rows.at(3).at(0), "P");
  EXPECT_EQ(cam.rows.at(3).at(4), "pol/rad³");
  EXPECT_EQ(follower.rows.at(2).at(4), "pol/s²");
  // 10 rpm: follower velocity is the cam's times ω.
  const double omega = 10 * 2 * M_PI / 60;
  EXPECT_EQ(follower.rows.at(1).at(3), reportNumber(largestV * omega / 25.4, Language::pt, 4));
}

TEST(ReportStatistics, SkipNonFiniteSamples) {
  // The displacement series 1, NaN, −2, 3 keeps only its finite samples, giving −2, 3 and 3 as its
  // extents. The acceleration and jerk extents must come out as zeros.
  Solution solution{{0, 1, 2, 3}, {1, kNaN, -2, 3}, {0, 0, 0, 0}, {kNaN, kNaN, kNaN, kNaN}, {}};
  const MotionStatistics motion = motionStatistics(solution);
  EXPECT_EQ(motion.displacement.minimum, -2);
  EXPECT_EQ(motion.displacement.maximum, 3);
  EXPECT_EQ(motion.displacement.maximumAbsolute, 3);
  for (const MotionExtent& none : {motion.acceleration, motion.jerk}) {
    EXPECT_EQ(none.minimum, 0);
    EXPECT_EQ(none.maximum, 0);
    EXPECT_EQ(none.maximumAbsolute, 0);
  }
}

// The second point, at 90° with 10 of lift, sets a velocity of 1.5 and an explicitly null next
// condition; the points table shows these as "1.5" and "Automatic/continuity". The first curve's
// label has surrounding blanks and one condition has no value. The B-spline has no label, so its
// title falls back to the family name.
Project customCurveProject() {
  Project project = defaultProject();
  project.points = {Point{0, 0, {}, {}, {}},
                    Point{90, 10, Nullable<double>(1.5), Nullable<double>(), {}},
                    Point{360, 0, {}, {}, {}}};
  project.selectedCurves = {"custom-a", "custom-b"};
  CustomCurveDefinition polynomial{"custom-a",
                                   CurveFamily::generalPolynomial,
                                   PolynomialMode::conditionDriven,
                                   std::string("  Rise  "),
                                   {{"c1", 0, Derivative::s, 0.0},
                                    {"c2", 0.5, Derivative::v, std::nullopt},
                                    {"c3", 1, Derivative::a, 2.0},
                                    {"c4", 1, Derivative::j, 0.0}},
                                   5,
                                   {},
                                   {},
                                   {}};
  CustomCurveDefinition bSpline{"custom-b",
                                CurveFamily::bSpline,
                                {},
                                {},
                                {{"d1", 0, Derivative::s, 10.0}, {"d2", 1, Derivative::s, 0.0}},
                                4,
                                7,
                                KnotMode::manual,
                                std::vector<double>{0.25, 0.75}};
  project.customCurves = {polynomial, bSpline};
  return project;
}

TEST(ReportSections, CustomCurvesListTheirConditions) {
  const Project project = customCurveProject();
  // The Portuguese report lists the curves as numbered subsections in the order of `customCurves`.
  // Condition positions print as percentages, a condition without a value prints as
  // automatic/continuity, and jerk uses the letter "P".
  const auto pt = reportSections(requested(project, Language::pt));
  const ReportSection& curves = section(pt, 6);
  EXPECT_EQ(value(curves, "Quantidade"), "2");
  ASSERT_EQ(curves.sections.size(), 2u);
  const ReportSection& polynomial = curves.sections[0];
  EXPECT_EQ(polynomial.title, "1. Rise");
  EXPECT_EQ(polynomial.rows,
            (std::vector<ReportRow>{{"ID", "custom-a"},
                                    {"Família", "Polinômio geral"},
                                    {"Modo do polinômio", "Definido pelas condições"},
                                    {"Grau", "5"}}));
  const ReportTable& conditions = polynomial.tables.at(0);
  EXPECT_EQ(conditions.headers, (std::vector<std::string>{"#", "Posição", "Grandeza", "Valor"}));
  EXPECT_EQ(conditions.rows,
            (std::vector<std::vector<std::string>>{{"1", "0%", "S", "0"},
                                                   {"2", "50%", "V", "Automático/continuidade"},
                                                   {"3", "100%", "A", "2"},
                                                   {"4", "100%", "P", "0"}}));
  const ReportSection& bSpline = curves.sections[1];
  EXPECT_EQ(bSpline.title, "2. B-Spline");
  EXPECT_EQ(value(bSpline, "Pontos de controle"), "7");
  EXPECT_EQ(value(bSpline, "Distribuição de nós"), "Manual");
  EXPECT_EQ(value(bSpline, "Nós internos"), "0,25, 0,75");

  const auto en = reportSections(requested(project, Language::en));
  // The same condition reads "J" in English, so the derivative letters follow the report's
  // language.
  EXPECT_EQ(section(en, 6).sections[0].tables.at(0).rows.at(3).at(2), "J");
  // Segments name custom laws by family; points show their conditions.
  const ReportTable& segments = section(en, 5).tables.at(0);
  EXPECT_EQ(segments.headers,
            (std::vector<std::string>{"#", "Theta i", "Theta f", "Beta", "L i (mm)", "L f (mm)",
                                      "Delta L (mm)", "Curve"}));
  // Segment angles carry a degree sign, and custom laws show their family's short code ("PO" or
  // "BS") instead of the curve's id.
  EXPECT_EQ(segments.rows.at(0),
            (std::vector<std::string>{"1", "0°", "90°", "90°", "0", "10", "10", "PO"}));
  EXPECT_EQ(segments.rows.at(1).back(), "BS");
  const ReportTable& points = section(en, 5).tables.at(1);
  EXPECT_EQ(points.headers.back(), "Jerk (mm/rad³)");
  EXPECT_EQ(points.rows.at(1),
            (std::vector<std::string>{"2", "90°", "10", "1.5", "Automatic/continuity", "-"}));
}

TEST(ReportSections, SettingsAndWarningsReadInTheReportsWords) {
  Project project = exampleProject(1);
  // The unit is switched to inches, so no warning may keep a " mm" length. Disabled curves are
  // listed by their display names, joined with ", " in the order given.
  project.settings.measurementUnit = MeasurementUnit::in;
  project.settings.disabledCurveNames = {"C5", "W"};
  project.cam.rollerPrimitiveRadius = "20";  // below the recommended pitch radius: a warning
  const ReportData data = requested(project, Language::en);
  const auto sections = reportSections(data);
  const ReportSection& settings = section(sections, 3);
  EXPECT_EQ(value(settings, "Compatibility criterion"), "VA");
  EXPECT_EQ(value(settings, "Measurement unit"), "Inches (in)");
  EXPECT_EQ(value(settings, "Solution resolution"), "1 points/°");
  EXPECT_EQ(value(settings, "Disabled curves"),
            curveDisplayName("C5", Language::en) + ", " + curveDisplayName("W", Language::en));
  ASSERT_FALSE(data.analysis->profile->warnings.empty());
  const ReportTable& warnings = section(sections, 4).tables.at(0);
  EXPECT_EQ(warnings.title, "Calculation warnings");
  EXPECT_EQ(warnings.rows.size(), data.analysis->profile->warnings.size());
  for (const auto& row : warnings.rows) {
    EXPECT_EQ(row.at(1).find(" mm"), std::string::npos) << row.at(1);
  }
}

TEST(ReportSections, WarningsGiveTheirLengthsInTheReportsUnit) {
  // Each warning names a length, which the cam calculation writes in millimetres with 3
  // decimals: a roller with a pitch radius below the recommended one and a roller too large for
  // the pitch curve, and a flat follower with a base radius below the recommended one.
  Project roller = exampleProject(3);
  // Each change triggers a length warning: a pitch radius below the recommended value and a roller
  // too large for the pitch curve on the roller, and a base radius of 1 on the flat follower.
  roller.cam.rollerPrimitiveRadius = "40";
  roller.cam.rollerRadius = "60";
  Project flat = exampleProject(2);
  flat.cam.flatRadius = "1";
  struct Case {
    MeasurementUnit unit;
    Language language;
    std::string unitLabel;
  };
  const std::vector<Case> cases{{MeasurementUnit::in, Language::pt, "pol"},
                                {MeasurementUnit::in, Language::en, "in"},
                                {MeasurementUnit::mm, Language::pt, "mm"},
                                {MeasurementUnit::mm, Language::en, "mm"}};
  for (const Case& c : cases) {
    // The loop variable is a copy, so changing its unit never alters `roller` or `flat` for the
    // next case.
    for (Project project : {roller, flat}) {
      SCOPED_TRACE(c.unitLabel + (project.cam.follower == FollowerType::flat ? " flat" : ""));
      project.settings.measurementUnit = c.unit;
      const ReportData data = requested(project, c.language);
      const ReportProfile& profile = *data.analysis->profile;
      const std::vector<double> figures =
          project.cam.follower == FollowerType::flat
              ? std::vector<double>{profile.minimumBaseRadius}
              : std::vector<double>{*profile.minimumPrimitiveRadius,
                                    *profile.minimumCurvatureRadius};
      // Both designs also undercut: the last warning names the angles, not a length.
      ASSERT_EQ(profile.warnings.size(), figures.size() + 1);
      const auto sections = reportSections(data);
      const ReportTable& warnings = section(sections, 4).tables.at(0);
      ASSERT_EQ(warnings.rows.size(), figures.size() + 1);
      EXPECT_EQ(warnings.rows.back().at(1), profile.warnings.back());
      const double scale = c.unit == MeasurementUnit::in ? 1 / 25.4 : 1;
      for (std::size_t i = 0; i < figures.size(); ++i) {
        const std::string& text = warnings.rows[i].at(1);
        // The warning holds the figure with 3 decimals; inches take one more.
        const double written = std::round(figures[i] * 1000) / 1000;
        const int decimals = c.unit == MeasurementUnit::in ? 4 : 3;
        const std::string shown =
            formatLocaleNumber(written * scale, c.language, decimals, decimals);
        EXPECT_NE(text.find(" " + shown + " " + c.unitLabel), std::string::npos) << text;
        if (c.unit == MeasurementUnit::mm) {
          EXPECT_EQ(text, profile.warnings[i]);  // already in the report's unit
        } else {
          // A warning converted to inches must no longer hold the original 3-decimal millimetre
          // figure or the mm unit.
          EXPECT_EQ(text.find(formatLocaleNumber(figures[i], c.language, 3, 3)), std::string::npos)
              << text;
          EXPECT_EQ(text.find(" mm"), std::string::npos) << text;
        }
      }
    }
  }
}

TEST(ReportData, TravelsThroughTheStoreUnchanged) {
  for (const Project& project : {exampleProject(1), exampleProject(2), customCurveProject()}) {
    // The quotes in the name check that the JSON escapes strings and reads them back the same way.
    // The stored moment gains ".000Z", and every section built from the read copy must equal the
    // original's.
    const ReportData data = requested(project, Language::pt, "disc \"A\"");
    const std::optional<ReportData> read = readReportData(reportDataJson(data));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->generatedAt, "2026-12-15T19:03:18.000Z");
    EXPECT_EQ(reportSections(*read), reportSections(data));
  }
}

TEST(ReportData, RefusesRecordsWithoutTheSnapshotsFields) {
  const std::string project = reportDataJson(requested(defaultProject(), Language::en));
  // The body is taken as everything after the "project" key up to, but not including, the record's
  // closing brace. This relies on "project" being the last member that `reportDataJson` writes.
  const std::string projectRecord = project.substr(project.find("\"project\":") + 10);
  const std::string body = projectRecord.substr(0, projectRecord.size() - 1);
  const auto record = [&](const std::string& lang, const std::string& generatedAt,
                          const std::string& projectValue) {
    return "{\"lang\":" + lang + ",\"generatedAt\":" + generatedAt +
           ",\"projectName\":\"x\",\"project\":" + projectValue + "}";
  };
  EXPECT_TRUE(readReportData(record("\"en\"", "\"t\"", body)));
  // Refused records have an unknown or wrongly cased language, a `generatedAt` that is not a
  // string, a null project, a project with `points` of the wrong type, a top level that is not an
  // object, or text that is not JSON.
  for (const std::string& refused :
       {record("\"fr\"", "\"t\"", body), record("\"EN\"", "\"t\"", body),
        record("\"en\"", "3", body), record("\"en\"", "\"t\"", "null"),
        record("\"en\"", "\"t\"", "{\"points\":1,\"selectedCurves\":[]}"), std::string("[]"),
        std::string("not json")}) {
    EXPECT_FALSE(readReportData(refused)) << refused;
  }
}

}  // namespace
}  // namespace lobewright
