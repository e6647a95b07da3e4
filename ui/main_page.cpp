#include "ui/main_page.h"

#include "export/export_names.h"
#include "ui/about_page.h"
#include "ui/aux_windows.h"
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
#include "workspace/report_window.h"
#include "workspace/settings_window.h"
#include "workspace/solutions_snapshot.h"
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

// The in-page correction dialog's line to the controller: the four operations as direct calls.
class InPageCorrection : public QObject, public CorrectionDialogPort {
 public:
  InPageCorrection(MainController& controller, QObject* parent)
      : QObject(parent), controller_(controller) {}

  void preview(const RankedSolution& solution) override {
    controller_.previewCorrection(solution.points, solution.curves, solution.customCurves,
                                  solution.rollerEccentricity);
  }
  void reset() override { controller_.resetCorrectionPreview(); }
  void apply(const RankedSolution& solution) override {
    controller_.applyCorrection(solution.points, solution.curves, solution.customCurves,
                                solution.rollerEccentricity);
  }
  void cancel() override { controller_.cancelCorrection(); }

  std::optional<CorrectionDialog> dialog;

 private:
  MainController& controller_;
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
      controller_(context().language()),
      files_(controller_, *this),
      topBar_(new QWidget(this)),
      segments_(new SegmentPanel(controller_, context(), this)),
      cam_(new CamDataPanel(controller_, context(), this)),
      chart_(new DisplacementChart(controller_, context(), host, this)),
      camView_(new CamView(controller_, context(), host, this)),
      results_(new ResultsPanel(controller_, context(), host, this)),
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
  connect(&quietTimer_, &QTimer::timeout, this, [this] {
    files_.quietTimeElapsed();
    refreshTopBar();
  });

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
  connect(segments_, &SegmentPanel::viewSolutionsRequested, this, &MainPage::showSolutions);
  connect(segments_, &SegmentPanel::editCurveRequested, this, [this](std::size_t segment) {
    if (auto input = customCurveEditorInput(controller_, segment)) showCurveEditor(*input);
  });
  connect(segments_, &SegmentPanel::newCurveRequested, this,
          [this](std::size_t segment, CurveFamily family) {
            if (auto input = newCurveEditorInput(controller_, segment, family)) {
              showCurveEditor(*input);
            }
          });
  connect(segments_, &SegmentPanel::correctionRequested, this,
          [this] { pressCommand("tools.correct_discontinuities"); });
  connect(&checker_, &UpdateChecker::inPageNoticeRequested, this, [this](const QString& version) {
    auto* notice = new InPageUpdateNotice(*this, context(), this->host(), version.toStdString(),
                                          this->services().downloadAddress);
    connect(notice, &InPageUpdateNotice::downloadSiteFailed, this, [this] {
      showPageMessage(Message{"updateDownloadSiteError", {}});
    });
  });

  retranslate();
  themeApplied();
  stateChanged();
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
    connect(button, &QPushButton::clicked, this, [this, command] { runCommand(command); });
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

void MainPage::runCommand(const std::string& command) {
  if (command == "tools.calculate_cam") {
    controller_.calculate(CalculationSource::user);
  } else if (command == "view.settings") {
    showSettings();
  } else if (command == "tools.project_report") {
    showReport();
  } else if (command == "tools.correct_discontinuities") {
    showCorrection();
  } else {
    files_.run(command);
  }
  refreshTopBar();
  showMessages();
}

bool MainPage::pressCommand(const std::string& command) {
  for (QPushButton* button : commands_) {
    if (button->property(kCommandProperty).toString().toStdString() != command) continue;
    if (!button->isEnabled()) return false;
    button->click();
    return true;
  }
  return false;
}

void MainPage::stateChanged() {
  // The in-page dialog lives as long as the correction it drives (a new project ends it too).
  if (correctionOverlay_ && !controller_.correctionOpen()) correctionOverlay_->close();
  if (loaded_) files_.projectChanged();
  pageMessage_.reset();
  // The fields being typed into follow at once; the drawings follow once the change is complete,
  // so that the changes one action makes (a load, a reconciled edit, a preview) draw once.
  segments_->refresh();
  cam_->refresh();
  refreshTopBar();
  showMessages();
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

void MainPage::refreshTopBar() {
  const TopBarState state = topBarState(controller_, files_.history());
  for (QPushButton* button : commands_) {
    const std::string command = button->property(kCommandProperty).toString().toStdString();
    button->setEnabled(topBarCommandAvailable(command, state));
  }
  // The menu's Export items follow the two controls the bar keeps hidden.
  const std::pair exports{topBarCommandAvailable("file.export_dxf", state),
                          topBarCommandAvailable("file.export_xlsx", state)};
  if (!loaded_ || exports == exportMenu_) return;
  exportMenu_ = exports;
  if (!host()
           .call(commands::kSetExportMenuEnabled,
                 {{"dxfEnabled", exports.first}, {"xlsxEnabled", exports.second}})
           .ok()) {
    qWarning("Unable to update the Lobewright Export menu.");
  }
}

void MainPage::toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) {
  if (!host()
           .call(commands::kSetToolsMenuEnabled,
                 {{"calculateEnabled", calculateEnabled}, {"correctionEnabled", correctionEnabled}})
           .ok()) {
    qWarning("Unable to update the Lobewright Tools menu.");
  }
}

void MainPage::solutionsWindowRequested() {
  showSolutions();
}

void MainPage::showReport() {
  const Language language = context().language();
  const ReportData report =
      projectReportData(controller_, exportBaseName(files_.filePath(), language));
  services().store.setValue(draftKey(kReportWindow), reportDataJson(report));
  if (!openAuxWindow(host(), kReportWindow, language)) {
    showPageMessage(Message{"reportWindowUnavailable", {}});
  }
}

void MainPage::showSolutions() {
  const SolutionsSnapshot snapshot = solutionsSnapshot(controller_);
  services().store.setValue(draftKey(kSolutionsWindow), solutionsSnapshotJson(snapshot));
  if (openAuxWindow(host(), kSolutionsWindow, context().language())) return;
  // The same list over the page; the view lives as long as the panel that draws it.
  auto view = std::make_shared<SolutionsView>(snapshot);
  auto* panel = new SolutionsPanel(context());
  panel->setView(view.get());
  connect(panel, &QObject::destroyed, panel, [view] {});
  auto* overlay = new PageOverlay(*this, panel);
  connect(panel, &SolutionsPanel::solutionClicked, this, [this](const QStringList& sequence) {
    CurveSequence curves;
    for (const QString& code : sequence) curves.push_back(code.toStdString());
    controller_.selectProfile(std::move(curves));
  });
  connect(panel, &SolutionsPanel::useSelectedClicked, overlay, &QWidget::close);
}

void MainPage::showSettings() {
  services().store.setValue(draftKey(kSettingsWindow),
                            settingsSnapshotJson(controller_.settings()));
  if (openAuxWindow(host(), kSettingsWindow, context().language())) return;
  // The calculation and display settings over the page; the working copy lives as long as the
  // dialog that edits it.
  auto window = std::make_shared<SettingsWindow>(settingsSnapshotJson(controller_.settings()),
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
    controller_.setSettings(window->settingsToApply());
    overlay->close();
  });
}

void MainPage::showCurveEditor(const CurveEditorInput& input) {
  services().store.setValue(draftKey(kCurveEditorWindow), curveEditorSnapshotJson(input));
  curveEditorSegment_ = input.segmentIndex;
  if (openAuxWindow(host(), kCurveEditorWindow, context().language())) return;
  // The same editor over the page; a press beside it cancels.
  auto* panel = new CurveEditorPanel(context(), true);
  panel->setMinimumSize(660, 480);
  panel->open(input);
  auto* overlay = new PageOverlay(*this, panel, 1000);
  connect(panel, &CurveEditorPanel::applied, this,
          [this, overlay](const CustomCurveDefinition& curve) {
            applyEditedCurve(curve);
            overlay->close();
          });
  connect(panel, &CurveEditorPanel::cancelled, overlay, &QWidget::close);
  connect(overlay, &PageOverlay::outsidePressed, overlay, &QWidget::close);
}

void MainPage::applyEditedCurve(CustomCurveDefinition curve) {
  const auto segment =
      editedCurveSegment(controller_.selectedCurves(), curve.id, curveEditorSegment_);
  if (!segment) return;
  controller_.setSegments(
      withEditedCustomCurve(controller_.segments(), *segment, std::move(curve)));
}

void MainPage::showCorrection() {
  // One in-page dialog at a time; the menu can still reach the command behind it.
  if (correctionOverlay_) return;
  controller_.openCorrection();
  const std::string snapshot = correctionSnapshotJson(controller_);
  services().store.setValue(draftKey(kCorrectionWindow), snapshot);
  if (openAuxWindow(host(), kCorrectionWindow, context().language())) return;
  // The same dialog over the page, reading the same snapshot.
  auto read = readCorrectionSnapshot(snapshot);
  if (!read) return;
  auto* panel = new CorrectionPanel(context(), CorrectionPanel::Variant::inPage);
  auto* overlay = new PageOverlay(*this, panel, kCorrectionDialogWidth, kCorrectionDialogHeight);
  auto* line = new InPageCorrection(controller_, overlay);
  line->dialog.emplace(std::move(*read), *line);
  panel->setDialog(&*line->dialog);
  correctionOverlay_ = overlay;
  connect(panel, &CorrectionPanel::finished, overlay, &QWidget::close);
  connect(overlay, &PageOverlay::outsidePressed, panel, &CorrectionPanel::cancel);
  connect(overlay, &PageOverlay::escapePressed, panel, &CorrectionPanel::cancel);
  panel->setFocus();
}

void MainPage::showMessages() {
  const Language language = context().language();
  const std::optional<Message>& file = files_.message();
  fileMessage_->setText(file ? QString::fromStdString(file->text(language)) : QString());
  fileMessage_->setToolTip(fileMessage_->text());

  const std::optional<Message>& message =
      controller_.errorMessage() ? controller_.errorMessage() : pageMessage_;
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

void MainPage::showPageMessage(Message message) {
  pageMessage_ = std::move(message);
  showMessages();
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
  loaded_ = true;
  setMenuLanguage();
  // The menu exists only now: the Tools items learn the project's state from here on.
  controller_.setListener(this);
  // The first project shown is the clean state the unsaved-changes question compares with.
  if (std::optional<OpenedProject> opened =
          std::exchange(services().startupProject, std::nullopt)) {
    files_.loadStartupProject(*opened);
  }
  files_.projectChanged();
  files_.refreshTitle();
  refreshTopBar();
  showMessages();
  notifyReady();
  startupCheck();
}

void MainPage::pageEvent(const std::string& name, const JsonValue& detail) {
  if (name == events::kNativeMenu) {
    const JsonValue id = detail.is_object() ? detail.value("id", JsonValue()) : JsonValue();
    if (!id.is_string()) return;
    const std::string command = id.get<std::string>();
    if (command == "help.about") {
      openAbout();
    } else if (command == "help.user_guide") {
      openUserGuide();
    } else {
      // Anything else is a top-bar command; a missing or disabled control does nothing.
      pressCommand(command);
    }
  } else if (name == events::kAppCloseRequested) {
    closeRequested();
  } else if (name == events::kSettingsApply) {
    const JsonValue settings = detail.is_object() ? detail.value("settings", JsonValue()) : detail;
    if (auto checked = readSettingsMessage(writeJson(settings, JsonStyle::compact))) {
      controller_.setSettings(std::move(*checked));
    }
  } else if (name.starts_with(events::kPrefix)) {
    relayedAction(name, detail.is_object() ? detail.value("payload", JsonValue()) : detail);
  }
}

void MainPage::relayedAction(const std::string& name, const JsonValue& payload) {
  if (name == relayedActionEvent(kSolutionsWindow, "select")) {
    if (!payload.is_array()) return;
    CurveSequence sequence;
    for (const JsonValue& code : payload) {
      if (!code.is_string()) return;
      sequence.push_back(code.get<std::string>());
    }
    controller_.selectProfile(std::move(sequence));
  } else if (name == relayedActionEvent(kCorrectionWindow, "preview") ||
             name == relayedActionEvent(kCorrectionWindow, "apply")) {
    // A candidate without its points and laws is not one: ignored.
    auto candidate = readCorrectionCandidate(writeJson(payload, JsonStyle::compact));
    if (!candidate) return;
    if (name == relayedActionEvent(kCorrectionWindow, "apply")) {
      controller_.applyCorrection(std::move(candidate->points), std::move(candidate->curves),
                                  std::move(candidate->customCurves),
                                  candidate->rollerEccentricity);
    } else {
      controller_.previewCorrection(std::move(candidate->points), std::move(candidate->curves),
                                    std::move(candidate->customCurves),
                                    candidate->rollerEccentricity);
    }
  } else if (name == relayedActionEvent(kCorrectionWindow, "reset")) {
    controller_.resetCorrectionPreview();
  } else if (name == relayedActionEvent(kCorrectionWindow, "cancel")) {
    controller_.cancelCorrection();
  } else if (name == relayedActionEvent(kCurveEditorWindow, "apply")) {
    if (auto curve = readEditedCurve(writeJson(payload, JsonStyle::compact))) {
      applyEditedCurve(std::move(*curve));
    }
  }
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
  controller_.setLanguage(context().language());
  if (loaded_) files_.refreshTitle();
  segments_->retranslate();
  workspace_->retranslate();
  chart_->refresh();
  camView_->refresh();
  results_->refresh();
  if (loaded_) setMenuLanguage();  // the menu follows every later change of language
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

void MainPage::notifyReady() {
  if (services().frontendReadySent) return;
  services().frontendReadySent = true;
  if (!host().call(commands::kFrontendReady).ok()) {
    qWarning("Unable to notify Lobewright that the interface is ready.");
  }
}

void MainPage::setMenuLanguage() {
  const std::string lang(context().languageCode());
  if (!host().call(commands::kSetApplicationMenuLanguage, {{"lang", lang}}).ok()) {
    qWarning("Unable to update the Lobewright menu language.");
  }
}

bool MainPage::openUserGuide() {
  if (ShellPage::openUserGuide()) return true;
  showPageMessage(Message{"userGuideOpenError", {}});
  return false;
}

void MainPage::openAbout() {
  if (!openAuxWindow(host(), kAboutWindow, context().language())) showAboutMessage();
}

void MainPage::showAboutMessage() {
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

void MainPage::closeRequested() {
  // Unsaved changes are saved, dropped or keep the window open, as the user answers.
  if (!files_.closeRequested()) return;
  if (!host().call(commands::kQuitApp).ok()) {
    qWarning("Unable to complete the Lobewright close request.");
  }
}

void MainPage::startupCheck() {
  if (!services().startupCheckedVersions.insert(version_).second) return;
  checker_.check(UpdateTrigger::startup, version_);
}

std::optional<std::string> MainPage::saveProjectToPath(const std::string& path,
                                                       const std::string& content) {
  const CommandAnswer answer =
      host().call(commands::kSaveProjectFileToPath, {{"path", path}, {"content", content}});
  if (answer.ok()) return std::nullopt;
  return answer.error;
}

namespace {

// The host answers a save dialog with the path written, null when cancelled, or its error.
SaveDialogAnswer saveAnswer(const CommandAnswer& answer) {
  if (!answer.ok()) return {SaveDialogAnswer::Kind::failed, {}, *answer.error};
  if (answer.value.is_string()) {
    return {SaveDialogAnswer::Kind::saved, answer.value.get<std::string>(), {}};
  }
  return {};
}

}  // namespace

SaveDialogAnswer MainPage::saveProjectDialog(const std::string& fileName,
                                             const std::string& content) {
  return saveAnswer(host().call(commands::kSaveProjectFileDialog,
                                {{"fileName", fileName}, {"content", content}}));
}

OpenDialogAnswer MainPage::openProjectDialog() {
  const CommandAnswer answer = host().call(commands::kOpenProjectFileDialog);
  if (!answer.ok()) return {OpenDialogAnswer::Kind::failed, {}, {}, *answer.error};
  const JsonValue& value = answer.value;
  if (!value.is_object()) return {};
  const JsonValue path = value.value("path", JsonValue());
  const JsonValue content = value.value("content", JsonValue());
  if (!path.is_string() || !content.is_string()) {
    return {OpenDialogAnswer::Kind::failed, {}, {}, "invalid_answer"};
  }
  return {OpenDialogAnswer::Kind::opened, path.get<std::string>(), content.get<std::string>(), {}};
}

SaveDialogAnswer MainPage::saveExportDialog(const std::string& fileName, std::string_view format,
                                            const std::string& content) {
  const SaveDialogAnswer answer = saveAnswer(host().call(
      commands::kSaveExportFileDialog,
      {{"fileName", fileName}, {"format", std::string(format)}, {"content", byteList(content)}}));
  if (answer.kind == SaveDialogAnswer::Kind::failed) {
    qWarning("Unable to export the %s file.", format == "dxf" ? "DXF" : "XLSX");
  }
  return answer;
}

std::string MainPage::askUnsavedChanges(const std::string& projectName, Language language) {
  const CommandAnswer answer =
      host().call(commands::kShowUnsavedChangesDialog,
                  {{"projectName", projectName}, {"lang", std::string(languageCode(language))}});
  return answer.ok() && answer.value.is_string() ? answer.value.get<std::string>() : "cancel";
}

void MainPage::setWindowTitle(const std::string& title) {
  if (!host().call(commands::kSetWindowTitle, {{"title", title}}).ok()) {
    qWarning("Unable to set the Lobewright window title.");
  }
}

void MainPage::restartQuietTimer() {
  quietTimer_.start();
}

}  // namespace lobewright
