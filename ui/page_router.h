// Chooses each window's page from its address, and holds what the pages of the process share.
#pragma once

#include "host/page.h"
#include "ui/shell_page.h"
#include "ui/update_check.h"

#include <memory>
#include <string>

namespace lobewright {

class SystemServices;
class UserStore;

enum class PageKind {
  main,
  splash,
  settings,
  update,
  about,
  correction,
  curveEditor,
  report,
  solutions,
};

// "splash.html" is the splash; otherwise the `window` kind, and the main page for no kind or an
// unknown one.
PageKind pageKind(const PageAddress& address);

class PageRouter : public PageFactory {
 public:
  // The program's router: the pages share the system's store, and update checks read the build's
  // manifest address through the system's network.
  explicit PageRouter(SystemServices& system,
                      const UpdateAddresses& addresses = defaultUpdateAddresses());
  // A router whose pages read the published version from `manifest`, on a light system (tests).
  PageRouter(UserStore& store, ManifestSource& manifest, std::string downloadAddress);
  ~PageRouter() override;

  std::unique_ptr<Page> createPage(const PageAddress& address, HostConnection& host) override;
  // The project the main page opens with instead of a new one.
  void setStartupProject(OpenedProject project) { services_.startupProject = std::move(project); }

 private:
  std::unique_ptr<FetchedManifest> fetchedManifest_;
  ShellServices services_;
};

}  // namespace lobewright
