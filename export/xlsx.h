// Every computed table of a design as one spreadsheet workbook (.xlsx): the cam contour, the
// pitch curve, the SVAJ data per radian of cam angle and per second of follower time, the
// pressure angles, the radii of curvature and the definition of every segment's law with the
// solved parameters of custom laws. The sheets are plain rows of cells; the writer packages them
// with libxlsxwriter and hands back the file's bytes.
#pragma once

#include "engine/cycle.h"
#include "geometry/profile.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace lobewright {

// An empty cell, a number or a text. A number that is not finite and an empty text are written
// as empty cells: a spreadsheet has no infinity, and a NaN would corrupt the file.
using XlsxCell = std::variant<std::monostate, double, std::string>;

struct XlsxSheet {
  std::string name;                 // at most 31 characters, none of []:*?/\ (the format's rule)
  std::vector<std::string> header;  // the first row: bold, centred, filled, frozen
  std::vector<double> widths;       // in character units, in column order
  std::vector<std::vector<XlsxCell>> rows;  // below the header; rows may differ in length
};

// Raised when the workbook cannot be packaged (the library's reason in what()).
struct XlsxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The sheets of a design's data workbook, in order, with texts in `language` and lengths in
// `unit`: contour, pitch curve (roller), cam SVAJ, follower SVAJ for ω rad/s, pressure angle,
// radius of curvature (roller), curve definitions. The solved parameters of custom laws are
// those of the project's cycle as the main window solves it (its points, chosen laws, match mode
// and custom curves), which is where `solution` comes from. Raises std::invalid_argument when
// the profile's samples do not match the solution's.
std::vector<XlsxSheet> dataWorkbookSheets(const Solution& solution, const Profile& profile,
                                          double angularVelocity, const Project& project,
                                          Language language);

// The packaged workbook's bytes. It is written to a temporary file, read back and removed, also
// on failure. Raises XlsxError.
std::string xlsxBytes(std::span<const XlsxSheet> sheets);

// dataWorkbookSheets packaged by xlsxBytes.
std::string dataWorkbook(const Solution& solution, const Profile& profile, double angularVelocity,
                         const Project& project, Language language);

// The name a save dialog offers: the export base name followed by ".xlsx".
std::string xlsxFileName(std::string_view exportBaseName);

}  // namespace lobewright
