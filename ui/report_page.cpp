/*
 * Report window page that loads the report from the stored draft under the report window's key and
 * lays it out as a scrolling document above a footer with status, export and OK. reload rebuilds
 * the whole document from window_ and then refreshes the footer through showState. The document
 * holds titled sections with label-value rows, tables and SVG charts, with nested sections drawn
 * recursively. exportPdf hands the report's bytes to the host's save dialog and feeds the answer
 * back into window_. Refresh events reload, and a language change reloads only while there is no
 * report data.
 */
#include "ui/report_page.h"

#include "export/svg.h"
#include "ui/aux_windows.h"
#include "workspace/user_store.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace lobewright {

namespace {

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

// Labels wrap and can be selected with the mouse; the font changes only when bold or scaled, and a
// scale of 1.6 multiplies the point size by 1.6.
QLabel* textLabel(const std::string& text, QWidget* parent, bool bold = false, double scale = 1.0) {
  auto* label = new QLabel(qs(text), parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (bold || scale != 1.0) {
    QFont font = label->font();
    font.setBold(bold);
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
  }
  return label;
}

// A table as tall as its rows: the document scrolls, the table only sideways when it is wider.
QTableWidget* reportTable(const ReportTable& table, QWidget* parent) {
  // A row shorter than the headers leaves its last cells empty, and values beyond the header count
  // are dropped.
  const int columns = static_cast<int>(table.headers.size());
  auto* widget = new QTableWidget(static_cast<int>(table.rows.size()), columns, parent);
  QStringList headers;
  for (const std::string& header : table.headers) headers << qs(header);
  widget->setHorizontalHeaderLabels(headers);
  for (int r = 0; r < widget->rowCount(); ++r) {
    const std::vector<std::string>& row = table.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < columns && c < static_cast<int>(row.size()); ++c)
      widget->setItem(r, c, new QTableWidgetItem(qs(row[static_cast<std::size_t>(c)])));
  }
  widget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  widget->setSelectionMode(QAbstractItemView::NoSelection);
  widget->setFocusPolicy(Qt::NoFocus);
  widget->verticalHeader()->hide();
  widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  widget->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  widget->horizontalHeader()->setStretchLastSection(true);
  // One line per row, all rows alike: cells hold short values, and a long one widens its column.
  widget->setWordWrap(false);
  widget->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // A fixed row height lets fitHeight compute the table's height from the row count alone.
  widget->verticalHeader()->setDefaultSectionSize(widget->fontMetrics().height() + 8);
  // Example: a 24-pixel header, a 1-pixel frame and 3 rows of 22 give 24 + 2 + 66 = 92 pixels,
  // plus the scroll bar's height when columns overflow.
  const auto fitHeight = [widget] {
    int height = widget->horizontalHeader()->sizeHint().height() + 2 * widget->frameWidth();
    height += widget->rowCount() * widget->verticalHeader()->defaultSectionSize();
    // Room for the sideways scroll bar only while the table is wider than the window.
    if (widget->horizontalScrollBar()->maximum() > 0)
      height += widget->horizontalScrollBar()->sizeHint().height();
    widget->setFixedHeight(height);
  };
  fitHeight();
  // The scroll range changes whenever the columns or the table's width change, so the height is
  // refitted as the sideways bar appears or goes.
  QObject::connect(widget->horizontalScrollBar(), &QScrollBar::rangeChanged, widget, fitHeight);
  return widget;
}

// A chart of the report as the PDF has it: the same drawing, as an SVG scaled to the document's
// width (never above twice its own size), its proportions kept, on its own white.
class FigureView : public QWidget {
 public:
  // The caller passes only figures of positive width and height, so the aspect division is
  // defined.
  FigureView(const ChartFigure& figure, QWidget* parent)
      : QWidget(parent),
        renderer_(QByteArray::fromStdString(chartSvg(figure)), this),
        aspect_(figure.height / figure.width),
        maximumWidth_(static_cast<int>(2 * figure.width)) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setObjectName(QStringLiteral("reportFigure"));
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    // Example: a 300 by 150 figure has aspect 0.5 and a 600 cap, so an 800-wide view is 300 tall
    // and a 400-wide view 200.
    return static_cast<int>(std::lround(std::min(width, maximumWidth_) * aspect_));
  }
  // Half the cap is the figure's own width, so the preferred size is the figure's own size.
  QSize sizeHint() const override { return {maximumWidth_ / 2, heightForWidth(maximumWidth_ / 2)}; }
  const QSvgRenderer& renderer() const { return renderer_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int width = std::min(this->width(), maximumWidth_);
    // The drawing starts at the left edge; a view wider than the cap leaves empty space on the
    // right.
    renderer_.render(&painter, QRectF(0, 0, width, heightForWidth(width)));
  }

 private:
  QSvgRenderer renderer_;
  double aspect_;
  int maximumWidth_;
};

}  // namespace

ReportPage::ReportPage(ShellServices& services, HostConnection& host, const PageAddress& address)
    : ShellPage(services, host, address),
      scroll_(new QScrollArea(this)),
      status_(new QLabel(this)),
      export_(new QPushButton(this)),
      ok_(new QPushButton(this)) {
  // The document follows the viewport's width, which the wrapping labels and height-for-width
  // figures need to lay out.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  status_->setWordWrap(true);

  auto* footer = new QHBoxLayout;
  footer->setContentsMargins(16, 8, 16, 12);
  footer->setSpacing(8);
  footer->addWidget(status_, 1);
  footer->addWidget(export_);
  footer->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroll_, 1);
  layout->addLayout(footer);

  connect(export_, &QPushButton::clicked, this, &ReportPage::exportPdf);
  connect(ok_, &QPushButton::clicked, this, &ReportPage::closeWindow);
  ok_->setDefault(true);
  reload();
  ok_->setFocus();
}

void ReportPage::reload() {
  // Read with the interface's current language; from then on the report keeps the language it was
  // loaded with.
  window_.load(services().store.value(draftKey(kReportWindow)), context().language());
  buildDocument();
  showState();
}

void ReportPage::buildDocument() {
  auto* document = new QWidget;
  document->setObjectName(QStringLiteral("reportDocument"));
  auto* layout = new QVBoxLayout(document);
  layout->setContentsMargins(24, 20, 24, 20);
  layout->setSpacing(6);
  const std::optional<ReportData>& report = window_.data();
  // Without report data only a centred error text is shown, and the footer still comes from
  // showState.
  if (!report) {
    auto* failure = textLabel(translate("reportDataUnavailable", {}, window_.language()), document);
    failure->setProperty("role", QStringLiteral("error"));
    failure->setAlignment(Qt::AlignCenter);
    layout->addWidget(failure, 1);
  } else {
    layout->addWidget(textLabel(window_.title(), document, true, 1.6));
    // An empty project name shows as "-".
    auto* name = textLabel(report->projectName.empty() ? "-" : report->projectName, document);
    name->setProperty("role", QStringLiteral("muted"));
    layout->addWidget(name);
    auto* rule = new QFrame(document);
    rule->setFrameShape(QFrame::HLine);
    layout->addWidget(rule);
    for (const ReportSection& section : window_.sections()) addSection(*layout, section, 0);
    layout->addStretch();
  }
  scroll_->setWidget(document);  // the previous document is deleted
  document_ = document;
}

void ReportPage::addSection(QVBoxLayout& layout, const ReportSection& section, int level) {
  // Margins grow with nesting: left margin is 12 times the level, and nested boxes sit inside
  // their parent's box, so a level-2 title starts 12 + 24 = 36 pixels in.
  auto* box = new QWidget;  // adopted by the layout's widget
  auto* inner = new QVBoxLayout(box);
  inner->setContentsMargins(12 * level, level == 0 ? 12 : 6, 0, 0);
  inner->setSpacing(6);
  inner->addWidget(textLabel(section.title, box, true, level == 0 ? 1.2 : 1.05));
  if (level == 0) {
    auto* rule = new QFrame(box);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Plain);
    rule->setProperty("role", QStringLiteral("muted"));
    inner->addWidget(rule);
  }
  if (!section.rows.empty()) {
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(14);
    rows->setVerticalSpacing(3);
    // Column 0 holds labels of at least 200 pixels and column 1 takes the rest of the width for
    // values.
    rows->setColumnStretch(1, 1);
    for (std::size_t i = 0; i < section.rows.size(); ++i) {
      const int r = static_cast<int>(i);
      // Labels are bold at the top two levels only.
      auto* label = textLabel(section.rows[i].label, box, level <= 1);
      label->setMinimumWidth(200);
      rows->addWidget(label, r, 0, Qt::AlignTop);
      rows->addWidget(textLabel(section.rows[i].value, box), r, 1, Qt::AlignTop);
    }
    inner->addLayout(rows);
  }
  for (const ReportTable& table : section.tables) {
    if (table.title) inner->addWidget(textLabel(*table.title, box, true));
    inner->addWidget(reportTable(table, box));
    inner->addSpacing(6);
  }
  for (const ChartFigure& figure : section.figures) {
    // The negated tests also skip NaN sizes, which would otherwise reach the aspect division.
    if (!(figure.width > 0) || !(figure.height > 0)) continue;
    inner->addWidget(new FigureView(figure, box));
    inner->addSpacing(8);
  }
  layout.addWidget(box);
  // Nested sections go into this box's layout after its rows, tables and figures.
  for (const ReportSection& nested : section.sections) addSection(*inner, nested, level + 1);
}

void ReportPage::showState() {
  const Language language = window_.language();
  export_->setText(qs(window_.exportLabel()));
  export_->setEnabled(window_.exportEnabled());
  ok_->setText(qs(translate("ok", {}, language)));
  status_->setText(qs(window_.statusText()));
  status_->setProperty("role", window_.status() == ReportStatus::failed ? QStringLiteral("error")
                                                                        : QStringLiteral("muted"));
  // Repolishing makes the style sheet apply the changed role property.
  status_->style()->unpolish(status_);
  status_->style()->polish(status_);
}

void ReportPage::exportPdf() {
  // An empty result means there is nothing to export; showState runs before the call so the footer
  // reflects the export's state during the dialog.
  const std::optional<ReportPdf> pdf = window_.beginExport();
  showState();
  if (pdf) {
    // The dialog is modal: the busy text shows while it is open.
    const CommandAnswer answer =
        host().call(commands::kSaveReportPdfDialog,
                    {{"fileName", pdf->fileName}, {"content", byteList(pdf->bytes)}});
    // An answer that is ok but not a string leaves saved default-constructed when it reaches
    // finishExport.
    SaveDialogAnswer saved;
    if (!answer.ok()) {
      saved = {SaveDialogAnswer::Kind::failed, {}, *answer.error};
    } else if (answer.value.is_string()) {
      saved = {SaveDialogAnswer::Kind::saved, answer.value.get<std::string>(), {}};
    }
    window_.finishExport(saved);
  }
  // Logged in addition to the status text, which showState then shows with the error role.
  if (window_.status() == ReportStatus::failed) qWarning("Lobewright PDF report export failed.");
  showState();
}

void ReportPage::pageEvent(const std::string& name, const JsonValue& detail) {
  (void)detail;
  // A refresh rebuilds the document from the stored draft.
  if (name == events::kAuxRefresh) reload();
}

void ReportPage::retranslate() {
  // The report keeps its own language; only the failure text follows the interface.
  if (!window_.data()) reload();
}

}  // namespace lobewright
