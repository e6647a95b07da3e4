/*
 * Builds the report snapshot from the main controller and runs the report window's state: loading
 * a stored snapshot, the status line, and a two-step PDF export. projectReportData solves the
 * selected curves again only to recover the laws, then puts the displayed samples on top as the
 * plot. beginExport marks the window busy; finishExport, called with the save dialog's answer or
 * with a failed answer when the PDF cannot be built, is what ends busy. load resets the status but
 * not the busy mark.
 */
#include "workspace/report_window.h"

#include "export/pdf.h"
#include "workspace/chart_figures.h"
#include "workspace/cycle_rules.h"
#include "workspace/main_controller.h"

#include <exception>

namespace lobewright {

ReportData projectReportData(const MainController& controller, std::string exportBaseName,
                             std::chrono::system_clock::time_point now) {
  const Project& project = controller.project();
  const CamModel& cam = controller.camModel();
  std::optional<CycleResult> cycle;
  if (const std::optional<Solution>& shown = controller.displayedSolution()) {
    // The charts keep the samples only; the laws that made them (a closing dwell included) and
    // their continuity come from solving the same selection again.
    try {
      cycle = solveWorkspaceCycle(project.points, project.selectedCurves,
                                  project.settings.resultResolution, false, project.curveMatchMode,
                                  project.customCurves);
    } catch (const std::exception&) {
      // A solve that throws leaves no partial result; the next line still creates an empty
      // CycleResult so the displayed samples reach the report without laws.
      cycle.reset();
    }
    if (!cycle) cycle = CycleResult{};
    // The plot always comes from the displayed solution and replaces whatever the solve sampled.
    cycle->plot = *shown;
  }
  const Profile* profile = cam.profile() ? &*cam.profile() : nullptr;
  // The profile is passed only together with a cycle, so a report without a result has no profile
  // either.
  ReportData data = buildReportData(controller.language(), std::move(exportBaseName), project,
                                    cycle ? &*cycle : nullptr, cycle ? profile : nullptr,
                                    cam.angularVelocity(), now);
  data.figures = reportFigures(controller);
  return data;
}

void ReportWindow::load(const std::optional<std::string>& storedText, Language interfaceLanguage) {
  // Text that readReportData rejects leaves no data, so export stays disabled and the interface
  // language is used.
  data_ = storedText ? readReportData(*storedText) : std::nullopt;
  sections_ = data_ ? reportSections(*data_) : std::vector<ReportSection>{};
  language_ = data_ ? data_->lang : interfaceLanguage;
  status_ = ReportStatus::none;
}

std::string ReportWindow::statusText() const {
  switch (status_) {
    case ReportStatus::exported:
      return translate("reportPdfExported", {}, language_);
    case ReportStatus::failed:
      if (failure_.empty()) return translate("reportPdfExportError", {}, language_);
      return translate("reportPdfExportFailed", {{"reason", failure_}}, language_);
    case ReportStatus::none:
      break;
  }
  return {};
}

std::string ReportWindow::exportLabel() const {
  return translate(busy_ ? "reportExporting" : "reportExportPdf", {}, language_);
}

std::optional<ReportPdf> ReportWindow::beginExport() {
  if (!exportEnabled()) return std::nullopt;
  busy_ = true;
  status_ = ReportStatus::none;
  try {
    return ReportPdf{reportFileName(*data_), writeReportPdf(*data_)};
  } catch (const std::exception&) {
    // An empty error text makes statusText show the generic export error, not the form that
    // carries a reason.
    finishExport({SaveDialogAnswer::Kind::failed, {}, {}});
    return std::nullopt;
  }
}

void ReportWindow::finishExport(const SaveDialogAnswer& answer) {
  if (answer.kind == SaveDialogAnswer::Kind::saved) status_ = ReportStatus::exported;
  if (answer.kind == SaveDialogAnswer::Kind::failed) status_ = ReportStatus::failed;
  // Saved and cancelled answers clear the reason, so an earlier failure's text never shows again.
  failure_ = answer.kind == SaveDialogAnswer::Kind::failed ? answer.error : std::string();
  busy_ = false;
}

}  // namespace lobewright
