// The data workbook: its sheets as rows, and the packaged file read back by openpyxl.
#include "export/xlsx.h"

#include "engine/custom_curve.h"
#include "geometry/follower_motion.h"
#include "project/examples.h"
#include "tests/support/folder_test.h"
#include "tests/support/python_readers.h"
#include "workspace/cam_model.h"
#include "workspace/cycle_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace lobewright {
namespace {

// Set into the curvature radii below to test how infinite radii are shown.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The four inputs that dataWorkbookSheets takes besides the language, built together so the sheets
// see one consistent solve.
struct Design {
  Project project;
  Solution solution;
  Profile profile;
  double angularVelocity = 0;
};

// What the main window holds for a project.
Design solvedDesign(Project solved) {
  // The project is moved into the design first, so the reference below and the solve read the
  // design's own copy.
  Design design{std::move(solved), {}, {}, 0};
  const Project& project = design.project;
  std::optional<CycleResult> cycle =
      solveWorkspaceCycle(project.points, project.selectedCurves, project.settings.resultResolution,
                          false, project.curveMatchMode, project.customCurves);
  // The plot is copied into the solution before it is moved into the model on the next lines; the
  // other order would copy a moved-from plot.
  design.solution = cycle->plot;
  CamModel model(project.settings, Language::en);
  model.load(project.cam, project.settings, std::move(cycle->plot));
  // Profile and angular velocity are read after load, so both follow the cam settings and this
  // very plot.
  design.profile = *model.profile();
  design.angularVelocity = model.angularVelocity();
  return design;
}

Design exampleDesign(int number) {
  return solvedDesign(exampleProject(number));
}

std::vector<std::string> sheetNames(const std::vector<XlsxSheet>& sheets) {
  std::vector<std::string> names;
  for (const XlsxSheet& sheet : sheets) names.push_back(sheet.name);
  return names;
}

// Every row of a sheet, asked for in order as the writer asks.
std::vector<std::vector<XlsxCell>> rowsOf(const XlsxSheet& sheet) {
  // One vector per row, sized by rowCount; row(i, out) fills the given vector, called with
  // ascending i.
  std::vector<std::vector<XlsxCell>> rows(sheet.rowCount);
  for (std::size_t i = 0; i < rows.size(); ++i) sheet.row(i, rows[i]);
  return rows;
}

double number(const XlsxCell& cell) {
  // std::get throws bad_variant_access when the cell is text or empty, so a misplaced column fails
  // the test loudly.
  return std::get<double>(cell);
}

// libxlsxwriter 1.1.4 prints numbers with 16 significant digits ("%.16G"): half a unit of the
// 16th digit, and the reader's rounding to the nearest double, bound the difference.
void expectSameNumber(double read, double expected, const std::string& where) {
  // Half a unit of the 16th digit is at most 5e-16 of the value, and rounding to a double adds up
  // to about 1.1e-16, which sums to just under 6.2e-16.
  EXPECT_NEAR(read, expected, 6.2e-16 * std::abs(expected)) << where;
}

TEST(XlsxSheets, SheetsFollowTheFollowerAndTheLanguage) {
  struct Case {
    int example;
    Language language;
    std::vector<std::string> names;
  };
  // Example 1 gets the pitch-curve and curvature sheets; example 2, whose follower is flat below,
  // gets five sheets without them.
  const std::vector<Case> cases{
      {1,
       Language::en,
       {"Cam contour", "Pitch curve", "SVAJ (cam)", "SVAJ (follower)", "Pressure angle",
        "Radius of curvature", "Curve definitions"}},
      {1,
       Language::pt,
       {"Contorno do came", "Curva primitiva", "EVAP (came)", "EVAP (seguidor)",
        "Ângulo de pressão", "Raio de curvatura", "Definições das curvas"}},
      {2,
       Language::en,
       {"Cam contour", "SVAJ (cam)", "SVAJ (follower)", "Pressure angle", "Curve definitions"}},
  };
  for (const Case& c : cases) {
    const Design d = exampleDesign(c.example);
    const auto sheets =
        dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, c.language);
    EXPECT_EQ(sheetNames(sheets), c.names) << "example " << c.example;
  }
  // A flat follower's pressure angles are all zero.
  const Design flat = exampleDesign(2);
  const auto sheets = dataWorkbookSheets(flat.solution, flat.profile, flat.angularVelocity,
                                         flat.project, Language::en);
  // In the five-sheet list, index 3 is the pressure-angle sheet, and column 1 holds the angle.
  for (const auto& row : rowsOf(sheets[3])) EXPECT_EQ(number(row[1]), 0.0);
}

TEST(XlsxSheets, HeadersCarryUnitsAndLetters) {
  Design d = exampleDesign(1);
  struct Case {
    MeasurementUnit unit;
    Language language;
    std::vector<std::string> contour, svaj, follower, radii;
  };
  const std::vector<Case> cases{
      {MeasurementUnit::mm,
       Language::en,
       {"Angle (°)", "X (mm)", "Y (mm)"},
       {"Theta (°)", "S (mm)", "V (mm/rad)", "A (mm/rad²)", "J (mm/rad³)"},
       {"Theta (°)", "S (mm)", "V (mm/s)", "A (mm/s²)", "J (mm/s³)"},
       {"Theta (°)", "Pitch-curve radius (mm)", "Surface radius (mm)"}},
      {MeasurementUnit::in,
       Language::pt,
       {"Ângulo (°)", "X (pol)", "Y (pol)"},
       {"Theta (°)", "E (pol)", "V (pol/rad)", "A (pol/rad²)", "P (pol/rad³)"},
       {"Theta (°)", "E (pol)", "V (pol/s)", "A (pol/s²)", "P (pol/s³)"},
       {"Theta (°)", "Raio da curva primitiva (pol)", "Raio da superfície (pol)"}},
      {MeasurementUnit::in,
       Language::en,
       {"Angle (°)", "X (in)", "Y (in)"},
       {"Theta (°)", "S (in)", "V (in/rad)", "A (in/rad²)", "J (in/rad³)"},
       {"Theta (°)", "S (in)", "V (in/s)", "A (in/s²)", "J (in/s³)"},
       {"Theta (°)", "Pitch-curve radius (in)", "Surface radius (in)"}},
  };
  for (const Case& c : cases) {
    // Only the unit setting changes between cases; the solved design is reused, since only headers
    // and widths are compared.
    d.project.settings.measurementUnit = c.unit;
    const auto sheets =
        dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, c.language);
    // Cam contour and pitch curve share one header. Portuguese writes E and P for S and J, and the
    // cam sheet uses per-radian units while the follower sheet uses per-second ones.
    EXPECT_EQ(sheets[0].header, c.contour);
    EXPECT_EQ(sheets[1].header, c.contour);
    EXPECT_EQ(sheets[2].header, c.svaj);
    EXPECT_EQ(sheets[3].header, c.follower);
    EXPECT_EQ(sheets[5].header, c.radii);
    EXPECT_EQ(sheets[4].header[1],
              c.language == Language::en ? "Pressure angle (°)" : "Ângulo de pressão (°)");
    // The curve-definitions sheet has ten header columns in every case here.
    EXPECT_EQ(sheets[6].header.size(), 10u);
  }
  const auto sheets =
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, Language::en);
  // Widths in sheet order for example 1's seven sheets; each list must also be as long as its
  // header.
  const std::vector<std::vector<double>> widths{{12, 18, 18},
                                                {12, 18, 18},
                                                {14, 16, 18, 18, 18},
                                                {14, 16, 18, 18, 18},
                                                {14, 24},
                                                {14, 27, 27},
                                                {11, 24, 22, 12, 24, 12, 14, 18, 13, 21}};
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    EXPECT_EQ(sheets[i].widths, widths[i]) << sheets[i].name;
    EXPECT_EQ(sheets[i].widths.size(), sheets[i].header.size()) << sheets[i].name;
  }
}

TEST(XlsxSheets, ValuesAreTheDesignsInTheProjectsUnit) {
  Design d = exampleDesign(1);
  d.project.settings.measurementUnit = MeasurementUnit::in;
  // Millimetres to inches; theta and pressure angles are not scaled.
  const double scale = 1 / 25.4;
  const auto sheets =
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, Language::pt);
  // The follower sheet is compared with followerMotion at the same angular velocity, the
  // per-second form its headers show.
  const Solution follower = followerMotion(d.solution, d.angularVelocity);
  std::vector<std::vector<std::vector<XlsxCell>>> rows;
  for (const XlsxSheet& sheet : sheets) rows.push_back(rowsOf(sheet));
  ASSERT_EQ(sheets[0].rowCount, d.solution.theta.size());
  ASSERT_EQ(rows[0].size(), d.solution.theta.size());
  for (std::size_t i = 0; i < d.solution.theta.size(); ++i) {
    EXPECT_EQ(number(rows[0][i][0]), d.solution.theta[i]);
    // Compared exactly, so the sheet must multiply by the same 1/25.4 factor; dividing by 25.4 can
    // differ in the last bit.
    EXPECT_EQ(number(rows[0][i][1]), d.profile.points[i].x * scale);
    EXPECT_EQ(number(rows[1][i][2]), (*d.profile.pitchPoints)[i].y * scale);
    EXPECT_EQ(number(rows[2][i][3]), d.solution.A[i] * scale);
    EXPECT_EQ(number(rows[3][i][4]), follower.J[i] * scale);
    EXPECT_EQ(number(rows[4][i][1]), d.profile.pressureAngles[i]);
  }
  // Library laws: segment, code, "Library curve", β in degrees.
  ASSERT_EQ(rows[6].size(), 3u);
  EXPECT_EQ(rows[6][1], (std::vector<XlsxCell>{2.0, std::string("DH-D"),
                                               std::string("Curva da biblioteca"), 90.0}));

  // At rest the follower has no velocity, acceleration or jerk.
  const auto still = dataWorkbookSheets(d.solution, d.profile, 0, d.project, Language::en);
  // Columns 2 to 4 of the follower sheet are V, A and J.
  for (const auto& row : rowsOf(still[3]))
    for (std::size_t c = 2; c < 5; ++c) EXPECT_EQ(number(row[c]), 0.0);
}

TEST(XlsxSheets, StraightPitchCurveLeavesBothRadiiEmpty) {
  Design d = exampleDesign(1);
  (*d.profile.pitchCurvatureRadii)[3] = kInfinity;
  (*d.profile.surfaceCurvatureRadii)[3] = kInfinity;
  (*d.profile.pitchCurvatureRadii)[4] = -kInfinity;
  (*d.profile.surfaceCurvatureRadii)[4] = 12.5;  // never shown beside an infinite pitch radius
  // Sample 3 has both radii infinite, and sample 4 has an infinite pitch radius beside a finite
  // surface radius; both rows must be blank.
  const auto sheets =
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, Language::en);
  const auto radii = rowsOf(sheets[5]);
  for (const std::size_t i : {3, 4}) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(radii[i][1])) << i;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(radii[i][2])) << i;
  }
  // Sample 5 is untouched and keeps its numbers, so the blanking is per sample.
  EXPECT_EQ(number(radii[5][1]), (*d.profile.pitchCurvatureRadii)[5]);
  EXPECT_EQ(number(radii[5][2]), (*d.profile.surfaceCurvatureRadii)[5]);
}

TEST(XlsxSheets, MismatchedSamplesAreRefused) {
  Design d = exampleDesign(1);
  // One profile point fewer than the solution has samples.
  d.profile.points.pop_back();
  EXPECT_THROW(
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, Language::en),
      std::invalid_argument);
}

// A project with a B-spline and a general polynomial on its two rises.
Project customProject() {
  // The spline rises 0 to 25 as segment 1, the polynomial returns 25 to 0 as segment 2, and
  // library law W stays on segment 3; the unit is inches, so values are scaled.
  Project project = exampleProject(1);
  CustomCurveDefinition spline =
      newCustomCurve(CurveFamily::bSpline, 0, 25, MatchMode::va, "custom-b-spline-1");
  // Surrounding spaces are trimmed in the sheet, which lists "my spline".
  spline.label = "  my spline ";
  spline.degree = 3;
  spline.controlPointCount = 6;
  spline.bSplineKnotMode = KnotMode::manual;
  spline.bSplineInteriorKnots = std::vector<double>{0.4, 0.6};
  CustomCurveDefinition polynomial =
      newCustomCurve(CurveFamily::generalPolynomial, 25, 0, MatchMode::va, "custom-poly-1");
  // A jerk condition at position 0.5 with no value, which leaves the polynomial unsolvable.
  polynomial.conditions.push_back({"extra", 0.5, Derivative::j, std::nullopt});
  project.customCurves = {spline, polynomial};
  project.selectedCurves = {spline.id, polynomial.id, "W"};
  project.settings.measurementUnit = MeasurementUnit::in;
  return project;
}

TEST(XlsxSheets, CustomCurvesListConfigurationConditionsAndSolvedParameters) {
  const Project project = customProject();
  // The motion sheets come from unmodified example 1; only the curve-definitions sheet, built from
  // the custom project, is checked.
  const Design d = exampleDesign(1);
  const double scale = 1 / 25.4;
  const auto sheets =
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, project, Language::en);
  const auto rows = rowsOf(sheets[6]);
  const XlsxCell empty;
  const auto text = [](const char* s) { return XlsxCell(std::string(s)); };

  // Built at β = π/2, the segment's 90°, for the control points and knots the sheet must list.
  const BuiltCustomCurve spline = buildCustomCurve(project.customCurves[0], std::numbers::pi / 2);
  // Lead cells: segment number, trimmed label, family name and β in degrees.
  const std::vector<XlsxCell> lead{1.0, text("my spline"), text("B-Spline"), 90.0};
  const auto withLead = [&](std::vector<XlsxCell> lead0, std::vector<XlsxCell> tail) {
    lead0.insert(lead0.end(), tail.begin(), tail.end());
    return lead0;
  };
  // Degree 3 gives order m = 4, and 6 control points plus order 4 give k = 10 knots, 2 of them
  // interior.
  std::vector<std::vector<XlsxCell>> expected{
      withLead(lead, {text("B-Spline configuration"), empty, text("B-Spline order (m)"), empty,
                      empty, 4.0}),
      withLead(lead, {text("B-Spline configuration"), empty, text("Total number of knots (k)"),
                      empty, empty, 10.0}),
      withLead(lead,
               {text("B-Spline configuration"), empty, text("Interior knots"), empty, empty, 2.0}),
      withLead(lead, {text("B-Spline configuration"), empty, text("Interior knot distribution"),
                      empty, empty, text("User-defined positions")}),
  };
  for (const CurveCondition& condition : project.customCurves[0].conditions) {
    // Indexed by the Derivative value in s, v, a, j order; condition values are scaled to inches,
    // positions are not.
    const char* letters[] = {"S", "V", "A", "J"};
    expected.push_back(withLead(
        lead, {text("Condition"), condition.position,
               text(letters[static_cast<int>(condition.derivative)]), *condition.value * scale}));
  }
  for (std::size_t i = 0; i < spline.controlPoints.size(); ++i) {
    // Index in column 8 counting from 0, value in column 9; control points are scaled, knots are
    // not.
    expected.push_back(withLead(lead, {text("Control point"), empty, empty, empty,
                                       static_cast<double>(i), spline.controlPoints[i] * scale}));
  }
  for (std::size_t i = 0; i < spline.knots.size(); ++i) {
    expected.push_back(withLead(lead, {text("B-Spline knot"), empty, empty, empty,
                                       static_cast<double>(i), spline.knots[i]}));
  }
  // At least this many, since the polynomial and library rows follow.
  ASSERT_GE(rows.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rows[i], expected[i]) << "row " << i;

  // The polynomial has no label: its family names it. Its null condition lists no value, and it
  // cannot be solved, so no coefficient follows.
  std::size_t conditions = 0;
  // Every row after the spline's and before the last, which is W's, must be a polynomial
  // condition; i + 2 == rows.size() picks the last of them, the valueless jerk.
  for (std::size_t i = expected.size(); i + 1 < rows.size(); ++i) {
    const auto& row = rows[i];
    EXPECT_EQ(row[0], XlsxCell(2.0));
    EXPECT_EQ(row[1], text("General polynomial"));
    EXPECT_EQ(row[2], text("General polynomial"));
    EXPECT_EQ(row[4], text("Condition"));
    ++conditions;
    if (i + 2 == rows.size()) {
      EXPECT_EQ(row, withLead({2.0, text("General polynomial"), text("General polynomial"), 90.0},
                              {text("Condition"), 0.5, text("J"), empty}));
    }
  }
  EXPECT_EQ(conditions, project.customCurves[1].conditions.size());
  EXPECT_EQ(rows.back(), (std::vector<XlsxCell>{3.0, text("W"), text("Library curve"), 180.0}));

  // Portuguese letters and texts.
  const auto pt = rowsOf(
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, project, Language::pt)[6]);
  // Row 3 holds the knot-distribution text in column 9, and row 4 is the first condition, a
  // displacement, lettered E.
  EXPECT_EQ(pt[3][9], text("Posições definidas pelo usuário"));
  EXPECT_EQ(pt[4][4], text("Condição"));
  EXPECT_EQ(pt[4][6], text("E"));
  EXPECT_EQ(pt.back()[2], text("Curva da biblioteca"));
}

TEST(XlsxSheets, SolvedPolynomialListsItsCoefficients) {
  Project project = customProject();
  // Without it the polynomial solves; the unit is millimetres, so coefficients are compared
  // unscaled.
  project.customCurves[1].conditions.pop_back();  // the null jerk condition
  project.settings.measurementUnit = MeasurementUnit::mm;
  const Design d = exampleDesign(1);
  const BuiltCustomCurve polynomial =
      buildCustomCurve(project.customCurves[1], std::numbers::pi / 2);
  ASSERT_FALSE(polynomial.coefficients.empty());
  const auto rows = rowsOf(
      dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, project, Language::pt)[6]);
  std::vector<double> coefficients;
  for (const auto& row : rows) {
    // Ten-cell rows only, since condition rows end after their value cell; the index in column 8
    // must count up from 0.
    if (row.size() == 10 && row[4] == XlsxCell(std::string("Coeficiente"))) {
      EXPECT_EQ(number(row[8]), static_cast<double>(coefficients.size()));
      coefficients.push_back(number(row[9]));
    }
  }
  EXPECT_EQ(coefficients, polynomial.coefficients);
}

// Segment 2 of example 1 (the return from 25 mm to 0 over 90°) made a custom law.
Project exampleOneReturning(CustomCurveDefinition curve) {
  Project project = exampleProject(1);
  // Index 1 is segment 2; the custom list holds only this curve.
  project.selectedCurves[1] = curve.id;
  project.customCurves = {std::move(curve)};
  return project;
}

// An automatic polynomial that states nothing but its displacements.
CustomCurveDefinition displacementsOnly(double from, double to) {
  CustomCurveDefinition curve;
  curve.id = "custom-general-polynomial-1";
  curve.polynomialMode = PolynomialMode::automatic;
  // Positions 0 and 1 are the segment's start and end, as x runs from 0 to 1 below.
  curve.conditions = {{"s0", 0, Derivative::s, from}, {"s1", 1, Derivative::s, to}};
  return curve;
}

// S, dS/dx and d²S/dx² of p(x) = Σ cᵢ xⁱ.
std::array<double, 3> polynomialAt(const std::vector<double>& c, double x) {
  // Derivatives are in x; dividing by β and β² gives per-radian V and A. For c = {0, 0, 1} at x =
  // 0.5 it returns {0.25, 1, 2}.
  std::array<double, 3> value{};
  for (std::size_t i = 0; i < c.size(); ++i) {
    const double n = static_cast<double>(i);
    value[0] += c[i] * std::pow(x, n);
    if (i >= 1) value[1] += c[i] * n * std::pow(x, n - 1);
    if (i >= 2) value[2] += c[i] * n * (n - 1) * std::pow(x, n - 2);
  }
  return value;
}

// A clamped B-spline of one span is the Bézier curve of its control points: S and dS/dx.
std::array<double, 2> bezierAt(const std::vector<double>& points, double x) {
  // Bernstein basis with C(n, i) built as the product of (n + 1 - k) / k; C(3, 2) = 3/1 · 2/2 = 3.
  const auto bernstein = [x](std::size_t n, std::size_t i) {
    double binomial = 1;
    for (std::size_t k = 1; k <= i; ++k)
      binomial = binomial * static_cast<double>(n + 1 - k) / static_cast<double>(k);
    return binomial * std::pow(x, static_cast<double>(i)) *
           std::pow(1 - x, static_cast<double>(n - i));
  };
  const std::size_t n = points.size() - 1;
  std::array<double, 2> value{};
  for (std::size_t i = 0; i <= n; ++i) value[0] += points[i] * bernstein(n, i);
  // The derivative is n times the degree n - 1 Bernstein sum of control-point differences; points
  // {0, 1} at x = 0.25 give S = 0.25 and dS/dx = 1.
  for (std::size_t i = 0; i < n; ++i)
    value[1] += static_cast<double>(n) * (points[i + 1] - points[i]) * bernstein(n - 1, i);
  return value;
}

TEST(XlsxSheets, SolvedParametersAreTheLawTheCycleWasSolvedWith) {
  // A B-spline whose start acceleration was left blank: the coupling fills it with the rise's
  // end acceleration, and only then can it be built.
  CustomCurveDefinition blankSpline =
      newCustomCurve(CurveFamily::bSpline, 25, 0, MatchMode::va, "custom-b-spline-1");
  // Index 4 must be an acceleration condition, as checked next, or the case would blank some other
  // value.
  blankSpline.conditions[4].value = std::nullopt;
  ASSERT_EQ(blankSpline.conditions[4].derivative, Derivative::a);
  // A condition-driven quadratic with a blank start acceleration.
  CustomCurveDefinition blankQuadratic = displacementsOnly(25, 0);
  blankQuadratic.polynomialMode = PolynomialMode::conditionDriven;
  blankQuadratic.degree = 2;
  blankQuadratic.conditions.push_back({"a0", 0, Derivative::a, std::nullopt});
  // Under vaj the automatic polynomial also takes the neighbours' jerk.
  Project vaj = exampleOneReturning(displacementsOnly(25, 0));
  vaj.curveMatchMode = MatchMode::vaj;
  // A cycle that stops at 180° is closed by a dwell: the polynomial's end meets the dwell, not
  // the harmonic rise (which starts moving) at 0°.
  Project shortCycle = exampleProject(1);
  shortCycle.points.pop_back();
  // Two segments remain: H2 and the returning polynomial.
  shortCycle.selectedCurves = {"H2", "custom-general-polynomial-1"};
  shortCycle.customCurves = {displacementsOnly(25, 0)};

  struct Case {
    std::string name;
    Project project;
    std::size_t parameterCount;
  };
  // Expected parameter counts: six coefficients under va, eight under vaj, three for degree 2, and
  // six control points for the spline.
  const std::vector<Case> cases{
      {"automatic polynomial", exampleOneReturning(displacementsOnly(25, 0)), 6},
      {"automatic polynomial under vaj", vaj, 8},
      {"automatic polynomial before the closing dwell", shortCycle, 6},
      {"condition-driven polynomial with a blank", exampleOneReturning(blankQuadratic), 3},
      {"B-spline with a blank", exampleOneReturning(blankSpline), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Design d = solvedDesign(c.project);
    const CustomCurveDefinition& stored = d.project.customCurves.front();
    const auto rows = rowsOf(
        dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, Language::en)[6]);
    std::vector<std::vector<XlsxCell>> conditions;
    std::vector<double> parameters, knots;
    for (const auto& row : rows) {
      // Only segment 2's rows; column 4 holds the record kind as text.
      if (row[0] != XlsxCell(2.0)) continue;
      const std::string& record = std::get<std::string>(row[4]);
      if (record == "Condition") conditions.emplace_back(row.begin() + 5, row.end());
      // Knots go to their own list; coefficients and control points share one, as a curve has one
      // kind or the other.
      std::vector<double>& list = record == "B-Spline knot" ? knots : parameters;
      if (record == "Coefficient" || record == "Control point" || record == "B-Spline knot") {
        EXPECT_EQ(number(row[8]), static_cast<double>(list.size()));
        list.push_back(number(row[9]));
      }
    }
    // The conditions are the stored ones, in their order; a blank stays empty.
    ASSERT_EQ(conditions.size(), stored.conditions.size());
    for (std::size_t i = 0; i < conditions.size(); ++i) {
      const CurveCondition& condition = stored.conditions[i];
      EXPECT_EQ(conditions[i][0], XlsxCell(condition.position));
      // Column 7 of the row, index 2 after the five skipped cells: the stored value, or an empty
      // cell when blank.
      EXPECT_EQ(conditions[i][2], condition.value ? XlsxCell(*condition.value) : XlsxCell());
    }
    ASSERT_EQ(parameters.size(), c.parameterCount);
    const bool spline = stored.family == CurveFamily::bSpline;
    if (spline) {
      // Six zeros and six ones make a clamped single span, which is why bezierAt applies.
      EXPECT_EQ(knots, (std::vector<double>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1}));
    } else {
      EXPECT_TRUE(knots.empty());
    }

    // The listed law reproduces the solved motion over its segment, 90° to 180° (the sample at
    // 180° belongs to it).
    const double beta = std::numbers::pi / 2;
    std::size_t checked = 0;
    for (std::size_t i = 0; i < d.solution.theta.size(); ++i) {
      const double theta = d.solution.theta[i];
      // Samples in (90°, 180°]; θ = 135 gives x = 0.5. By the chain rule, dS/dθ = (dS/dx) / β.
      if (theta <= 90 || theta > 180) continue;
      const double x = (theta - 90) / 90;
      // Relative tolerance of 1e-6, which becomes an absolute 1e-6 for values below 1 in size.
      const auto near = [](double listed, double solved) {
        return std::abs(listed - solved) <= 1e-6 * std::max(1.0, std::abs(solved));
      };
      if (spline) {
        const auto [s, ds] = bezierAt(parameters, x);
        EXPECT_PRED2(near, s, d.solution.S[i]) << "S at " << theta;
        EXPECT_PRED2(near, ds / beta, d.solution.V[i]) << "V at " << theta;
      } else {
        const auto [s, ds, dds] = polynomialAt(parameters, x);
        EXPECT_PRED2(near, s, d.solution.S[i]) << "S at " << theta;
        EXPECT_PRED2(near, ds / beta, d.solution.V[i]) << "V at " << theta;
        EXPECT_PRED2(near, dds / (beta * beta), d.solution.A[i]) << "A at " << theta;
      }
      ++checked;
    }
    // Every one of the segment's 90 samples must be checked, so none is skipped unnoticed.
    EXPECT_EQ(checked, 90u);
  }
}

// Gives each test its own folder, with write and path helpers for files in it.
class XlsxFile : public test::FolderTest {};

TEST_F(XlsxFile, OpenpyxlReadsTheSheetsTheirStylesAndValues) {
  const Design d = exampleDesign(3);
  for (const Language language : {Language::en, Language::pt}) {
    const auto sheets =
        dataWorkbookSheets(d.solution, d.profile, d.angularVelocity, d.project, language);
    // The workbook is written to disk and read back by the openpyxl helper as JSON, one entry per
    // sheet.
    write("data.xlsx", xlsxBytes(sheets));
    const auto read = test::readXlsxWithOpenpyxl(path("data.xlsx"));
    ASSERT_TRUE(read);
    const nlohmann::json& books = (*read)["sheets"];
    ASSERT_EQ(books.size(), sheets.size());
    for (std::size_t s = 0; s < sheets.size(); ++s) {
      const XlsxSheet& sheet = sheets[s];
      const nlohmann::json& book = books[s];
      EXPECT_EQ(book["name"], sheet.name);
      // Each sheet has its header row frozen above A2, unstyled data, and a bold, centred, filled
      // header.
      EXPECT_EQ(book["frozen"], "A2") << sheet.name;
      EXPECT_EQ(book["styledData"], false) << sheet.name;
      for (std::size_t c = 0; c < sheet.header.size(); ++c) {
        const nlohmann::json& cell = book["header"][c];
        EXPECT_EQ(cell["value"], sheet.header[c]);
        EXPECT_EQ(cell["bold"], true);
        EXPECT_EQ(cell["align"], "center");
        EXPECT_EQ(cell["fill"], "FFDCE6F1");
        // openpyxl reports the stored width, which carries Excel's padding for the font.
        EXPECT_NEAR(book["widths"][c].get<double>(), sheet.widths[c], 0.72) << sheet.name;
      }
      const auto rows = rowsOf(sheet);
      // One JSON row per generated row, so no line is added or lost.
      ASSERT_EQ(book["rows"].size(), rows.size()) << sheet.name;
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const nlohmann::json& row = book["rows"][r];
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
          const XlsxCell& cell = rows[r][c];
          // Spreadsheet coordinates: row r + 2, since the header is row 1, and columns counted
          // from 1.
          const std::string where =
              sheet.name + " row " + std::to_string(r + 2) + " column " + std::to_string(c + 1);
          if (const double* value = std::get_if<double>(&cell)) {
            if (std::isfinite(*value)) {
              expectSameNumber(row[c].get<double>(), *value, where);
            } else {
              // Non-finite numbers are written as empty cells; empty variants may also end the
              // read row early.
              EXPECT_TRUE(row[c].is_null()) << where;
            }
          } else if (const std::string* text = std::get_if<std::string>(&cell)) {
            EXPECT_EQ(row[c], *text) << where;
          } else {
            EXPECT_TRUE(c >= row.size() || row[c].is_null()) << where;
          }
        }
      }
    }
  }
}

TEST_F(XlsxFile, NumbersKeepTheirPrecisionAndGapsStayEmpty) {
  const double third = 1.0 / 3;
  // Tiny, large and repeating values test the digits; infinity, NaN and empty text must all read
  // back as empty, as must the monostate.
  const XlsxSheet sheet = sheetOfRows("numbers", {"a", "b", "c"}, {10, 10, 10},
                                      {{third, -2.718281828459045e-7, 123456789.12345678},
                                       {kInfinity, std::nan(""), std::string()},
                                       {std::monostate{}, 1e300, std::string("ω ≥ 0")}});
  write("n.xlsx", xlsxBytes(std::vector<XlsxSheet>{sheet}));
  const auto read = test::readXlsxWithOpenpyxl(path("n.xlsx"));
  ASSERT_TRUE(read);
  const nlohmann::json& rows = (*read)["sheets"][0]["rows"];
  expectSameNumber(rows[0][0].get<double>(), third, "1/3");
  expectSameNumber(rows[0][1].get<double>(), -2.718281828459045e-7, "small");
  expectSameNumber(rows[0][2].get<double>(), 123456789.12345678, "large");
  EXPECT_TRUE(rows[1][0].is_null() && rows[1][1].is_null() && rows[1][2].is_null());
  EXPECT_TRUE(rows[2][0].is_null());
  // 1e300 has an exact 16-digit form, so it reads back equal.
  EXPECT_EQ(rows[2][1].get<double>(), 1e300);
  EXPECT_EQ(rows[2][2], "ω ≥ 0");
}

TEST_F(XlsxFile, NoTemporaryFileIsLeftBehind) {
  // The temporary files go to the folder TMPDIR names: this test's own.
  const char* previous = std::getenv("TMPDIR");
  // Copied before setenv, since the pointer getenv returned may be overwritten by a later setenv.
  const std::string saved = previous ? previous : "";
  setenv("TMPDIR", folder.c_str(), 1);
  const XlsxSheet good = sheetOfRows("good", {"a"}, {10}, {{1.0}});
  // A slash in a sheet name is refused with XlsxError.
  const XlsxSheet bad = sheetOfRows("bad/name", {"a"}, {10}, {{1.0}});
  EXPECT_FALSE(xlsxBytes(std::vector<XlsxSheet>{good}).empty());
  EXPECT_THROW(xlsxBytes(std::vector<XlsxSheet>{good, bad}), XlsxError);
  EXPECT_THROW(xlsxBytes(std::vector<XlsxSheet>{good, good}), XlsxError);  // a repeated name
  // Restored before the check, so later tests see the original TMPDIR.
  if (previous) {
    setenv("TMPDIR", saved.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  // An empty folder after both failures means the failed writes removed their temporary files.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// Compiles the Brazilian locale into the test's folder; false when the system cannot.
bool brazilianLocale(const std::filesystem::path& folder) {
  const std::string command =
      "localedef -i pt_BR -f UTF-8 '" + (folder / "pt_BR.UTF-8").string() + "' > /dev/null 2>&1";
  // A failing localedef returns false before LOCPATH is touched.
  if (std::system(command.c_str()) != 0) return false;
  setenv("LOCPATH", folder.c_str(), 1);
  // Only LC_NUMERIC changes, which is enough to turn printf's decimal point into a comma.
  return std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
}

TEST_F(XlsxFile, ACommaDecimalLocaleDoesNotChangeTheNumbers) {
  const bool available = brazilianLocale(folder);
  if (available) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1,5");  // the C library now writes a comma
  }
  const XlsxSheet sheet = sheetOfRows("numbers", {"a"}, {10}, {{1.5}, {-0.25}});
  // Built under the comma locale whether or not it loaded; the C locale and LOCPATH are then
  // restored before any skip, so later tests are unaffected.
  const std::string bytes = xlsxBytes(std::vector<XlsxSheet>{sheet});
  std::setlocale(LC_NUMERIC, "C");
  unsetenv("LOCPATH");
  if (!available) GTEST_SKIP() << "pt_BR cannot be compiled here (the locales package)";
  write("n.xlsx", bytes);
  const auto read = test::readXlsxWithOpenpyxl(path("n.xlsx"));
  ASSERT_TRUE(read);
  // Dots in the file mean the writer ignored the locale's comma.
  EXPECT_EQ((*read)["sheets"][0]["rows"], nlohmann::json::parse("[[1.5], [-0.25]]"));
}

TEST(XlsxNames, FileNameIsTheBaseNameWithItsExtension) {
  // Dots and spaces in the base name stay; .xlsx is appended, not substituted.
  EXPECT_EQ(xlsxFileName("disc.rev2"), "disc.rev2.xlsx");
  EXPECT_EQ(xlsxFileName("Sem título"), "Sem título.xlsx");
}

}  // namespace
}  // namespace lobewright
