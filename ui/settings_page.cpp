/*
 * Hosts a SettingsWindow as a shell page. It has three tabs (calculation, interface and curves)
 * and a footer with an error line and OK, Apply and Cancel. window_ holds the working copy and its
 * rules, and the page only shows what it reports: fields_ for the form tabs, refreshCurves() for
 * the curve list, showError() for the footer and the equation tooltip for one curve at a time.
 * reload() restarts from the stored draft and runs when the page is built and on an aux-refresh
 * event. OK and Apply hand the page itself to window_.apply, and sendSettings, applyLanguage,
 * applyTheme and closeSettings are the page's actions toward the host and the shared context.
 */
#include "ui/settings_page.h"

#include "engine/catalogue.h"
#include "ui/aux_windows.h"
#include "ui/equation_tooltip.h"
#include "ui/settings_fields.h"
#include "workspace/user_store.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace lobewright {

namespace {

// The layout's one spacing unit.
constexpr int kUnit = 8;

// With kUnit = 8, margins and column spacing are 16 and row spacing is 12. Rows never wrap, so
// labels stay beside their fields.
QFormLayout* formOn(QWidget* tab) {
  auto* form = new QFormLayout(tab);
  form->setContentsMargins(2 * kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit);
  form->setHorizontalSpacing(2 * kUnit);
  form->setVerticalSpacing(kUnit + kUnit / 2);
  form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->setRowWrapPolicy(QFormLayout::DontWrapRows);
  return form;
}

}  // namespace

// window_ starts without a draft but with the current language and theme; the reload() at the end
// of the body fills it from the store.
SettingsPage::SettingsPage(ShellServices& services, HostConnection& host,
                           const PageAddress& address)
    : ShellPage(services, host, address),
      window_(std::nullopt, context().language(), context().theme()),
      tabs_(new QTabWidget(this)),
      fields_(nullptr),
      allCurves_(new QCheckBox(this)),
      curvesNote_(new QLabel(this)),
      curveScroll_(new QScrollArea(this)),
      tooltip_(new EquationTooltipView(context(), this)),
      error_(new QLabel(this)),
      ok_(new QPushButton(this)),
      apply_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
  // The tab pages have no parent until addTab takes them.
  auto* calculation = new QWidget;
  auto* interface = new QWidget;
  auto* curves = new QWidget;
  fields_ = new SettingsFields(context(), window_, this);
  fields_->addCalculationRows(*formOn(calculation));
  QFormLayout* interfaceForm = formOn(interface);
  fields_->addAppearanceRows(*interfaceForm);
  fields_->addDisplayRows(*interfaceForm);
  buildCurveList(curves);
  // Tab titles are left empty for retranslate(), which names them by index 0 to 2. The index is
  // also cast to SettingsTab, so this order must match that enum.
  tabs_->addTab(calculation, QString());
  tabs_->addTab(interface, QString());
  tabs_->addTab(curves, QString());

  error_->setProperty("role", QStringLiteral("error"));
  error_->setWordWrap(true);
  error_->setAccessibleName(QStringLiteral("alert"));
  auto* footer = new QHBoxLayout;
  footer->setSpacing(kUnit);
  footer->addWidget(error_, 1);
  footer->addWidget(ok_);
  footer->addWidget(apply_);
  footer->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kUnit + kUnit / 2, kUnit + kUnit / 2, kUnit + kUnit / 2,
                             kUnit + kUnit / 2);
  layout->setSpacing(kUnit + kUnit / 2);
  layout->addWidget(tabs_, 1);
  layout->addLayout(footer);

  // A tab switch is recorded in the window and drops any open tooltip, since its row may no longer
  // be shown.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    window_.setTab(static_cast<SettingsTab>(index));
    hideEquations();
  });
  connect(ok_, &QPushButton::clicked, this, [this] { applyClicked(true); });
  connect(apply_, &QPushButton::clicked, this, [this] { applyClicked(false); });
  // Cancel (and Escape) closes without sending: the main window, language and theme stay as they
  // were.
  connect(cancel_, &QPushButton::clicked, this, &SettingsPage::closeWindow);
  connect(fields_, &SettingsFields::edited, this, &SettingsPage::hideEquations);
  ok_->setDefault(true);
  ok_->setAutoDefault(true);
  // Texts come first, then reload() puts in the draft's values.
  retranslate();
  reload();
}

void SettingsPage::buildCurveList(QWidget* tab) {
  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(kUnit, kUnit / 2, kUnit, kUnit / 2);
  rows->setSpacing(0);
  // rows_ follows curveOptions() order, and refreshCurves() pairs it by index with
  // window_.curveRows().
  for (const std::string_view code : curveOptions()) {
    auto* row = new QWidget(list);
    auto* box = new QCheckBox(row);
    auto* info = new QToolButton(row);
    info->setText(QStringLiteral("i"));
    info->setFixedSize(22, 22);
    info->setFocusPolicy(Qt::StrongFocus);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 1, 0, 1);
    line->addWidget(box);
    line->addStretch();
    line->addWidget(info);
    rows->addWidget(row);
    rows_.push_back({code, row, box, info});
    box->installEventFilter(this);
    info->installEventFilter(this);
    connect(box, &QCheckBox::clicked, this, [this, code](bool checked) {
      window_.setCurveEnabled(code, checked);
      refreshCurves();
    });
    // The lambda captures the row's index rather than a reference, because rows_ may reallocate as
    // later rows are pushed.
    connect(info, &QToolButton::clicked, this,
            [this, index = rows_.size() - 1] { showEquations(rows_[index]); });
  }
  curveScroll_->setWidget(list);
  curveScroll_->setWidgetResizable(true);
  curveScroll_->setFrameShape(QFrame::StyledPanel);
  // A scrolled row leaves its tooltip behind.
  connect(curveScroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          &SettingsPage::hideEquations);

  curvesNote_->setWordWrap(true);
  curvesNote_->setProperty("role", QStringLiteral("muted"));
  connect(allCurves_, &QCheckBox::clicked, this, [this](bool checked) {
    window_.setAllCurvesEnabled(checked);
    refreshCurves();
  });
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(2 * kUnit, 2 * kUnit, 2 * kUnit, 2 * kUnit);
  layout->setSpacing(kUnit);
  layout->addWidget(allCurves_);
  layout->addWidget(curvesNote_);
  layout->addWidget(curveScroll_, 1);
}

// The tab is set with signals blocked, so the restored tab is not written back through
// currentChanged and does not hide anything twice.
void SettingsPage::reload() {
  window_.reload(services().store.value(draftKey(kSettingsWindow)), context().language(),
                 context().theme());
  {
    const QSignalBlocker blocker(tabs_);
    tabs_->setCurrentIndex(static_cast<int>(window_.tab()));
  }
  curveScroll_->verticalScrollBar()->setValue(0);
  hideEquations();
  fields_->refresh();
  refreshCurves();
  showError();
}

// states[i] is read for every row, so curveRows() must return at least as many entries as rows_
// holds.
void SettingsPage::refreshCurves() {
  allCurves_->setChecked(window_.allCurvesEnabled());
  const std::vector<SettingsCurveRow> states = window_.curveRows();
  for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].box->setChecked(states[i].enabled);
}

// The row's top and bottom, mapped into page coordinates, together with the page height let the
// window choose the tooltip's top. The tooltip then spans the page width less a margin on each
// side.
void SettingsPage::showEquations(const CurveRow& row) {
  // A focused button may sit outside the scrolled view; its row comes into view first.
  curveScroll_->ensureWidgetVisible(row.row, 0, 0);
  const QPoint top = row.row->mapTo(this, QPoint(0, 0));
  window_.showTooltip(row.code, top.y(), top.y() + row.row->height(), height());
  tooltip_->setCurve(row.code);
  tooltip_->setGeometry(kEquationTooltipMargin, window_.tooltip()->top,
                        width() - 2 * kEquationTooltipMargin, kEquationTooltipHeight);
  tooltip_->show();
  tooltip_->raise();
}

void SettingsPage::hideEquations() {
  window_.hideTooltip();
  tooltip_->hide();
}

// The box shows equations on hover only, and the info button on hover or focus. Leaving either one
// hides them. Events always pass on to the base filter, so nothing is consumed here.
bool SettingsPage::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::Enter || type == QEvent::FocusIn) {
    for (const CurveRow& row : rows_) {
      // The name on hover; the button on hover or focus.
      if (watched == row.info || (watched == row.box && type == QEvent::Enter)) {
        showEquations(row);
      }
    }
  } else if (type == QEvent::Leave || type == QEvent::FocusOut) {
    const bool ownRow = std::any_of(rows_.begin(), rows_.end(), [&](const CurveRow& row) {
      return watched == row.info || (watched == row.box && type == QEvent::Leave);
    });
    if (ownRow) hideEquations();
  }
  return ShellPage::eventFilter(watched, event);
}

// The error line is refreshed after every apply, so a success clears an earlier message.
void SettingsPage::applyClicked(bool close) {
  window_.apply(*this, close);
  showError();
}

void SettingsPage::showError() {
  const auto& error = window_.error();
  error_->setText(error ? QString::fromStdString(error->text(context().language())) : QString());
}

// The settings arrive as JSON text and are parsed into the command's "settings" argument. A failed
// call only logs a warning and returns false.
bool SettingsPage::sendSettings(const std::string& settingsJson) {
  const CommandAnswer answer =
      host().call(commands::kApplySettingsToMain, {{"settings", JsonValue::parse(settingsJson)}});
  if (!answer.ok()) qWarning("Unable to apply the Lobewright settings.");
  return answer.ok();
}

void SettingsPage::applyLanguage(Language language) {
  context().setLanguage(language);
}

void SettingsPage::applyTheme(Theme theme) {
  context().setTheme(theme);
}

bool SettingsPage::closeSettings() {
  const bool closed = host().call(commands::kCloseCurrentWindow).ok();
  if (!closed) qWarning("Unable to close the Lobewright window.");
  return closed;
}

void SettingsPage::pageEvent(const std::string& name, const JsonValue& detail) {
  (void)detail;
  if (name == events::kAuxRefresh) reload();
}

// Curve names and the info buttons' accessible names are rebuilt in the new language. showError()
// then translates any current error again.
void SettingsPage::retranslate() {
  tabs_->setTabText(0, context().translate("calculation"));
  tabs_->setTabText(1, context().translate("interface"));
  tabs_->setTabText(2, context().translate("curves"));
  fields_->retranslate();
  allCurves_->setText(context().translate("allCurves"));
  curvesNote_->setText(context().translate("curvesNote"));
  for (const CurveRow& row : rows_) {
    const std::string name = settingsCurveName(row.code, context().language());
    row.box->setText(QString::fromStdString(name));
    row.info->setAccessibleName(context().translate("viewEquationsFor", {{"name", name}}));
  }
  ok_->setText(context().translate("ok"));
  apply_->setText(context().translate("apply"));
  cancel_->setText(context().translate("cancel"));
  showError();
}

}  // namespace lobewright
