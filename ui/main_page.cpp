#include "ui/main_page.h"

#include "project/examples.h"
#include "ui/about_page.h"
#include "ui/aux_windows.h"
#include "ui/cam_data_panel.h"
#include "ui/cam_view.h"
#include "ui/displacement_chart.h"
#include "ui/page_overlay.h"
#include "ui/results_panel.h"
#include "ui/segment_panel.h"
#include "ui/solutions_panel.h"
#include "ui/update_notice.h"
#include "ui/user_store.h"
#include "workspace/solutions_snapshot.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace lobewright {

namespace {

// The top bar's controls in order: their command, label key, and whether they work yet. Saving,
// opening, the history, the settings, the correction and the report come with their windows;
// until then their controls are off rather than silently dead.
struct TopBarCommand {
  const char* command;
  const char* label;
  bool shown;
  bool ready;
};

constexpr TopBarCommand kTopBar[] = {
    {"file.new", "newProject", true, true},
    {"file.save", "saveProject", true, false},
    {"file.save_as", "saveProjectAs", false, false},
    {"file.open", "loadProject", true, false},
    {"edit.undo", "undo", true, false},
    {"edit.redo", "redo", true, false},
    {"file.export_dxf", "exportDxf", false, false},
    {"file.export_xlsx", "exportXlsx", false, false},
    {"file.example1", "example1", false, true},
    {"file.example2", "example2", false, true},
    {"file.example3", "example3", false, true},
    {"view.settings", "settings", true, false},
    {"tools.calculate_cam", "calculateCam", true, true},
    {"tools.correct_discontinuities", "correctDiscontinuities", true, false},
    {"tools.project_report", "projectReport", true, false},
};

// The top bar's property that names a control's command, as the menu reaches it.
constexpr const char* kCommandProperty = "lobewrightCommand";

}  // namespace

MainPage::MainPage(ShellServices& services, HostConnection& host)
    : ShellPage(services, host, std::nullopt),
      version_(hostVersion(host)),
      checker_(host, context(), services.manifest),
      controller_(context().language()),
      topBar_(new QWidget(this)),
      segments_(new SegmentPanel(controller_, context(), this)),
      cam_(new CamDataPanel(controller_, context(), this)),
      chart_(new DisplacementChart(controller_, context(), host, this)),
      camView_(new CamView(controller_, context(), host, this)),
      results_(new ResultsPanel(controller_, context(), host, this)),
      message_(new QLabel(this)) {
  topBar_->setObjectName(QStringLiteral("topBar"));
  topBar_->setAttribute(Qt::WA_StyledBackground);
  topBar_->setFixedHeight(44);
  buildTopBar();
  message_->setProperty("role", QStringLiteral("error"));
  message_->setContentsMargins(12, 4, 12, 8);
  message_->setAccessibleName(QStringLiteral("alert"));

  // Left the motion program, in the centre what it does to the follower and the cam, right the
  // results.
  auto* workspace = new QSplitter(Qt::Horizontal, this);
  workspace->setChildrenCollapsible(false);
  auto* left = new QSplitter(Qt::Vertical, workspace);
  left->setChildrenCollapsible(false);
  segments_->setMinimumHeight(170);
  left->addWidget(segments_);
  left->addWidget(cam_);
  left->setStretchFactor(0, 1);
  left->setStretchFactor(1, 0);
  left->setMinimumWidth(420);
  auto* centre = new QSplitter(Qt::Vertical, workspace);
  centre->setChildrenCollapsible(false);
  centre->addWidget(chart_);
  centre->addWidget(camView_);
  centre->setStretchFactor(0, 0);
  centre->setStretchFactor(1, 1);
  centre->setSizes({260, 440});
  centre->setMinimumWidth(360);
  results_->setMinimumWidth(340);
  workspace->addWidget(left);
  workspace->addWidget(centre);
  workspace->addWidget(results_);
  workspace->setStretchFactor(0, 0);
  workspace->setStretchFactor(1, 1);
  workspace->setStretchFactor(2, 1);
  workspace->setSizes({500, 380, 400});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topBar_);
  layout->addWidget(workspace, 1);
  layout->addWidget(message_);

  connect(segments_, &SegmentPanel::calculateRequested, this,
          [this] { pressCommand("tools.calculate_cam"); });
  connect(segments_, &SegmentPanel::viewSolutionsRequested, this, &MainPage::showSolutions);
  connect(&checker_, &UpdateChecker::inPageNoticeRequested, this, [this](const QString& version) {
    auto* notice = new InPageUpdateNotice(*this, context(), this->host(), version.toStdString(),
                                          this->services().downloadAddress);
    connect(notice, &InPageUpdateNotice::downloadSiteFailed, this,
            [this] { message_->setText(context().translate("updateDownloadSiteError")); });
  });

  retranslate();
  themeApplied();
  stateChanged();
}

void MainPage::buildTopBar() {
  auto* bar = new QHBoxLayout(topBar_);
  bar->setContentsMargins(8, 4, 8, 4);
  bar->setSpacing(4);
  for (const TopBarCommand& entry : kTopBar) {
    auto* button = new QPushButton(topBar_);
    button->setProperty(kCommandProperty, QString::fromUtf8(entry.command));
    button->setProperty("labelKey", QString::fromUtf8(entry.label));
    button->setVisible(entry.shown);
    button->setEnabled(entry.ready);
    button->setFocusPolicy(Qt::TabFocus);
    const std::string command = entry.command;
    connect(button, &QPushButton::clicked, this, [this, command] {
      if (command == "file.new") {
        controller_.clear();
      } else if (command == "tools.calculate_cam") {
        controller_.calculate(CalculationSource::user);
      } else if (command.starts_with("file.example")) {
        controller_.loadProject(exampleProject(command.back() - '0'));
      }
    });
    const std::string_view name(entry.command);
    if (name == "edit.redo" || name == "view.settings") bar->addSpacing(12);
    bar->addWidget(button);
    commands_.push_back(button);
  }
  bar->addStretch();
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
  segments_->refresh();
  cam_->refresh();
  chart_->refresh();
  camView_->refresh();
  results_->refresh();
  for (QPushButton* button : commands_) {
    const std::string command = button->property(kCommandProperty).toString().toStdString();
    if (command == "tools.calculate_cam") button->setEnabled(controller_.calculateEnabled());
  }
  showMessage();
}

void MainPage::toolsMenuChanged(bool calculateEnabled, bool correctionEnabled) {
  // The correction window is not built yet, so its menu item stays off with its control.
  (void)correctionEnabled;
  if (!host()
           .call(commands::kSetToolsMenuEnabled,
                 {{"calculateEnabled", calculateEnabled}, {"correctionEnabled", false}})
           .ok()) {
    qWarning("Unable to update the Lobewright Tools menu.");
  }
}

void MainPage::solutionsWindowRequested() {
  showSolutions();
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

void MainPage::showMessage() {
  const auto& message = controller_.errorMessage() ? controller_.errorMessage() : startupError_;
  message_->setText(message ? QString::fromStdString(message->text(context().language()))
                            : QString());
}

void MainPage::loaded() {
  loaded_ = true;
  setMenuLanguage();
  // The menu exists only now: the Tools items learn the project's state from here on.
  controller_.setListener(this);
  if (std::optional<OpenedProject> opened =
          std::exchange(services().startupProject, std::nullopt)) {
    if (opened->project) controller_.loadProject(*opened->project);
    startupError_ = opened->error;
    showMessage();
  }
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
  } else if (name == relayedActionEvent(kSolutionsWindow, "select")) {
    const JsonValue payload = detail.is_object() ? detail.value("payload", JsonValue()) : detail;
    if (!payload.is_array()) return;
    CurveSequence sequence;
    for (const JsonValue& code : payload) {
      if (!code.is_string()) return;
      sequence.push_back(code.get<std::string>());
    }
    controller_.selectProfile(std::move(sequence));
  }
}

void MainPage::retranslate() {
  for (QPushButton* button : commands_) {
    const QString label =
        context().translate(button->property("labelKey").toString().toStdString());
    button->setText(label);
    button->setAccessibleName(label);
  }
  controller_.setLanguage(context().language());
  segments_->retranslate();
  chart_->refresh();
  camView_->refresh();
  results_->refresh();
  if (loaded_) setMenuLanguage();  // the menu follows every later change of language
}

void MainPage::themeApplied() {
  const ThemeColors& colors = themeColors(context().theme());
  topBar_->setStyleSheet(QStringLiteral("QWidget#topBar { background: %1; border-bottom: 1px "
                                        "solid %2; }")
                             .arg(colors.panel.name(), colors.borders[2].name()));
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

void MainPage::openUserGuide() {
  const std::string lang(context().languageCode());
  if (!host().call(commands::kOpenUserGuide, {{"lang", lang}}).ok()) {
    qWarning("Unable to open the Lobewright user guide.");
    message_->setText(context().translate("userGuideOpenError"));
  }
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
  // No project exists yet, so nothing can be unsaved: closing is always approved.
  if (!host().call(commands::kQuitApp).ok()) {
    qWarning("Unable to complete the Lobewright close request.");
  }
}

void MainPage::startupCheck() {
  if (!services().startupCheckedVersions.insert(version_).second) return;
  checker_.check(UpdateTrigger::startup, version_);
}

}  // namespace lobewright
