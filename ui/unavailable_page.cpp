/*
 * Builds a page with one centred, wrapped message in the muted text colour and a Close button at
 * the bottom right that closes the window.
 */
#include "ui/unavailable_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lobewright {

UnavailablePage::UnavailablePage(ShellServices& services, HostConnection& host,
                                 const PageAddress& address)
    : ShellPage(services, host, address.lang),
      text_(new QLabel(this)),
      close_(new QPushButton(this)) {
  text_->setAlignment(Qt::AlignCenter);
  text_->setWordWrap(true);
  // Matches the style sheet's QLabel[role="muted"] rule, which gives the theme's muted text
  // colour.
  text_->setProperty("role", QStringLiteral("muted"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 20);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  connect(close_, &QPushButton::clicked, this, &UnavailablePage::closeWindow);
  // Default and focused, so Enter closes the window at once.
  close_->setDefault(true);
  close_->setFocus();
  // Fills the texts, which start empty.
  retranslate();
}

void UnavailablePage::retranslate() {
  text_->setText(context().translate("windowUnavailable"));
  close_->setText(context().translate("close"));
}

}  // namespace lobewright
