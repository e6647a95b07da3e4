#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace lobewright {

// What a window shows in place of its content when the record it opens on cannot be read: the
// reason, and an OK that ends the window.
class FailurePane : public QWidget {
 public:
  explicit FailurePane(QWidget* parent);

  QLabel* label() const { return label_; }
  QPushButton* okButton() const { return ok_; }

  // Visible, with OK focused, exactly when the window has nothing else to show.
  void showWhen(bool failed);

 private:
  QLabel* label_;
  QPushButton* ok_;
};

}  // namespace lobewright
