// A window's content on the Qt side. The host owns the windows; each shows one page chosen by its
// address.
#pragma once

#include "base/json_writer.h"
#include "host/command.h"
#include "host/page_address.h"

#include <QWidget>

#include <memory>
#include <string>

namespace lobewright {

class Page : public QWidget {
 public:
  using QWidget::QWidget;
  // A host event raised in this page: `name` begins "lobewright-", `detail` is a record or null.
  virtual void hostEvent(const std::string& name, const JsonValue& detail) = 0;
  // Called once, after the host has finished making the page's window, as a web page's scripts
  // run once its window exists; before then the host may not have its menu or other windows yet.
  virtual void loaded() {}
};

// Makes the page for an address; `host` outlives the page.
class PageFactory {
 public:
  virtual ~PageFactory() = default;
  virtual std::unique_ptr<Page> createPage(const PageAddress& address, HostConnection& host) = 0;
};

}  // namespace lobewright
