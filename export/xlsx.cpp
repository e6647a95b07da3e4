/*
 * Builds an .xlsx workbook of a design's data. dataWorkbookSheets describes each sheet as a name,
 * headers, column widths, a row count and a callback that fills one row on demand. Several
 * callbacks read the caller's Solution, Profile and sample vectors by reference, so these must
 * outlive the sheets. Data made here, such as the follower motion, the dynamics and held rows, is
 * kept alive by shared pointers captured in the callbacks. xlsxBytes loads libxlsxwriter on first
 * use, writes the sheets row by row into a temporary file with the C numeric locale in force, and
 * returns that file's bytes. Failures are thrown as XlsxError.
 */
#include "export/xlsx.h"

#include "base/angles.h"
#include "engine/coupling.h"
#include "engine/curve_conditions.h"
#include "engine/custom_curve.h"
#include "geometry/dynamics.h"
#include "geometry/follower_motion.h"
#include "model/units.h"

#include <xlsxwriter.h>

#include <dlfcn.h>
#include <locale.h>
#include <unistd.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace lobewright {

namespace {

// Translates keys in the export language and puts the length unit into headers. For example,
// withUnit("V", "/s") gives "V (mm/s)" when the unit is mm.
struct Texts {
  Language language;
  std::string unit;  // "mm", "in" or "pol"

  std::string operator()(std::string_view key) const { return translate(key, {}, language); }
  // "X (mm)"
  std::string withUnit(std::string_view name, std::string_view suffix = "") const {
    return std::string(name) + " (" + unit + std::string(suffix) + ")";
  }
};

// The dictionary's radius headers say "mm"; the unit of the export replaces it.
std::string replaceMillimetres(std::string text, std::string_view unit) {
  // Only the first "(mm)" is changed: the two letters after the parenthesis are replaced, so
  // "Radius (mm)" becomes "Radius (in)". Text without "(mm)" is returned unchanged.
  const std::size_t at = text.find("(mm)");
  if (at != std::string::npos) text.replace(at + 1, 2, unit);
  return text;
}

// The displacement and jerk letters come from the dictionary, while V and A are the same in every
// language. A value outside the enum gives an empty text.
std::string quantityLetter(Derivative derivative, const Texts& t) {
  switch (derivative) {
    case Derivative::s:
      return t("displacementLetter");
    case Derivative::v:
      return "V";
    case Derivative::a:
      return "A";
    case Derivative::j:
      return t("jerkLetter");
  }
  return {};
}

// The lambda keeps references to theta and points, so both vectors must live until the workbook is
// written. Angles stay in degrees, and coordinates are scaled to the display unit.
XlsxSheet pointSheet(std::string name, const std::vector<double>& theta,
                     const std::vector<PlanePoint>& points, double scale, const Texts& t) {
  return {std::move(name),
          {t("angle") + " (°)", t.withUnit("X"), t.withUnit("Y")},
          {12, 18, 18},
          points.size(),
          [&theta, &points, scale](std::size_t i, std::vector<XlsxCell>& cells) {
            cells.assign({theta[i], points[i].x * scale, points[i].y * scale});
          }};
}

// `solution` points to the motion the rows read: the caller's, or one the sheet owns.
template <typename SolutionPointer>
XlsxSheet svajSheet(std::string name, SolutionPointer solution, double scale, const Texts& t,
                    std::string_view perUnit, std::string_view squared, std::string_view cubed) {
  // SolutionPointer may be a raw pointer to the caller's motion or a shared pointer. Moving it
  // into the lambda keeps an owned motion alive for as long as the sheet. Theta is not scaled; the
  // other columns are, with headers such as "A (mm/rad²)".
  const std::size_t rows = solution->theta.size();
  return {
      std::move(name),
      {"Theta (°)", t.withUnit(t("displacementLetter")),
       t.withUnit("V", std::string("/") + std::string(perUnit)),
       t.withUnit("A", std::string("/") + std::string(perUnit) + std::string(squared)),
       t.withUnit(t("jerkLetter"), std::string("/") + std::string(perUnit) + std::string(cubed))},
      {14, 16, 18, 18, 18},
      rows,
      [solution = std::move(solution), scale](std::size_t i, std::vector<XlsxCell>& cells) {
        const Solution& s = *solution;
        cells.assign({s.theta[i], s.S[i] * scale, s.V[i] * scale, s.A[i] * scale, s.J[i] * scale});
      }};
}

// Returns the first curve with that id, or null when none has it.
const CustomCurveDefinition* findCustomCurve(std::span<const CustomCurveDefinition> curves,
                                             std::string_view id) {
  for (const CustomCurveDefinition& curve : curves)
    if (curve.id == id) return &curve;
  return nullptr;
}

// Strips spaces, tabs and line breaks from both ends, so a label made only of blanks counts as
// empty.
std::string trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return std::string(text);
}

// The custom curves as the cycle was solved: the chain the main window solves (a closing dwell
// included) with each curve coupled to its neighbours. An automatic polynomial takes its end
// derivatives from the laws beside it and blank values are filled, so the stored curve alone
// would describe another law, or none.
std::vector<CustomCurveDefinition> solvedCustomCurves(const Project& project) {
  const ClosedCycle cycle = closeWorkspaceCycle(project.points, project.selectedCurves);
  return coupleCustomCurves(cycle.points, cycle.curves, project.customCurves,
                            project.curveMatchMode);
}

// The rows of one custom law: B-spline configuration, conditions, solved parameters, knots. The
// conditions are the stored ones, as the user gave them; the solved values are those of `solved`,
// the same curve as the cycle's solve built it.
void appendCustomRows(std::vector<std::vector<XlsxCell>>& rows, double segment, double beta,
                      const CustomCurveDefinition& curve, const CustomCurveDefinition& solved,
                      double scale, const Texts& t) {
  // When building throws, built stays empty. The configuration and condition rows are still
  // written, but no parameter or knot rows. β arrives in degrees and is built in radians.
  std::optional<BuiltCustomCurve> built;
  try {
    built = buildCustomCurve(solved, toRadians(beta));
  } catch (const CustomCurveError&) {  // a curve that cannot be solved lists no solved values
  } catch (const std::invalid_argument&) {
  }
  const bool bSpline = curve.family == CurveFamily::bSpline;
  const std::string family = t(bSpline ? "bSplinePlain" : "generalPolynomialPlain");
  std::string label = trimmed(curve.label.value_or(""));
  if (label.empty()) label = family;
  // Every row opens with segment, label, family and β; the tail fills the record type, u,
  // quantity, value, index and parameter columns of the header written at 709. Condition rows stop
  // after the value, giving 8 cells.
  const auto row = [&](std::vector<XlsxCell> tail) {
    std::vector<XlsxCell> cells{segment, label, family, beta};
    std::move(tail.begin(), tail.end(), std::back_inserter(cells));
    rows.push_back(std::move(cells));
  };
  const std::monostate empty;

  if (bSpline) {
    // The order is the degree plus one, with the degree taken from the stored curve, then the
    // built one, then 5. For degree 5 and 8 control points: order 6, 14 knots in total, 2
    // interior. With no count known it is 0, and the interior knots are clamped at 0.
    const int order = curve.degree.value_or(built ? built->degree : 5) + 1;
    const double count = curve.controlPointCount
                             ? *curve.controlPointCount
                             : (built ? static_cast<double>(built->controlPoints.size()) : 0.0);
    const std::string record = t("customCurveConfigurationRecord");
    const auto configuration = [&](std::string_view key, XlsxCell value) {
      row({record, empty, t(key), empty, empty, std::move(value)});
    };
    configuration("bSplineOrder", static_cast<double>(order));
    configuration("bSplineTotalKnots", count + order);
    configuration("bSplineInteriorKnots", std::max(0.0, count - order));
    configuration("bSplineInteriorKnotDefinition",
                  t(curve.bSplineKnotMode == KnotMode::manual ? "bSplineManualKnots"
                                                              : "bSplineUniformKnots"));
  }
  for (const CurveCondition& condition : curve.conditions) {
    // Conditions are the stored ones; a value is scaled to the display unit, and a blank value
    // stays an empty cell.
    row({t("customCurveConditionRecord"), condition.position,
         quantityLetter(condition.derivative, t),
         condition.value ? XlsxCell(*condition.value * scale) : XlsxCell(empty)});
  }
  if (!built) return;
  // Non-empty coefficients mark a polynomial; otherwise the parameters are the B-spline control
  // points. Parameters are scaled, but knots are not, since they lie on the curve's own axis.
  const bool polynomial = !built->coefficients.empty();
  const std::vector<double>& parameters = polynomial ? built->coefficients : built->controlPoints;
  const std::string parameterRecord =
      t(polynomial ? "customCurveCoefficientRecord" : "customCurveControlPointRecord");
  for (std::size_t i = 0; i < parameters.size(); ++i)
    row({parameterRecord, empty, empty, empty, static_cast<double>(i), parameters[i] * scale});
  const std::string knotRecord = t("customCurveKnotRecord");
  for (std::size_t i = 0; i < built->knots.size(); ++i)
    row({knotRecord, empty, empty, empty, static_cast<double>(i), built->knots[i]});
}

XlsxSheet curveDefinitionsSheet(const Project& project, double scale, const Texts& t) {
  std::vector<std::vector<XlsxCell>> rows;
  // Because solved keeps every id, the lookup in solved below finds each custom curve found in
  // project.customCurves, which the dereference relies on.
  const std::vector<CustomCurveDefinition> solved = solvedCustomCurves(project);  // every id kept
  // Segment k runs from point k to point k+1, so the loop stops when either list runs out. β is
  // the difference of their angles: points at 0 and 90 give a segment of 90°.
  for (std::size_t k = 0; k < project.selectedCurves.size() && k + 1 < project.points.size(); ++k) {
    const double segment = static_cast<double>(k + 1);
    const double beta = project.points[k + 1].x - project.points[k].x;
    const std::string& code = project.selectedCurves[k];
    if (const CustomCurveDefinition* curve = findCustomCurve(project.customCurves, code)) {
      appendCustomRows(rows, segment, beta, *curve, *findCustomCurve(solved, code), scale, t);
    } else {
      // A library curve takes one row, with its code as the curve name and no record columns.
      rows.push_back({segment, code, t("libraryCurve"), beta});
    }
  }
  return sheetOfRows(t("curveDefinitionsSheet"),
                     {t("correctionSegment"), t("curve"), t("customCurveFamily"), "β (°)",
                      t("customCurveRecordType"), "u", t("customCurveQuantity"), t("value"),
                      t("customCurveParameterIndex"), t("customCurveParameterValue")},
                     {11, 24, 22, 12, 24, 12, 14, 18, 13, 21}, std::move(rows));
}

// Removes the temporary file however the packaging ends.
struct TemporaryFile {
  // An empty path removes nothing, and the result of std::remove is not checked.
  std::string path;
  ~TemporaryFile() {
    if (!path.empty()) std::remove(path.c_str());
  }
};

// libxlsxwriter prints numbers with the C library, which follows the locale: a comma decimal
// separator would corrupt every number, so this thread uses the "C" numeric form meanwhile.
class ClassicNumbers {
 public:
  // When newlocale fails, classic_ is null and no locale is switched. uselocale acts only on this
  // thread. classic_ is declared before previous_, so it is set before previous_'s initializer
  // reads it.
  ClassicNumbers()
      : classic_(newlocale(LC_ALL_MASK, "C", nullptr)),
        previous_(classic_ ? uselocale(classic_) : nullptr) {}
  ~ClassicNumbers() {
    if (previous_) uselocale(previous_);
    if (classic_) freelocale(classic_);
  }
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  locale_t classic_;
  locale_t previous_;
};

// libxlsxwriter brings OpenSSL's libcrypto with it, whose loading would cost every start of the
// programs several milliseconds; it is opened the first time a workbook is written instead.
struct XlsxLibrary {
  // Each pointer has the exact type of the header's declaration, so calls through it are checked
  // against the header although the library is not linked.
  decltype(&workbook_new_opt) newWorkbook;
  decltype(&workbook_add_worksheet) addWorksheet;
  decltype(&workbook_add_format) addFormat;
  decltype(&workbook_close) close;
  decltype(&format_set_bold) setBold;
  decltype(&format_set_align) setAlign;
  decltype(&format_set_bg_color) setBackground;
  decltype(&worksheet_set_column) setColumn;
  decltype(&worksheet_freeze_panes) freezePanes;
  decltype(&worksheet_write_string) writeString;
  decltype(&worksheet_write_number) writeNumber;
  decltype(&lxw_strerror) errorText;
};

XlsxLibrary openXlsxLibrary() {
  // The name carries the soversion of the headers compiled against, so the loaded library matches
  // them. RTLD_NOW resolves every symbol at once, and RTLD_LOCAL keeps them out of the global
  // namespace.
  constexpr const char* kName = "libxlsxwriter.so." LXW_SOVERSION;
  void* handle = dlopen(kName, RTLD_NOW | RTLD_LOCAL);  // kept open for the process
  if (handle == nullptr) throw XlsxError(std::string("cannot load ") + kName + ": " + dlerror());
  // The lambda fills one pointer per symbol and throws naming the first symbol that is missing.
  const auto find = [&]<class Function>(Function& function, const char* name) {
    void* address = dlsym(handle, name);
    if (address == nullptr) throw XlsxError(std::string(kName) + " lacks " + name);
    function = reinterpret_cast<Function>(address);
  };
  XlsxLibrary library{};
  find(library.newWorkbook, "workbook_new_opt");
  find(library.addWorksheet, "workbook_add_worksheet");
  find(library.addFormat, "workbook_add_format");
  find(library.close, "workbook_close");
  find(library.setBold, "format_set_bold");
  find(library.setAlign, "format_set_align");
  find(library.setBackground, "format_set_bg_color");
  find(library.setColumn, "worksheet_set_column");
  find(library.freezePanes, "worksheet_freeze_panes");
  find(library.writeString, "worksheet_write_string");
  find(library.writeNumber, "worksheet_write_number");
  find(library.errorText, "lxw_strerror");
  return library;
}

// The function-local static opens the library once, and its initialization is thread-safe. If
// opening throws, the static stays uninitialized and the next call tries again.
const XlsxLibrary& xlsxLibrary() {
  static const XlsxLibrary library = openXlsxLibrary();
  return library;
}

// Only called after a library call has returned, so the library is already loaded when
// lxw_strerror is looked up.
void check(lxw_error error, std::string_view what) {
  if (error != LXW_NO_ERROR) {
    throw XlsxError(std::string(what) + ": " + xlsxLibrary().errorText(error));
  }
}

// The header goes in row 0 with the given format and data from row 1, with the top row frozen.
// Non-finite numbers, empty texts and empty cells are skipped, leaving the cell blank. In
// constant-memory mode rows must come in increasing order, as this loop writes them.
void writeSheet(lxw_workbook* workbook, lxw_format* headerFormat, const XlsxSheet& sheet) {
  const XlsxLibrary& xlsx = xlsxLibrary();
  lxw_worksheet* worksheet = xlsx.addWorksheet(workbook, sheet.name.c_str());
  if (worksheet == nullptr) throw XlsxError("invalid sheet name: " + sheet.name);
  for (std::size_t c = 0; c < sheet.widths.size(); ++c) {
    const auto column = static_cast<lxw_col_t>(c);
    check(xlsx.setColumn(worksheet, column, column, sheet.widths[c], nullptr), "column width");
  }
  for (std::size_t c = 0; c < sheet.header.size(); ++c) {
    check(xlsx.writeString(worksheet, 0, static_cast<lxw_col_t>(c), sheet.header[c].c_str(),
                           headerFormat),
          "header");
  }
  xlsx.freezePanes(worksheet, 1, 0);
  std::vector<XlsxCell> cells;  // one row at a time: the library writes it out when the next starts
  for (std::size_t r = 0; r < sheet.rowCount; ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    cells.clear();
    sheet.row(r, cells);
    for (std::size_t c = 0; c < cells.size(); ++c) {
      const auto column = static_cast<lxw_col_t>(c);
      const XlsxCell& cell = cells[c];
      if (const double* number = std::get_if<double>(&cell)) {
        if (std::isfinite(*number))
          check(xlsx.writeNumber(worksheet, row, column, *number, nullptr), "number");
      } else if (const std::string* text = std::get_if<std::string>(&cell)) {
        if (!text->empty())
          check(xlsx.writeString(worksheet, row, column, text->c_str(), nullptr), "text");
      }
    }
  }
}

// The whole file in one buffer of its size: the workbook is held once, never while growing.
std::string readWhole(const std::string& path) {
  // The buffer is sized from file_size, and reading must fill it exactly and then meet end of
  // file. A file whose size differs from the one measured therefore fails.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) throw XlsxError("cannot read the packaged workbook");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
      in.peek() != std::char_traits<char>::eof()) {
    throw XlsxError("cannot read the packaged workbook");
  }
  return bytes;
}

}  // namespace

// The rows move into a shared const vector owned by the callback, so copies of the sheet share one
// table. Each call copies row i into cells.
XlsxSheet sheetOfRows(std::string name, std::vector<std::string> header, std::vector<double> widths,
                      std::vector<std::vector<XlsxCell>> rows) {
  const std::size_t count = rows.size();
  auto held = std::make_shared<const std::vector<std::vector<XlsxCell>>>(std::move(rows));
  return {std::move(name), std::move(header), std::move(widths), count,
          [held = std::move(held)](std::size_t i, std::vector<XlsxCell>& cells) {
            cells = (*held)[i];
          }};
}

std::vector<XlsxSheet> dataWorkbookSheets(const Solution& solution, const Profile& profile,
                                          double angularVelocity, const Project& project,
                                          Language language) {
  // Every list the sheets index by sample is checked before any sheet is built, so a mismatch
  // throws invalid_argument. The pressure angles and radii are not checked here; their callbacks
  // guard the index themselves.
  const std::size_t samples = solution.theta.size();
  const auto matches = [samples](std::size_t size) { return size == samples; };
  if (!matches(solution.S.size()) || !matches(solution.V.size()) || !matches(solution.A.size()) ||
      !matches(solution.J.size()) || !matches(profile.points.size()) ||
      (profile.pitchPoints && !matches(profile.pitchPoints->size()))) {
    throw std::invalid_argument("the profile's samples do not match the solution's");
  }
  const MeasurementUnit unit = project.settings.measurementUnit;
  const double scale = lengthDisplayScale(unit);
  // The unit text is "mm", or the dictionary's inch word for any other unit.
  const Texts t{language, unit == MeasurementUnit::mm ? "mm" : translate("inchUnit", {}, language)};

  std::vector<XlsxSheet> sheets;
  sheets.push_back(pointSheet(t("camContour"), solution.theta, profile.points, scale, t));
  if (profile.pitchPoints)
    sheets.push_back(pointSheet(t("pitchCurve"), solution.theta, *profile.pitchPoints, scale, t));
  // The cam's own motion is the caller's; only the follower's is computed here.
  sheets.push_back(svajSheet(t("camSvaj"), &solution, scale, t, "rad", "²", "³"));
  sheets.push_back(
      svajSheet(t("followerSvaj"),
                std::make_shared<const Solution>(followerMotion(solution, angularVelocity)), scale,
                t, "s", "²", "³"));

  sheets.push_back({t("pressureAngleOption"),
                    {"Theta (°)", t("pressureAngleDegrees")},
                    {14, 24},
                    samples,
                    [&solution, &profile](std::size_t i, std::vector<XlsxCell>& cells) {
                      const std::vector<double>& angles = profile.pressureAngles;
                      // A sample past the end of the pressure angles is written as 0.
                      cells.assign({solution.theta[i], i < angles.size() ? angles[i] : 0.0});
                    }});

  // The curvature sheet is added only when both radius lists exist.
  if (profile.pitchCurvatureRadii && profile.surfaceCurvatureRadii) {
    sheets.push_back(
        {t("curvatureRadiusOption"),
         {"Theta (°)", replaceMillimetres(t("pitchCurvatureRadius"), t.unit),
          replaceMillimetres(t("surfaceCurvatureRadius"), t.unit)},
         {14, 27, 27},
         samples,
         [&solution, &profile, scale](std::size_t i, std::vector<XlsxCell>& cells) {
           const std::vector<double>& pitch = *profile.pitchCurvatureRadii;
           const auto radius = [&](const std::vector<double>& values) -> XlsxCell {
             // Where the pitch curve is straight, neither radius has a value.
             if (i >= values.size() || i >= pitch.size() || std::isinf(pitch[i])) return {};
             return values[i] * scale;
           };
           cells.assign({solution.theta[i], radius(pitch), radius(*profile.surfaceCurvatureRadii)});
         }});
  }
  // The follower's dynamics at the same speed, when the project's dynamic data allow them; the
  // rows are produced as the writer asks, like the other long sheets.
  DynamicsOutcome outcome =
      projectDynamics(project.points, project.dynamics, solution, angularVelocity);
  // When the outcome is not Dynamics, the workbook has no forces sheet. The result is moved into a
  // shared pointer because outcome is local and the rows are read later.
  if (auto* dynamics = std::get_if<Dynamics>(&outcome)) {
    auto forces = std::make_shared<const Dynamics>(std::move(*dynamics));
    sheets.push_back(
        {t("forcesTorque"),
         {"Theta (°)", t("contactForce") + " (N)", t("camshaftTorque") + " (N·m)"},
         {14, 24, 24},
         forces->theta.size(),
         [forces](std::size_t i, std::vector<XlsxCell>& cells) {
           cells.assign({forces->theta[i], forces->contactForce[i], forces->torque[i]});
         }});
  }
  // The curve definitions sheet is always last, and holds its rows itself.
  sheets.push_back(curveDefinitionsSheet(project, scale, t));
  return sheets;
}

// mkstemp reserves a unique name, and its descriptor is closed at once because only the path is
// handed to the library. TemporaryFile removes the file on every exit after this. ClassicNumbers
// stays in force until the bytes are read.
std::string xlsxBytes(std::span<const XlsxSheet> sheets) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) throw XlsxError("no temporary folder: " + error.message());
  std::string pattern = (folder / "lobewright-workbook-XXXXXX").string();
  const int descriptor = mkstemp(pattern.data());
  if (descriptor < 0) throw XlsxError("cannot create a temporary file");
  close(descriptor);
  const TemporaryFile file{pattern};

  const ClassicNumbers classicNumbers;
  // Constant memory: each row goes to the library's temporary files, in the same folder, as
  // soon as the next one starts, and texts are written in their cells.
  std::string temporaryFolder = folder.string();
  // tmpdir is a char pointer, so the folder is kept in a named string that lives while the
  // workbook is open.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = temporaryFolder.data();
  const XlsxLibrary& xlsx = xlsxLibrary();
  lxw_workbook* workbook = xlsx.newWorkbook(file.path.c_str(), &options);
  if (workbook == nullptr) throw XlsxError("cannot start the workbook");
  try {
    // One shared header format, bold and centred with a background colour, is passed to every
    // sheet's header row.
    lxw_format* header = xlsx.addFormat(workbook);
    xlsx.setBold(header);
    xlsx.setAlign(header, LXW_ALIGN_CENTER);
    xlsx.setBackground(header, 0xDCE6F1);
    for (const XlsxSheet& sheet : sheets) writeSheet(workbook, header, sheet);
  } catch (...) {
    // On failure the workbook is closed to free it, its result is ignored and the first error is
    // rethrown.
    xlsx.close(workbook);  // frees it; the file goes with `file`
    throw;
  }
  // Closing writes the package to the file, so its error is checked before the bytes are read.
  check(xlsx.close(workbook), "packaging the workbook");
  return readWhole(file.path);
}

// Both steps in one call: the sheets hold references into the arguments, which live until
// xlsxBytes returns.
std::string dataWorkbook(const Solution& solution, const Profile& profile, double angularVelocity,
                         const Project& project, Language language) {
  return xlsxBytes(dataWorkbookSheets(solution, profile, angularVelocity, project, language));
}

// Only the extension is added; the base name is used as given.
std::string xlsxFileName(std::string_view exportBaseName) {
  return std::string(exportBaseName) + ".xlsx";
}

}  // namespace lobewright
