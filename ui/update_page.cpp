/*
 * Builds the update window from an UpdateNoticeView bound to the page's own UpdateNoticeState,
 * which starts with the address's version or an empty text. Host events can later switch the
 * language and replace the version, and the view is then refreshed. The panel's border and colours
 * follow the light or dark theme.
 */
#include "ui/update_page.h"

#include "ui/update_notice.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace lobewright {

UpdatePage::UpdatePage(ShellServices& services, HostConnection& host, const PageAddress& address)
    : ShellPage(services, host, address),
      state_(services.store, address.version.value_or("")),
      view_(new UpdateNoticeView(context(), state_)) {
  // The style sheet in themeApplied selects the panel by this object name.
  view_->setObjectName(QStringLiteral("updateNotice"));
  // Without this attribute a plain QWidget paints no style-sheet background.
  view_->setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  // The window closes itself once the download page is open; when it is not, it stays.
  connect(view_, &UpdateNoticeView::goToSiteClicked, this, [this] {
    if (goToDownloadSite(state_, this->host(), this->services().downloadAddress)) closeWindow();
  });
  connect(view_, &UpdateNoticeView::cancelClicked, this, &UpdatePage::closeWindow);
  view_->goToSiteButton()->setFocus();
  // Applies the theme colours at construction; later theme changes reach this method through the
  // override.
  themeApplied();
}

void UpdatePage::pageEvent(const std::string& name, const JsonValue& detail) {
  // Other events, and details that are not objects, are ignored.
  if (name != events::kUpdateState || !detail.is_object()) return;
  // The language is followed even when the event carries no usable version.
  if (const auto language = detail.find("language"); language != detail.end()) {
    context().followLanguage(*language);
  }
  // A version that is not a string leaves the state and the view as they were.
  if (const auto version = detail.find("version");
      version != detail.end() && version->is_string()) {
    state_.setVersion(version->get<std::string>());
    view_->refresh();
  }
}

void UpdatePage::themeApplied() {
  const bool light = context().theme() == Theme::light;
  view_->setStyleSheet(
      QStringLiteral("QWidget#updateNotice { border: 1px solid %1; background: %2; }"
                     "QWidget#updateNotice > QLabel, QWidget#updateNotice > QCheckBox"
                     " { color: %3; }")
          .arg(QLatin1String(light ? "#bcbcbc" : "#4e4e4e"),
               QLatin1String(light ? "#efefef" : "#323232"),
               QLatin1String(light ? "#111111" : "#f0f0f0")));
  view_->setContentsMargins(16, 16, 16, 16);
}

}  // namespace lobewright
