// What the pages of a window test share, made afresh before each test function: an empty
// per-user store in a folder of its own, a manifest that answers as told, and the download page.
#pragma once

#include "tests/ui/fakes.h"
#include "tests/ui/store_folder.h"
#include "ui/shell_page.h"
#include "ui/user_store.h"

#include <memory>
#include <string>

namespace lobewright {

inline const std::string kDownload = "https://example.org/lobewright/download/";

struct PageServices {
  StoreFolder folder;
  std::unique_ptr<UserStore> store;
  ScriptedManifest manifest;
  std::unique_ptr<ShellServices> services;

  void reset() {
    services.reset();
    folder.clear();
    store = std::make_unique<UserStore>(folder.file());
    manifest = {};
    services = std::make_unique<ShellServices>(*store, manifest, kDownload, false);
  }
};

}  // namespace lobewright
