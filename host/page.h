// A window's content. The host owns the windows; each shows one page chosen by its address,
// as a web page would be by "index.html?window=settings&lang=en".
#pragma once

#include "base/json_writer.h"
#include "host/command.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

struct PageAddress {
  std::string page = "index.html";     // "index.html" or "splash.html"
  std::optional<std::string> window;   // the auxiliary kind; absent for the main window
  std::optional<std::string> lang;     // "pt" or "en" for auxiliary windows
  std::optional<std::string> version;  // the update window's version

  // "index.html?window=update&lang=en&version=1.6.0"; values are plain (no escaping needed:
  // kinds, languages and valid versions hold only letters, digits and . - _ +).
  std::string text() const;
  static PageAddress parse(std::string_view address);
};

class Page : public QWidget {
 public:
  using QWidget::QWidget;
  // A host event raised in this page: `name` begins "lobewright-", `detail` is a record or null.
  virtual void hostEvent(const std::string& name, const JsonValue& detail) = 0;
};

// Makes the page for an address; `host` outlives the page.
class PageFactory {
 public:
  virtual ~PageFactory() = default;
  virtual std::unique_ptr<Page> createPage(const PageAddress& address, HostConnection& host) = 0;
};

}  // namespace lobewright
