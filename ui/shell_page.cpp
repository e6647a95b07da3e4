#include "ui/shell_page.h"

#include <QLocale>
#include <QtGlobal>

namespace lobewright {

ShellPage::ShellPage(ShellServices& services, HostConnection& host,
                     const std::optional<std::string>& lang, QWidget* parent)
    : Page(parent),
      services_(services),
      host_(host),
      context_(services.store, lang, services.systemDark) {
  setAutoFillBackground(true);
  applyThemeToPage();
  applyLanguageLocale();
  connect(&context_, &InterfaceContext::languageChanged, this, [this] {
    applyLanguageLocale();
    retranslate();
  });
  connect(&context_, &InterfaceContext::themeChanged, this, [this] {
    applyThemeToPage();
    themeApplied();
  });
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

void ShellPage::applyLanguageLocale() {
  // The page's language as a locale ("pt-BR" or "en"), for widgets that format on their own.
  setLocale(context_.language() == Language::pt ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                                : QLocale(QLocale::English, QLocale::UnitedStates));
}

void ShellPage::applyThemeToPage() {
  applyTheme(*this, context_.theme());
}

}  // namespace lobewright
