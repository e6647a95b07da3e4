/*
 * Lays out a centred, wrapping message above a right-aligned default OK button, and shows or hides
 * the whole pane from a single flag.
 */
#include "ui/failure_pane.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace lobewright {

FailurePane::FailurePane(QWidget* parent)
    : QWidget(parent), label_(new QLabel(this)), ok_(new QPushButton(this)) {
  label_->setAlignment(Qt::AlignCenter);
  label_->setWordWrap(true);
  label_->setProperty("role", QStringLiteral("error"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(label_, 1);
  layout->addLayout(buttons);
  ok_->setDefault(true);
}

void FailurePane::showWhen(bool failed) {
  setVisible(failed);
  // Focus moves to OK only when the pane appears, so a single keypress can answer it; hiding
  // leaves the focus where it is.
  if (failed) ok_->setFocus();
}

}  // namespace lobewright
