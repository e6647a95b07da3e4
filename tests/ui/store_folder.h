// The per-user store of a test: a file in a temporary folder, so no test reads or changes the
// user's own settings, and a store opened again over the same file reads what the first wrote.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace lobewright {

class StoreFolder {
 public:
  QString file() const { return dir_.filePath(QStringLiteral("store.ini")); }
  // Forgets everything stored, for a test that must start from an empty store.
  void clear() const { QFile::remove(file()); }

 private:
  QTemporaryDir dir_;
};

}  // namespace lobewright
