// One window's interface state: the language and theme it is drawn in, following the shared
// store so that a change made in any window reaches every other one.
#pragma once

#include "base/json_writer.h"
#include "i18n/dictionary.h"
#include "ui/theme.h"
#include "workspace/user_store.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

// The window's starting language: `lang` from the page address when it is "pt" or "en", else
// English when the store says "en", else Portuguese.
Language initialLanguage(const std::optional<std::string>& langParameter, const UserStore& store);
// The stored theme when it is valid, else the system's preference.
Theme initialTheme(const UserStore& store, bool systemDark);

class InterfaceContext : public QObject {
  Q_OBJECT

 public:
  // `langParameter` is the page address's `lang`; neither start value is written to the store.
  InterfaceContext(UserStore& store, const std::optional<std::string>& langParameter,
                   bool systemDark, QObject* parent = nullptr);

  Language language() const { return language_; }
  Theme theme() const { return theme_; }
  std::string_view languageCode() const { return lobewright::languageCode(language_); }
  const ChartColors& chartColors() const { return lobewright::chartColors(theme_); }

  // Both store the choice, so every other window follows it.
  void setLanguage(Language language);
  void setTheme(Theme theme);

  // The host event `lobewright-language-change`: a `language` of "pt" or "en" is applied and
  // stored; anything else is ignored.
  void applyLanguageEvent(const JsonValue& detail);
  // A language given by the host alongside other state (`lobewright-update-state`): applied
  // without storing.
  void followLanguage(const JsonValue& languageValue);

  QString translate(std::string_view key, const MessageParams& params = {}) const;
  UserStore& store() const { return store_; }

 signals:
  void languageChanged(Language language);
  void themeChanged(Theme theme);

 private:
  void storeChanged(std::string_view key);
  void showLanguage(Language language);
  void showTheme(Theme theme);

  UserStore& store_;
  Language language_;
  Theme theme_;
  StoreWatch storeWatch_;
};

}  // namespace lobewright
