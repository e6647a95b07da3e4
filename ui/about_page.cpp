/*
 * Builds the about page once in the constructor and then keeps it current through signals. The
 * version is asked of the host once and passed to every manual update check. The update checker's
 * busy signal re-runs retranslate, which sets every text and the check button's state. Its
 * feedback signal updates the label beside the button. A failure to open the download site,
 * reported by an in-page notice, takes the label's place until the next manual check clears it.
 */
#include "ui/about_page.h"

#include "ui/logo.h"
#include "ui/update_notice.h"
#include "ui/version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace lobewright {

namespace {

// One side in pixels, used for both the pixmap and the label's fixed size so they match.
constexpr int kLogoSide = 96;

}  // namespace

std::string hostVersion(HostConnection& host) {
  const CommandAnswer answer = host.call(commands::kGetAppVersion);
  // Falls back to the built-in version when the call fails, when it returns something other than a
  // string, or when it returns an empty string.
  if (answer.ok() && answer.value.is_string() && !answer.value.get<std::string>().empty()) {
    return answer.value.get<std::string>();
  }
  return std::string(kBuiltInVersion);
}

// The version is read once here, ahead of the checker, and is reused by every manual check. The
// labels start empty: retranslate fills them in at the end of the constructor.
AboutPage::AboutPage(ShellServices& services, HostConnection& host, const PageAddress& address)
    : ShellPage(services, host, address),
      version_(hostVersion(host)),
      checker_(host, context(), services.manifest),
      logo_(new QLabel(this)),
      name_(new QLabel(QStringLiteral("Lobewright"), this)),
      versionLabel_(new QLabel(this)),
      description_(new QLabel(this)),
      website_(new QLabel(this)),
      check_(new QPushButton(this)),
      feedback_(new QLabel(this)),
      close_(new QPushButton(this)) {
  // The pixmap is drawn at the screen's pixel ratio so the logo stays sharp on high-density
  // displays.
  logo_->setPixmap(logoPixmap(kLogoSide, devicePixelRatioF()));
  logo_->setFixedSize(kLogoSide, kLogoSide);
  QFont nameFont = name_->font();
  nameFont.setPointSizeF(nameFont.pointSizeF() * 2.0);
  nameFont.setBold(true);
  name_->setFont(nameFont);
  description_->setWordWrap(true);
  // The style sheet selects on this property to draw the muted text.
  description_->setProperty("role", QStringLiteral("muted"));
  website_->setTextFormat(Qt::RichText);
  // The link's address is the placeholder "website": clicking it emits linkActivated, and
  // openWebsite asks the host to open the site.
  website_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  feedback_->setWordWrap(true);

  auto* text = new QVBoxLayout;
  text->setSpacing(6);
  text->addWidget(name_);
  text->addWidget(versionLabel_);
  text->addSpacing(6);
  text->addWidget(description_);
  text->addSpacing(6);
  text->addWidget(website_);
  text->addStretch();

  auto* top = new QHBoxLayout;
  top->setSpacing(24);
  top->addWidget(logo_, 0, Qt::AlignTop);
  top->addLayout(text, 1);

  auto* footer = new QHBoxLayout;
  footer->addWidget(check_);
  footer->addWidget(feedback_, 1);
  footer->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(28, 28, 20, 20);
  layout->addLayout(top, 1);
  layout->addLayout(footer);

  connect(website_, &QLabel::linkActivated, this, &AboutPage::openWebsite);
  // A manual check first clears any earlier download-site failure, so the checker's own feedback
  // shows again.
  connect(check_, &QPushButton::clicked, this, [this] {
    downloadFeedback_.reset();
    checker_.check(UpdateTrigger::manual, version_);
  });
  connect(close_, &QPushButton::clicked, this, &AboutPage::closeWindow);
  // Busy changes re-run retranslate, which relabels the check button and turns it on or off.
  connect(&checker_, &UpdateChecker::busyChanged, this, &AboutPage::retranslate);
  connect(&checker_, &UpdateChecker::feedbackChanged, this, &AboutPage::showFeedback);
  // A new notice is made for each request. Its download-site failure is stored and shown in place
  // of the checker's feedback.
  connect(&checker_, &UpdateChecker::inPageNoticeRequested, this, [this](const QString& version) {
    auto* notice = new InPageUpdateNotice(*this, context(), this->host(), version.toStdString(),
                                          this->services().downloadAddress);
    connect(notice, &InPageUpdateNotice::downloadSiteFailed, this, [this] {
      downloadFeedback_ = UpdateFeedback{FeedbackTone::error, "updateDownloadSiteError"};
      showFeedback();
    });
  });

  // Close is the default button and has the focus, so Enter closes the page.
  close_->setDefault(true);
  close_->setFocus();
  retranslate();
}

void AboutPage::retranslate() {
  versionLabel_->setText(context().translate("version") + QLatin1Char(' ') +
                         QString::fromStdString(version_));
  description_->setText(context().translate("aboutDescription"));
  website_->setText(QStringLiteral("<a href=\"website\">%1</a>")
                        .arg(context().translate("aboutWebsite").toHtmlEscaped()));
  // The button is off while a check runs, so a second check cannot start on top of it.
  check_->setText(context().translate(checker_.busy() ? "updateChecking" : "updateCheck"));
  check_->setEnabled(!checker_.busy());
  close_->setText(context().translate("close"));
  // The feedback is a translation key too, so it is shown again in the new language.
  showFeedback();
}

void AboutPage::showFeedback() {
  // A stored download-site failure takes precedence over the checker's feedback.
  const auto& feedback = downloadFeedback_ ? downloadFeedback_ : checker_.feedback();
  feedback_->setText(feedback ? context().translate(feedback->key) : QString());
  // Only an error tone turns red. Every other tone, and no feedback at all, stays muted.
  feedback_->setProperty("role", feedback && feedback->tone == FeedbackTone::error
                                     ? QStringLiteral("error")
                                     : QStringLiteral("muted"));
  // A changed property takes effect in the style sheet only when the style is applied again.
  feedback_->style()->unpolish(feedback_);
  feedback_->style()->polish(feedback_);
}

void AboutPage::openWebsite() {
  // The failure is only logged: the page shows nothing for it.
  if (!host().call(commands::kOpenLobewrightWebsite).ok()) {
    qWarning("Unable to open the Lobewright website.");
  }
}

}  // namespace lobewright
