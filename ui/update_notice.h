// The notice that a newer version is published: its content (shared by the update window and
// the in-page notice) and the in-page notice itself.
#pragma once

#include "ui/update_check.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace lobewright {

class InterfaceContext;
class PageOverlay;

class UpdateNoticeView : public QWidget {
  Q_OBJECT

 public:
  UpdateNoticeView(InterfaceContext& context, UpdateNoticeState& state, QWidget* parent = nullptr);

  // Shows the state's version and box again (after the state changed).
  void refresh();
  void retranslate();
  QPushButton* goToSiteButton() const { return goToSite_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void goToSiteClicked();
  void cancelClicked();

 private:
  InterfaceContext& context_;
  UpdateNoticeState& state_;
  QLabel* title_;
  QLabel* version_;
  QLabel* prompt_;
  QCheckBox* ignore_;
  QPushButton* goToSite_;
  QPushButton* cancel_;
};

// The notice over a page whose host could not open the update window.
class InPageUpdateNotice : public QObject {
  Q_OBJECT

 public:
  // Shows itself over `page` at once and goes away when closed.
  InPageUpdateNotice(QWidget& page, InterfaceContext& context, HostConnection& host,
                     const std::string& version, std::string downloadAddress);

  UpdateNoticeView* view() const { return view_; }

 signals:
  // The download page could not be opened; the notice stays, the page says so.
  void downloadSiteFailed();

 private:
  void goToSite();

  HostConnection& host_;
  std::string downloadAddress_;
  UpdateNoticeState state_;
  PageOverlay* overlay_;
  UpdateNoticeView* view_;
};

}  // namespace lobewright
