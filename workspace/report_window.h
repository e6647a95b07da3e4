// The project report from the main window's side (the snapshot it hands over) and the report
// window's behaviour: the snapshot read from the shared store, the document's language, and
// Export to PDF with its busy mark and status line. The report page only draws this.
#pragma once

#include "export/report.h"
#include "i18n/dictionary.h"
#include "workspace/project_files.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

class MainController;

// The report of what the main window holds: its project with the cam model's data, the result
// its charts show (none without one), the cam model's profile and angular velocity, in the
// window's language.
ReportData projectReportData(
    const MainController& controller, std::string exportBaseName,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// A report ready to be saved: the name the save dialog offers and the file's bytes.
struct ReportPdf {
  std::string fileName;
  std::string bytes;
};

enum class ReportStatus { none, exported, failed };

class ReportWindow {
 public:
  // Reads the stored snapshot (none when the store has no text); the status line is cleared.
  // Without accepted data the window shows its failure text in `interfaceLanguage`.
  void load(const std::optional<std::string>& storedText, Language interfaceLanguage);

  const std::optional<ReportData>& data() const { return data_; }
  const std::vector<ReportSection>& sections() const { return sections_; }
  // The report's language, or the interface's without data.
  Language language() const { return language_; }
  std::string title() const { return reportTitle(language_); }
  bool busy() const { return busy_; }
  bool exportEnabled() const { return data_.has_value() && !busy_; }
  ReportStatus status() const { return status_; }
  // The status line's text ("" when there is none) and the export button's label.
  std::string statusText() const;
  std::string exportLabel() const;

  // Export, in two steps around the host's save dialog. The first marks the window busy, clears
  // the status and builds the PDF and its name; nothing when there is nothing to export, or when
  // the PDF could not be built (the status then says so and busy ends).
  std::optional<ReportPdf> beginExport();
  // The dialog's answer ends the export: a saved file shows success, a cancelled dialog nothing,
  // a failure the error text with the host's reason.
  void finishExport(const SaveDialogAnswer& answer);

 private:
  std::optional<ReportData> data_;
  std::vector<ReportSection> sections_;
  Language language_ = Language::pt;
  bool busy_ = false;
  ReportStatus status_ = ReportStatus::none;
  std::string failure_;  // the host's text for a failed write
};

}  // namespace lobewright
