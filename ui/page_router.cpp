/*
 * Maps a page address to a PageKind and builds that page, with every page the router creates
 * sharing one ShellServices. Auxiliary window names are looked up in a table that a compile-time
 * check ties to kAuxWindowKinds. Both constructors prepare the Qt application before any page
 * exists.
 */
#include "ui/page_router.h"

#include "host/platform.h"
#include "ui/about_page.h"
#include "ui/correction_page.h"
#include "ui/curve_editor_page.h"
#include "ui/logo.h"
#include "ui/main_page.h"
#include "ui/report_page.h"
#include "ui/settings_page.h"
#include "ui/solutions_page.h"
#include "ui/splash_page.h"
#include "ui/tab_selection.h"
#include "ui/update_page.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace lobewright {

namespace {

// The page of every auxiliary kind the host makes windows for.
constexpr std::array<std::pair<std::string_view, PageKind>, kAuxWindowKinds.size()> kAuxiliaryPages{
    {
        {kSettingsWindow, PageKind::settings},
        {kUpdateWindow, PageKind::update},
        {kAboutWindow, PageKind::about},
        {kCorrectionWindow, PageKind::correction},
        {kCurveEditorWindow, PageKind::curveEditor},
        {kReportWindow, PageKind::report},
        {kSolutionsWindow, PageKind::solutions},
    }};

// Runs while compiling: a window kind left out of the table fails the build here instead of its
// window silently opening the main page.
static_assert(
    [] {
      for (const WindowKind& window : kAuxWindowKinds) {
        bool routed = false;
        for (const auto& page : kAuxiliaryPages) routed = routed || page.first == window.name;
        if (!routed) return false;
      }
      return true;
    }(),
    "every auxiliary window kind needs its page");

// Needs a QCoreApplication to exist already, since its instance is dereferenced to install the tab
// selection.
void prepareApplication() {
  initUiResources();
  TabSelection::install(*QCoreApplication::instance());
}

}  // namespace

// The splash address wins whatever window kind it carries; a window name missing from the table,
// or no name at all, gives the main page.
PageKind pageKind(const PageAddress& address) {
  if (address.page == kSplashPage) return PageKind::splash;
  if (address.window) {
    for (const auto& [name, kind] : kAuxiliaryPages) {
      if (name == *address.window) return kind;
    }
  }
  return PageKind::main;
}

// fetchedManifest_ is declared before services_, so it is built first and services_ can be given
// the manifest it owns.
PageRouter::PageRouter(SystemServices& system, const UpdateAddresses& addresses)
    : fetchedManifest_(std::make_unique<FetchedManifest>(system, addresses.manifest)),
      services_(system.userStore(), *fetchedManifest_, addresses.download,
                system.systemPrefersDark()) {
  prepareApplication();
}

// fetchedManifest_ stays null here: the pages read the caller's manifest, which must outlive the
// router, and the dark preference is taken as off.
PageRouter::PageRouter(UserStore& store, ManifestSource& manifest, std::string downloadAddress)
    : services_(store, manifest, std::move(downloadAddress), false) {
  prepareApplication();
}

PageRouter::~PageRouter() = default;

std::unique_ptr<Page> PageRouter::createPage(const PageAddress& address, HostConnection& host) {
  switch (pageKind(address)) {
    case PageKind::main:
      // The main page alone is built without the address.
      return std::make_unique<MainPage>(services_, host);
    case PageKind::splash:
      return std::make_unique<SplashPage>();
    case PageKind::update:
      return std::make_unique<UpdatePage>(services_, host, address);
    case PageKind::about:
      return std::make_unique<AboutPage>(services_, host, address);
    case PageKind::solutions:
      return std::make_unique<SolutionsPage>(services_, host, address);
    case PageKind::curveEditor:
      return std::make_unique<CurveEditorPage>(services_, host, address);
    case PageKind::settings:
      return std::make_unique<SettingsPage>(services_, host, address);
    case PageKind::report:
      return std::make_unique<ReportPage>(services_, host, address);
    case PageKind::correction:
      return std::make_unique<CorrectionPage>(services_, host, address);
  }
  // Reached only for a value outside the listed kinds; the main page is the fallback.
  return std::make_unique<MainPage>(services_, host);
}

}  // namespace lobewright
