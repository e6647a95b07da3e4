/*
 * UpdateNoticeView shows a found version with a don't-remind box and two buttons, writing the box
 * straight into its UpdateNoticeState and reporting the buttons by signal. InPageUpdateNotice puts
 * such a view in a PageOverlay over a page and keeps the state. On go-to-site it stores the choice
 * and asks the host to open the download page, closing the overlay only when that worked.
 */
#include "ui/update_notice.h"

#include "ui/interface_context.h"
#include "ui/page_overlay.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobewright {

UpdateNoticeView::UpdateNoticeView(InterfaceContext& context, UpdateNoticeState& state,
                                   QWidget* parent)
    : QWidget(parent),
      context_(context),
      state_(state),
      title_(new QLabel(this)),
      version_(new QLabel(this)),
      prompt_(new QLabel(this)),
      ignore_(new QCheckBox(this)),
      goToSite_(new QPushButton(this)),
      cancel_(new QPushButton(this)) {
  QFont titleFont = title_->font();
  titleFont.setBold(true);
  // 1.25 times the label's own size, e.g. 10 pt becomes 12.5 pt.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
  title_->setFont(titleFont);
  title_->setWordWrap(true);
  prompt_->setWordWrap(true);
  goToSite_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(goToSite_);
  buttons->addWidget(cancel_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(10);
  layout->addWidget(title_);
  layout->addWidget(version_);
  layout->addWidget(prompt_);
  layout->addStretch();
  layout->addWidget(ignore_);
  layout->addLayout(buttons);

  // Each toggle updates the state at once, before either button is pressed.
  connect(ignore_, &QCheckBox::toggled, this, [this](bool checked) { state_.setIgnored(checked); });
  connect(goToSite_, &QPushButton::clicked, this, &UpdateNoticeView::goToSiteClicked);
  version_->setTextFormat(Qt::PlainText);  // the version comes from the network
  connect(cancel_, &QPushButton::clicked, this, &UpdateNoticeView::cancelClicked);
  // retranslate ends in refresh, so the translated version prefix follows a language change too.
  connect(&context_, &InterfaceContext::languageChanged, this, &UpdateNoticeView::retranslate);
  retranslate();
}

void UpdateNoticeView::refresh() {
  version_->setText(context_.translate("version") + QLatin1Char(' ') +
                    QString::fromStdString(state_.version()));
  // Blocks toggled while syncing from the state, so the value is not written back.
  const QSignalBlocker blocker(ignore_);
  ignore_->setChecked(state_.ignored());
}

void UpdateNoticeView::retranslate() {
  title_->setText(context_.translate("updateAvailableTitle"));
  prompt_->setText(context_.translate("updateDownloadPrompt"));
  ignore_->setText(context_.translate("updateDontRemind"));
  goToSite_->setText(context_.translate("updateGoToSite"));
  cancel_->setText(context_.translate("cancel"));
  refresh();
}

InPageUpdateNotice::InPageUpdateNotice(QWidget& page, InterfaceContext& context,
                                       HostConnection& host, const std::string& version,
                                       std::string downloadAddress)
    : host_(host),
      downloadAddress_(std::move(downloadAddress)),
      state_(context.store(), version),
      view_(new UpdateNoticeView(context, state_)) {
  overlay_ = new PageOverlay(page, view_);
  // The notice lives as long as its overlay.
  setParent(overlay_);
  connect(view_, &UpdateNoticeView::goToSiteClicked, this, &InPageUpdateNotice::goToSite);
  // Cancel only closes the overlay; the stored choice is whatever the box already wrote.
  connect(view_, &UpdateNoticeView::cancelClicked, overlay_, &QWidget::close);
  view_->goToSiteButton()->setFocus();
}

void InPageUpdateNotice::goToSite() {
  if (goToDownloadSite(state_, host_, downloadAddress_)) {
    overlay_->close();
  } else {
    // On failure the overlay stays open and the page decides how to report it.
    emit downloadSiteFailed();
  }
}

}  // namespace lobewright
