// Every computed table of a design as one spreadsheet workbook (.xlsx): the cam contour, the
// pitch curve, the SVAJ data per radian of cam angle and per second of follower time, the
// pressure angles, the radii of curvature and the definition of every segment's law with the
// solved parameters of custom laws. The sheets are plain rows of cells, produced one row at a
// time as the writer packages them with libxlsxwriter, so a sheet of a million samples is never
// held whole; the writer hands back the file's bytes.
#pragma once

#include "engine/cycle.h"
#include "geometry/profile.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <cstddef>
#include <functional>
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
  std::size_t rowCount = 0;         // below the header
  // Fills `cells` (cleared first) with row `index` below the header, 0 first; rows may differ
  // in length. The writer asks for each row once, in order.
  std::function<void(std::size_t index, std::vector<XlsxCell>& cells)> row;
};

// A sheet whose rows are all given here (short tables).
XlsxSheet sheetOfRows(std::string name, std::vector<std::string> header, std::vector<double> widths,
                      std::vector<std::vector<XlsxCell>> rows);

// Raised when the workbook cannot be packaged (the library's reason in what()).
struct XlsxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The sheets of a design's data workbook, in order, with texts in `language` and lengths in
// `unit`: contour, pitch curve (roller), cam SVAJ, follower SVAJ for ω rad/s, pressure angle,
// radius of curvature (roller), curve definitions. The solved parameters of custom laws are
// those of the project's cycle as the main window solves it (its points, chosen laws, match mode
// and custom curves), which is where `solution` comes from. The sheets read `solution` and
// `profile` as their rows are asked for: both must outlive them. Raises std::invalid_argument
// when the profile's samples do not match the solution's.
std::vector<XlsxSheet> dataWorkbookSheets(const Solution& solution, const Profile& profile,
                                          double angularVelocity, const Project& project,
                                          Language language);

// The packaged workbook's bytes. It is written to a temporary file in the temporary folder,
// read back and removed, also on failure; the library streams each row to its own temporary
// files there as it is written, so memory holds about one row of each sheet and the finished
// file. Raises XlsxError.
std::string xlsxBytes(std::span<const XlsxSheet> sheets);

// dataWorkbookSheets packaged by xlsxBytes.
std::string dataWorkbook(const Solution& solution, const Profile& profile, double angularVelocity,
                         const Project& project, Language language);

// The name a save dialog offers: the export base name followed by ".xlsx".
std::string xlsxFileName(std::string_view exportBaseName);

}  // namespace lobewright
