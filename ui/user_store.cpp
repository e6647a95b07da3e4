/*
 * Wraps one QSettings INI file, either the per-user file or a given path, and turns its QVariant
 * values into optional UTF-8 strings. Each write and each removal is synced at once and announced
 * through changed, but only when the stored text actually differs.
 */
#include "ui/user_store.h"

namespace lobewright {

namespace {

// Uses the view's explicit length, so the key need not be null-terminated.
QString qKey(std::string_view key) {
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace

UserStore::UserStore(QObject* parent)
    : QObject(parent),
      settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Lobewright"),
                                            QStringLiteral("Lobewright"))) {}

UserStore::UserStore(const QString& settingsFile, QObject* parent)
    : QObject(parent), settings_(std::make_unique<QSettings>(settingsFile, QSettings::IniFormat)) {}

UserStore::~UserStore() = default;

std::optional<std::string> UserStore::value(std::string_view key) const {
  const QVariant stored = settings_->value(qKey(key));
  // An invalid variant means the key is absent, which callers get as nullopt rather than as an
  // empty string.
  if (!stored.isValid()) return std::nullopt;
  return stored.toString().toStdString();
}

void UserStore::setValue(std::string_view key, std::string_view text) {
  const QString name = qKey(key);
  const QString newText = qKey(text);
  const QVariant old = settings_->value(name);
  // Writing the same text again does nothing: no file write and no changed signal.
  if (old.isValid() && old.toString() == newText) return;
  settings_->setValue(name, newText);
  // Written through at once: a crash must not lose the language or a snapshot another window
  // is about to read.
  settings_->sync();
  emit changed(name);
}

void UserStore::remove(std::string_view key) {
  const QString name = qKey(key);
  // Removing an absent key is a no-op and emits nothing.
  if (!settings_->contains(name)) return;
  settings_->remove(name);
  settings_->sync();
  emit changed(name);
}

}  // namespace lobewright
