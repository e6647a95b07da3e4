/*
 * Picks a window's starting language and theme from the address parameter, the shared user store
 * and the system preference, then keeps both in step with the store. The setters write the store
 * first and then show the change here. The store watch, registered in the constructor, shows
 * changes arriving from other windows without writing them back. showLanguage and showTheme emit
 * their signals only on a real change, so a value that arrives twice emits once.
 */
#include "ui/interface_context.h"

#include "workspace/store_keys.h"

namespace lobewright {

Language initialLanguage(const std::optional<std::string>& langParameter, const UserStore& store) {
  if (langParameter) {
    if (const auto language = parseLanguage(*langParameter)) return *language;
  }
  // The stored value is an optional compared directly with "en". An absent, empty or unknown value
  // compares unequal and gives Portuguese.
  return store.value(kLanguageKey) == "en" ? Language::en : Language::pt;
}

Theme initialTheme(const UserStore& store, bool systemDark) {
  if (const auto stored = store.value(kThemeKey)) {
    if (const auto theme = parseTheme(*stored)) return *theme;
  }
  return systemDark ? Theme::dark : Theme::light;
}

InterfaceContext::InterfaceContext(UserStore& store,
                                   const std::optional<std::string>& langParameter, bool systemDark,
                                   QObject* parent)
    : QObject(parent),
      store_(store),
      language_(initialLanguage(langParameter, store)),
      theme_(initialTheme(store, systemDark)) {
  // Every changed key is handed to storeChanged, which ignores all keys except the language and
  // theme ones.
  storeWatch_ = store_.watch([this](std::string_view key) { storeChanged(key); });
}

void InterfaceContext::setLanguage(Language language) {
  // The choice is stored before it is shown, so the store holds it even when this window already
  // shows that language and nothing is emitted.
  store_.setValue(kLanguageKey, lobewright::languageCode(language));
  showLanguage(language);
}

void InterfaceContext::setTheme(Theme theme) {
  store_.setValue(kThemeKey, themeCode(theme));
  showTheme(theme);
}

void InterfaceContext::applyLanguageEvent(const JsonValue& detail) {
  if (!detail.is_object()) return;
  const auto it = detail.find("language");
  if (it == detail.end() || !it->is_string()) return;
  // An unknown code such as "fr" is dropped without touching the store.
  if (const auto language = parseLanguage(it->get<std::string>())) setLanguage(*language);
}

void InterfaceContext::followLanguage(const JsonValue& languageValue) {
  if (!languageValue.is_string()) return;
  if (const auto language = parseLanguage(languageValue.get<std::string>())) {
    showLanguage(*language);
  }
}

QString InterfaceContext::translate(std::string_view key, const MessageParams& params) const {
  return QString::fromStdString(lobewright::translate(key, params, language_));
}

void InterfaceContext::storeChanged(std::string_view key) {
  // Another window's choice is shown here without being stored again.
  if (key == kLanguageKey) {
    if (const auto stored = store_.value(kLanguageKey)) {
      if (const auto language = parseLanguage(*stored)) showLanguage(*language);
    }
  } else if (key == kThemeKey) {
    if (const auto stored = store_.value(kThemeKey)) {
      if (const auto theme = parseTheme(*stored)) showTheme(*theme);
    }
  }
}

void InterfaceContext::showLanguage(Language language) {
  // An equal value returns early, so repeated notices of the same choice emit no signal.
  if (language == language_) return;
  language_ = language;
  emit languageChanged(language);
}

void InterfaceContext::showTheme(Theme theme) {
  if (theme == theme_) return;
  theme_ = theme;
  emit themeChanged(theme);
}

}  // namespace lobewright
