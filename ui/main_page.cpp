#include "ui/main_page.h"

#include "ui/about_page.h"
#include "ui/cam_data_panel.h"
#include "ui/cam_view.h"
#include "ui/correction_panel.h"
#include "ui/curve_editor_panel.h"
#include "ui/displacement_chart.h"
#include "ui/page_overlay.h"
#include "ui/results_panel.h"
#include "ui/segment_panel.h"
#include "ui/settings_fields.h"
#include "ui/solutions_panel.h"
#include "ui/update_notice.h"
#include "ui/workspace_area.h"
#include "workspace/correction_dialog.h"
#include "workspace/settings_window.h"
#include "workspace/top_bar.h"
#include "workspace/user_store.h"
#include "workspace/window_messages.h"

#include <QAccessible>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace lobewright {

namespace {

// The in-page correction dialog lives as long as its overlay.
class InPageCorrection : public QObject {
 public:
  InPageCorrection(CorrectionSnapshot snapshot, CorrectionDialogPort& port, QObject* parent)
      : QObject(parent), dialog(std::move(snapshot), port) {}

  CorrectionDialog dialog;
};

// The in-page dialog is as large as the correction window; its content scrolls within.
constexpr int kCorrectionDialogWidth = 780;
constexpr int kCorrectionDialogHeight = 820;

// The top bar's property that names a control's command, as the menu reaches it.
constexpr const char* kCommandProperty = "lobewrightCommand";

QKeySequence shortcutKeys(const TopBarShortcut& shortcut) {
  return QKeySequence(
      QString::fromLatin1(shortcut.keys.data(), static_cast<qsizetype>(shortcut.keys.size())),
      QKeySequence::PortableText);
}

}  // namespace

MainPage::MainPage(ShellServices& services, HostConnection& host)
    : ShellPage(services, host),
      version_(hostVersion(host)),
      checker_(host, context(), services.manifest),
      link_(host, services.store),
      session_(link_, *this, context().language()),
      topBar_(new QWidget(this)),
      segments_(new SegmentPanel(session_.controller(), context(), this)),
      cam_(new CamDataPanel(session_.controller(), context(), this)),
      chart_(new DisplacementChart(session_.controller(), context(), host, this)),
      camView_(new CamView(session_.controller(), context(), host, this)),
      results_(new ResultsPanel(session_.controller(), context(), host, this)),
      fileMessage_(new QLabel(this)),
      message_(new QLabel(this)) {
  topBar_->setObjectName(QStringLiteral("topBar"));
  topBar_->setAttribute(Qt::WA_StyledBackground);
  topBar_->setFixedHeight(44);
  buildTopBar();
  addShortcuts();
  fileMessage_->setProperty("role", QStringLiteral("error"));
  fileMessage_->setAccessibleName(QStringLiteral("alert"));
  // A message naming a long path takes the room the bar has, on two lines if need be, and never
  // widens the window; the whole text stays in its tooltip.
  fileMessage_->setWordWrap(true);
  fileMessage_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  message_->setObjectName(QStringLiteral("floatingMessage"));
  message_->setAccessibleName(QStringLiteral("alert"));
  message_->setWordWrap(true);
  message_->setMargin(10);
  message_->hide();
  quietTimer_.setSingleShot(true);
  quietTimer_.setInterval(UndoHistory::kQuietTime);
  connect(&quietTimer_, &QTimer::timeout, this, [this] { session_.quietTimeElapsed(); });

  // Left the motion program, centre its diagram over the cam, right the results.
  // The cam data scroll when a short window leaves them less room than their rows and warnings.
  auto* camScroll = new QScrollArea(this);
  camScroll->setWidget(cam_);
  camScroll->setWidgetResizable(true);
  camScroll->setFrameShape(QFrame::NoFrame);
  workspace_ = new WorkspaceArea({segments_, camScroll, chart_, camView_, results_}, context(),
                                 services.store, this);
  workspace_->setChartHeadingHeight(chart_->headingHeight());

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topBar_);
  layout->addWidget(workspace_, 1);

  connect(results_, &ResultsPanel::junctionSelected, chart_,
          &DisplacementChart::setSelectedJunction);
  connect(segments_, &SegmentPanel::calculateRequested, this,
          [this] { pressCommand("tools.calculate_cam"); });
  connect(segments_, &SegmentPanel::viewSolutionsRequested, this,
          [this] { session_.showSolutions(); });
  connect(segments_, &SegmentPanel::editCurveRequested, this,
          [this](std::size_t segment) { session_.editCurve(segment); });
  connect(segments_, &SegmentPanel::newCurveRequested, this,
          [this](std::size_t segment, CurveFamily family) { session_.newCurve(segment, family); });
  connect(segments_, &SegmentPanel::correctionRequested, this,
          [this] { pressCommand("tools.correct_discontinuities"); });
  connect(&checker_, &UpdateChecker::inPageNoticeRequested, this, [this](const QString& version) {
    auto* notice = new InPageUpdateNotice(*this, context(), this->host(), version.toStdString(),
                                          this->services().downloadAddress);
    connect(notice, &InPageUpdateNotice::downloadSiteFailed, this, [this] {
      session_.showPageMessage(Message{"updateDownloadSiteError", {}});
    });
  });

  retranslate();
  themeApplied();
  projectChanged();
  barChanged();
}

MainPage::~MainPage() {
  // A field left with typed text commits when it loses the focus. Let it do so now, while the
  // controller it commits to still exists, rather than from the base class's teardown of the
  // children, after the members are gone.
  QWidget* focused = window()->focusWidget();
  if (focused && isAncestorOf(focused)) focused->clearFocus();
}

void MainPage::buildTopBar() {
  auto* bar = new QHBoxLayout(topBar_);
  bar->setContentsMargins(8, 4, 8, 4);
  bar->setSpacing(4);
  for (const TopBarControl& control : kTopBarControls) {
    auto* button = new QPushButton(topBar_);
    const std::string command(control.command);
    button->setProperty(kCommandProperty, QString::fromStdString(command));
    button->setProperty("labelKey", QString::fromUtf8(control.labelKey));
    button->setVisible(control.shown);
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, this, [this, command] { session_.run(command); });
    if (control.separatorBefore) bar->addSpacing(12);
    bar->addWidget(button);
    commands_.push_back(button);
  }
  bar->addSpacing(12);
  bar->addWidget(fileMessage_, 1);
}

void MainPage::addShortcuts() {
  for (const TopBarShortcut& shortcut : kTopBarShortcuts) {
    connect(new QShortcut(shortcutKeys(shortcut), this), &QShortcut::activated, this,
            [this, command = std::string(shortcut.command)] {
              // A dialog drawn over the page keeps the keys from the workspace behind it.
              if (findChild<PageOverlay*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
              pressCommand(command);
            });
  }
}

void MainPage::projectChanged() {
  // The fields being typed into follow at once; the drawings follow once the change is complete,
  // so that the changes one action makes (a load, a reconciled edit, a preview) draw once.
  segments_->refresh();
  cam_->refresh();
  if (drawingPending_) return;
  drawingPending_ = true;
  QMetaObject::invokeMethod(this, &MainPage::drawResults, Qt::QueuedConnection);
}

void MainPage::drawResults() {
  drawingPending_ = false;
  chart_->refresh();
  camView_->refresh();
  results_->refresh();
}

void MainPage::showSolutionsInPage(const SolutionsSnapshot& snapshot) {
  // The view lives as long as the panel that draws it.
  auto view = std::make_shared<SolutionsView>(snapshot);
  auto* panel = new SolutionsPanel(context());
  panel->setView(view.get());
  connect(panel, &QObject::destroyed, panel, [view] {});
  auto* overlay = new PageOverlay(*this, panel);
  connect(panel, &SolutionsPanel::solutionClicked, this, [this](const QStringList& sequence) {
    CurveSequence curves;
    for (const QString& code : sequence) curves.push_back(code.toStdString());
    session_.selectSolution(std::move(curves));
  });
  connect(panel, &SolutionsPanel::useSelectedClicked, overlay, &QWidget::close);
}

void MainPage::showSettingsInPage(const ProjectSettings& settings) {
  // The calculation and display settings over the page; the working copy lives as long as the
  // dialog that edits it.
  auto window = std::make_shared<SettingsWindow>(settingsSnapshotJson(settings),
                                                 context().language(), context().theme());
  auto* content = new QWidget;
  connect(content, &QObject::destroyed, content, [window] {});
  auto* title = new QLabel(context().translate("settings"), content);
  QFont titleFont = title->font();
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  title->setFont(titleFont);
  auto* fields = new SettingsFields(context(), *window, content);
  auto* form = new QFormLayout;
  fields->addInPageRows(*form);
  fields->refresh();
  auto* cancel = new QPushButton(context().translate("cancel"), content);
  auto* apply = new QPushButton(context().translate("apply"), content);
  apply->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(apply);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(title);
  layout->addLayout(form);
  layout->addLayout(buttons);
  // Labels, choices and notes side by side need more room than a message.
  auto* overlay = new PageOverlay(*this, content, 640);
  connect(overlay, &PageOverlay::outsidePressed, overlay, &QWidget::close);
  connect(cancel, &QPushButton::clicked, overlay, &QWidget::close);
  connect(apply, &QPushButton::clicked, this, [this, window, overlay] {
    session_.applySettings(window->settingsToApply());
    overlay->close();
  });
}

void MainPage::showCurveEditorInPage(const CurveEditorInput& input) {
  // A press beside the editor cancels.
  auto* panel = new CurveEditorPanel(context(), true);
  panel->setMinimumSize(660, 480);
  panel->open(input);
  auto* overlay = new PageOverlay(*this, panel, 1000);
  connect(panel, &CurveEditorPanel::applied, this,
          [this, overlay](const CustomCurveDefinition& curve) {
            session_.applyEditedCurve(curve);
            overlay->close();
          });
  connect(panel, &CurveEditorPanel::cancelled, overlay, &QWidget::close);
  connect(overlay, &PageOverlay::outsidePressed, overlay, &QWidget::close);
}

void MainPage::showCorrectionInPage(CorrectionSnapshot snapshot, CorrectionDialogPort& port) {
  auto* panel = new CorrectionPanel(context(), CorrectionPanel::Variant::inPage);
  auto* overlay = new PageOverlay(*this, panel, kCorrectionDialogWidth, kCorrectionDialogHeight);
  auto* correction = new InPageCorrection(std::move(snapshot), port, overlay);
  panel->setDialog(&correction->dialog);
  correctionOverlay_ = overlay;
  connect(panel, &CorrectionPanel::finished, overlay, &QWidget::close);
  connect(overlay, &PageOverlay::outsidePressed, panel, &CorrectionPanel::cancel);
  connect(overlay, &PageOverlay::escapePressed, panel, &CorrectionPanel::cancel);
  panel->setFocus();
}

void MainPage::closeCorrectionInPage() {
  if (correctionOverlay_) correctionOverlay_->close();
}

void MainPage::showAboutInPage() {
  auto* content = new QWidget;
  auto* name = new QLabel(QStringLiteral("Lobewright"), content);
  QFont nameFont = name->font();
  nameFont.setBold(true);
  nameFont.setPointSizeF(nameFont.pointSizeF() * 1.25);
  name->setFont(nameFont);
  auto* version = new QLabel(
      context().translate("version") + QLatin1Char(' ') + QString::fromStdString(version_),
      content);
  auto* ok = new QPushButton(context().translate("ok"), content);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(name);
  layout->addWidget(version);
  layout->addSpacing(8);
  layout->addLayout(buttons);
  auto* overlay = new PageOverlay(*this, content);
  connect(ok, &QPushButton::clicked, overlay, &QWidget::close);
  ok->setFocus();
}

void MainPage::barChanged() {
  for (QPushButton* button : commands_) {
    button->setEnabled(
        session_.commandAvailable(button->property(kCommandProperty).toString().toStdString()));
  }
  const Language language = context().language();
  const std::optional<Message>& file = session_.fileMessage();
  fileMessage_->setText(file ? QString::fromStdString(file->text(language)) : QString());
  fileMessage_->setToolTip(fileMessage_->text());

  const std::optional<Message>& message = session_.floatingMessage();
  const QString text = message ? QString::fromStdString(message->text(language)) : QString();
  if (text == message_->text() && message_->isVisible() == !text.isEmpty()) return;
  message_->setText(text);
  message_->setVisible(!text.isEmpty());
  if (text.isEmpty()) return;
  placeFloatingMessage();
  message_->raise();
  // Screen readers announce it as they would an alert.
  QAccessibleEvent alert(message_, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void MainPage::placeFloatingMessage() {
  // Centred near the bottom of the workspace, over the charts rather than the segment list.
  const int width = std::min(520, std::max(240, workspace_->width() / 2));
  message_->setFixedWidth(width);
  message_->adjustSize();
  const QRect area = workspace_->geometry();
  message_->move(area.left() + (area.width() - width) / 2, area.bottom() - message_->height() - 24);
}

void MainPage::resizeEvent(QResizeEvent* event) {
  ShellPage::resizeEvent(event);
  if (message_->isVisible()) placeFloatingMessage();
}

void MainPage::loaded() {
  session_.loaded(std::exchange(services().startupProject, std::nullopt),
                  services().frontendReadySent);
  services().frontendReadySent = true;
  startupCheck();
}

void MainPage::pageEvent(const std::string& name, const JsonValue& detail) {
  deliverMainEvent(session_, name, detail);
}

void MainPage::retranslate() {
  for (QPushButton* button : commands_) {
    const QString label =
        context().translate(button->property("labelKey").toString().toStdString());
    button->setText(label);
    button->setAccessibleName(label);
    // The shortcut that presses it, as the system writes keys.
    const std::string command = button->property(kCommandProperty).toString().toStdString();
    const auto shortcut =
        std::find_if(kTopBarShortcuts.begin(), kTopBarShortcuts.end(),
                     [&](const TopBarShortcut& s) { return s.command == command; });
    QString tip = label;
    if (shortcut != kTopBarShortcuts.end()) {
      tip += QStringLiteral(" (") + shortcutKeys(*shortcut).toString(QKeySequence::NativeText) +
             QLatin1Char(')');
    }
    button->setToolTip(tip);
  }
  session_.languageChanged(context().language());
  segments_->retranslate();
  workspace_->retranslate();
  chart_->refresh();
  camView_->refresh();
  results_->refresh();
}

void MainPage::themeApplied() {
  const ThemeColors& colors = themeColors(context().theme());
  // The bar's buttons keep less padding than dialog buttons, so that all of them and their
  // whole labels fit the narrowest window.
  topBar_->setStyleSheet(QStringLiteral("QWidget#topBar { background: %1; border-bottom: 1px "
                                        "solid %2; }"
                                        "QWidget#topBar QPushButton { padding: 4px 8px; }")
                             .arg(colors.panel.name(), colors.borders[2].name()));
  // The floating message must stay readable over whatever chart it covers.
  message_->setStyleSheet(QStringLiteral("QLabel#floatingMessage { background: %1; color: %2; "
                                         "border: 1px solid %2; border-radius: 6px; }")
                              .arg(colors.panel.name(), colors.error.name()));
  chart_->refresh();
  camView_->refresh();
  results_->refresh();
}

void MainPage::startupCheck() {
  if (!services().startupCheckedVersions.insert(version_).second) return;
  checker_.check(UpdateTrigger::startup, version_);
}

}  // namespace lobewright
