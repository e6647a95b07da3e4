#include "ui/main_page.h"

#include "ui/about_page.h"
#include "ui/aux_windows.h"
#include "ui/logo.h"
#include "ui/page_overlay.h"
#include "ui/update_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobewright {

namespace {

constexpr int kEmptyStateLogoSide = 112;

}  // namespace

MainPage::MainPage(ShellServices& services, HostConnection& host)
    : ShellPage(services, host, std::nullopt),
      version_(hostVersion(host)),
      checker_(host, context(), services.manifest),
      topBar_(new QWidget(this)),
      logo_(new QLabel(this)),
      title_(new QLabel(this)),
      emptyState_(new QLabel(this)),
      message_(new QLabel(this)) {
  topBar_->setObjectName(QStringLiteral("topBar"));
  topBar_->setAttribute(Qt::WA_StyledBackground);
  topBar_->setFixedHeight(44);

  logo_->setPixmap(logoPixmap(kEmptyStateLogoSide, devicePixelRatioF()));
  logo_->setAlignment(Qt::AlignCenter);
  QFont titleFont = title_->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
  titleFont.setBold(true);
  title_->setFont(titleFont);
  title_->setText(QStringLiteral("Lobewright"));
  title_->setAlignment(Qt::AlignCenter);
  emptyState_->setAlignment(Qt::AlignCenter);
  emptyState_->setWordWrap(true);
  emptyState_->setProperty("role", QStringLiteral("muted"));
  message_->setProperty("role", QStringLiteral("error"));
  message_->setContentsMargins(12, 4, 12, 8);

  auto* empty = new QVBoxLayout;
  empty->setSpacing(10);
  empty->addStretch(3);
  empty->addWidget(logo_);
  empty->addWidget(title_);
  empty->addWidget(emptyState_);
  empty->addStretch(4);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(topBar_);
  layout->addLayout(empty, 1);
  layout->addWidget(message_);

  connect(&checker_, &UpdateChecker::inPageNoticeRequested, this, [this](const QString& version) {
    auto* notice = new InPageUpdateNotice(*this, context(), this->host(), version.toStdString(),
                                          this->services().downloadAddress);
    connect(notice, &InPageUpdateNotice::downloadSiteFailed, this,
            [this] { message_->setText(context().translate("updateDownloadSiteError")); });
  });

  retranslate();
  themeApplied();
}

void MainPage::loaded() {
  loaded_ = true;
  setMenuLanguage();
  notifyReady();
  startupCheck();
}

void MainPage::pageEvent(const std::string& name, const JsonValue& detail) {
  if (name == events::kNativeMenu) {
    const JsonValue id = detail.is_object() ? detail.value("id", JsonValue()) : JsonValue();
    if (id == "help.about") openAbout();
    if (id == "help.user_guide") openUserGuide();
  } else if (name == events::kAppCloseRequested) {
    closeRequested();
  }
}

void MainPage::retranslate() {
  emptyState_->setText(context().translate("workspaceUnavailable"));
  if (loaded_) setMenuLanguage();  // the menu follows every later change of language
}

void MainPage::themeApplied() {
  const ThemeColors& colors = themeColors(context().theme());
  topBar_->setStyleSheet(QStringLiteral("QWidget#topBar { background: %1; border-bottom: 1px "
                                        "solid %2; }")
                             .arg(colors.panel.name(), colors.borders[2].name()));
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
