// The per-user key-value store that every window of the program shares (language, theme,
// snapshots for auxiliary windows, the ignored update version, layout). One object serves the
// whole process; each change is announced so that every open window can follow it.
#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

class UserStore : public QObject {
  Q_OBJECT

 public:
  // The user's own store (an INI file in the user's application-data folder).
  explicit UserStore(QObject* parent = nullptr);
  // A store over the given INI file; tests use a temporary file.
  explicit UserStore(const QString& settingsFile, QObject* parent = nullptr);
  ~UserStore() override;

  // The stored text, or nothing when the key is absent. A store whose file cannot be read or
  // written is no error: it starts empty and still carries changes between the windows.
  std::optional<std::string> value(std::string_view key) const;
  void setValue(std::string_view key, std::string_view text);
  void remove(std::string_view key);

 signals:
  // Raised after a key's value really changed (set to a different text or removed).
  void changed(const QString& key);

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace lobewright
