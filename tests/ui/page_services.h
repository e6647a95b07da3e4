// What the pages of a window test share, made afresh before each test function: an empty
// per-user store in a folder of its own, a manifest that answers as told, and the download page.
#pragma once

#include "host/qt_platform.h"
#include "tests/ui/fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/shell_page.h"

#include <memory>
#include <string>

namespace lobewright {

inline const std::string kDownload = "https://example.org/lobewright/download/";

struct PageServices {
  StoreFolder folder;
  std::unique_ptr<QtUserStore> store;
  ScriptedManifest manifest;
  std::unique_ptr<ShellServices> services;

  void reset() {
    services.reset();
    folder.clear();
    store = std::make_unique<QtUserStore>(folder.file());
    manifest = {};
    services = std::make_unique<ShellServices>(*store, manifest, kDownload, false);
  }
};

}  // namespace lobewright
