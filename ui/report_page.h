// The project report window: the snapshot the main window left in the shared store, shown as a
// document (title, project name, the seven sections with their rows, tables and nested
// sections), with Export to PDF through the host's report save dialog and Ok to close.
#pragma once

#include "ui/shell_page.h"
#include "workspace/report_window.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace lobewright {

class ReportPage : public ShellPage {
  Q_OBJECT

 public:
  ReportPage(ShellServices& services, HostConnection& host, const PageAddress& address);

  const ReportWindow& window() const { return window_; }
  QPushButton* exportButton() const { return export_; }
  QPushButton* okButton() const { return ok_; }
  QLabel* statusLabel() const { return status_; }
  QWidget* document() const { return document_; }

  // Export to PDF, as the button does it.
  void exportPdf();

 protected:
  void pageEvent(const std::string& name, const JsonValue& detail) override;
  void retranslate() override;

 private:
  // Reads the snapshot again and rebuilds the document; the status line is cleared.
  void reload();
  void buildDocument();
  void addSection(QVBoxLayout& layout, const ReportSection& section, int level);
  void showState();

  ReportWindow window_;
  QScrollArea* scroll_;
  QWidget* document_ = nullptr;
  QLabel* status_;
  QPushButton* export_;
  QPushButton* ok_;
};

}  // namespace lobewright
