// The splash window's page: the logo filling the window on a transparent background.
#pragma once

#include "host/page.h"

namespace lobewright {

class SplashPage : public Page {
 public:
  explicit SplashPage(QWidget* parent = nullptr);
  void hostEvent(const std::string&, const JsonValue&) override {}

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace lobewright
