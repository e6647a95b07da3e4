#include "ui/shell_page.h"

#include "ui/aux_windows.h"

#include <QLocale>
#include <QShortcut>
#include <QtGlobal>

namespace lobewright {

ShellPage::ShellPage(ShellServices& services, HostConnection& host, QWidget* parent)
    : ShellPage(services, host, std::nullopt, std::nullopt, parent) {}

ShellPage::ShellPage(ShellServices& services, HostConnection& host, const PageAddress& address,
                     QWidget* parent)
    : ShellPage(services, host, address.lang, address.window.value_or(std::string()), parent) {}

ShellPage::ShellPage(ShellServices& services, HostConnection& host,
                     const std::optional<std::string>& lang, std::optional<std::string> windowKind,
                     QWidget* parent)
    : Page(parent),
      services_(services),
      host_(host),
      context_(services.store, lang, services.systemDark),
      windowKind_(std::move(windowKind)) {
  setAutoFillBackground(true);
  applyThemeToPage();
  applyLanguageLocale();
  connect(&context_, &InterfaceContext::languageChanged, this, [this] {
    applyLanguageLocale();
    retitleWindow();  // first, so that a page with a title of its own has the last word
    retranslate();
  });
  // The window's keys, whatever has the focus: F1 opens the guide; Escape cancels or closes an
  // auxiliary window.
  connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
          [this] { openUserGuide(); });
  if (windowKind_) {
    connect(new QShortcut(QKeySequence::Cancel, this), &QShortcut::activated, this,
            [this] { escapePressed(); });
  }
  connect(&context_, &InterfaceContext::themeChanged, this, [this] {
    applyThemeToPage();
    themeApplied();
  });
}

ShellPage::~ShellPage() {
  // The page's state and context go before its widgets, and a window still on screen closes
  // after them: a field that has the focus then commits as it loses it. Nothing it says may
  // reach what is already gone.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void ShellPage::hostEvent(const std::string& name, const JsonValue& detail) {
  if (name == events::kLanguageChange) context_.applyLanguageEvent(detail);
  pageEvent(name, detail);
}

void ShellPage::pageEvent(const std::string&, const JsonValue&) {}

void ShellPage::closeWindow() {
  if (!host_.call(commands::kCloseCurrentWindow).ok())
    qWarning("Unable to close the Lobewright window.");
}

bool ShellPage::openUserGuide() {
  return askHostToOpenUserGuide(host_, context_.language());
}

void ShellPage::retitleWindow() {
  const WindowKind* kind = windowKind_ ? findAuxWindowKind(*windowKind_) : nullptr;
  if (kind == nullptr) return;
  const std::string title(context_.translate(kind->titleKey).toStdString());
  if (!host_.call(commands::kSetWindowTitle, {{"title", title}}).ok()) {
    qWarning("Unable to set the Lobewright window title.");
  }
}

void ShellPage::applyLanguageLocale() {
  // The page's language as a locale ("pt-BR" or "en"), for widgets that format on their own.
  setLocale(context_.language() == Language::pt ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
}

void ShellPage::applyThemeToPage() {
  applyTheme(*this, context_.theme());
}

}  // namespace lobewright
