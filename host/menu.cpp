/*
 * Keeps the menu as a flat table of rows, each with a nesting level, and derives everything from
 * it. buildApplicationMenu turns the table into the Portuguese tree, and
 * setApplicationMenuLanguage walks the same table to find and relabel each entry in the tree the
 * platform holds. The two enabling functions reach their submenu and change named items. Each
 * change is made in the tree from applicationMenu() and the entry is then passed to showMenuEntry;
 * a walk stops at its first failure, keeping the changes already made.
 */
#include "host/menu.h"

#include "host/protocol.h"
#include "i18n/dictionary.h"

#include <array>
#include <span>
#include <utility>

namespace lobewright {

using namespace menuItems;

namespace {

// A row belongs to the nearest submenu row above it whose level is one less; level 1 rows are the
// top menus.
struct MenuRow {
  int level;
  std::string_view id;  // empty for a separator
  MenuEntryKind kind;
  std::string_view labelKey;  // in the dictionary
  bool enabled;
};

constexpr MenuEntryKind kSub = MenuEntryKind::submenu;
constexpr MenuEntryKind kItem = MenuEntryKind::item;
constexpr MenuEntryKind kSeparator = MenuEntryKind::separator;

// In display order. `view.settings` sits in File although its name says view.
constexpr std::array<MenuRow, 25> kMenu{{
    {1, kFile, kSub, "menuFile", true},
    {2, kFileNew, kItem, "menuFileNew", true},
    {2, kFileOpen, kItem, "menuFileOpen", true},
    {2, "", kSeparator, "", true},
    {2, kFileSave, kItem, "menuFileSave", true},
    {2, kFileSaveAs, kItem, "menuFileSaveAs", true},
    {2, kFileExport, kSub, "menuFileExport", true},
    {3, kFileExportDxf, kItem, "menuFileExportDxf", false},
    {3, kFileExportXlsx, kItem, "menuFileExportXlsx", false},
    {2, "", kSeparator, "", true},
    {2, kFileExamples, kSub, "menuFileExamples", true},
    {3, kFileExample1, kItem, "menuFileExample1", true},
    {3, kFileExample2, kItem, "menuFileExample2", true},
    {3, kFileExample3, kItem, "menuFileExample3", true},
    {2, kViewSettings, kItem, "menuViewSettings", true},
    {2, "", kSeparator, "", true},
    {2, kFileExit, kItem, "menuFileExit", true},
    {1, kTools, kSub, "menuTools", true},
    {2, kToolsCalculateCam, kItem, "menuToolsCalculateCam", false},
    {2, kToolsCorrectDiscontinuities, kItem, "menuToolsCorrectDiscontinuities", false},
    {2, kToolsProjectReport, kItem, "menuToolsProjectReport", true},
    {1, kHelp, kSub, "menuHelp", true},
    {2, kHelpUserGuide, kItem, "menuHelpUserGuide", true},
    {2, "", kSeparator, "", true},
    {2, kHelpAbout, kItem, "menuHelpAbout", true},
}};

// Returns the first entry with the id in this one list, without searching deeper; the pointer
// lasts only while the list does not grow.
MenuEntry* findEntry(std::vector<MenuEntry>& entries, std::string_view id) {
  for (MenuEntry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// Joins the failure code and the id with a colon, as "submenu_invalid:" followed by the id.
std::string withId(std::string_view code, std::string_view id) {
  return std::string(code) + ":" + std::string(id);
}

// Separators keep an empty label, and their dictionary key is empty too.
std::string label(const MenuRow& row, Language language) {
  return row.kind == kSeparator ? std::string() : translate(row.labelKey, {}, language);
}

}  // namespace

std::vector<MenuEntry> buildApplicationMenu() {
  std::vector<MenuEntry> menus;
  // lists[level - 1] receives the row's entry. A list grows again only after the rows below its
  // last entry are done, so the pointers into it are never used after it has moved.
  std::array<std::vector<MenuEntry>*, 4> lists{&menus, nullptr, nullptr, nullptr};
  for (const MenuRow& row : kMenu) {
    std::vector<MenuEntry>& list = *lists[row.level - 1];
    list.push_back({std::string(row.id), row.kind, label(row, Language::pt), row.enabled, {}});
    // For {2, kFileExport, kSub} the entry goes into File's children through lists[1], and
    // lists[2] then points at its children, so the DXF and XLSX rows that follow land there.
    if (row.kind == kSub) lists[row.level] = &list.back().children;
  }
  return menus;
}

namespace {

// Sets the enabled state of items of one submenu, in order; a failure stops there.
CommandAnswer setItemsEnabled(Platform& platform, MenuEntry& submenu,
                              std::span<const std::pair<std::string_view, bool>> states) {
  // Items changed before a failing one keep their new state.
  for (const auto& [id, enabled] : states) {
    MenuEntry* item = findEntry(submenu.children, id);
    if (item == nullptr) return CommandAnswer::failure(withId("menu_item_unavailable", id));
    if (item->kind != kItem) return CommandAnswer::failure(withId("menu_item_invalid", id));
    item->enabled = enabled;
    // The entry is already changed when showing it fails.
    if (PlatformError error = platform.showMenuEntry(*item)) {
      return CommandAnswer::failure(*error);
    }
  }
  return CommandAnswer::success();
}

}  // namespace

CommandAnswer setToolsMenuEnabled(Platform& platform, bool calculateEnabled,
                                  bool correctionEnabled) {
  std::vector<MenuEntry>* menus = platform.applicationMenu();
  if (menus == nullptr) return CommandAnswer::failure("menu_unavailable");
  // Tools is looked for among the top menus only, and its failure codes carry no id.
  MenuEntry* tools = findEntry(*menus, kTools);
  if (tools == nullptr) return CommandAnswer::failure("tools_menu_unavailable");
  if (tools->kind != kSub) return CommandAnswer::failure("tools_menu_invalid");
  const std::pair<std::string_view, bool> states[] = {
      {kToolsCalculateCam, calculateEnabled}, {kToolsCorrectDiscontinuities, correctionEnabled}};
  return setItemsEnabled(platform, *tools, states);
}

CommandAnswer setExportMenuEnabled(Platform& platform, bool dxfEnabled, bool xlsxEnabled) {
  std::vector<MenuEntry>* menus = platform.applicationMenu();
  if (menus == nullptr) return CommandAnswer::failure("menu_unavailable");
  // The same failures as relabelling reports for the two submenus on the way.
  MenuEntry* exports = nullptr;
  std::vector<MenuEntry>* list = menus;
  // After both steps `exports` is the Export submenu inside File; a missing or non-submenu File
  // fails before Export is looked for.
  for (const std::string_view id : {kFile, kFileExport}) {
    exports = findEntry(*list, id);
    if (exports == nullptr) return CommandAnswer::failure(withId("menu_item_unavailable", id));
    if (exports->kind != kSub) return CommandAnswer::failure(withId("submenu_invalid", id));
    list = &exports->children;
  }
  const std::pair<std::string_view, bool> states[] = {{kFileExportDxf, dxfEnabled},
                                                      {kFileExportXlsx, xlsxEnabled}};
  return setItemsEnabled(platform, *exports, states);
}

CommandAnswer setApplicationMenuLanguage(Platform& platform, Language language) {
  std::vector<MenuEntry>* menus = platform.applicationMenu();
  if (menus == nullptr) return CommandAnswer::failure("menu_unavailable");
  // Walking the table in order, lists[level - 1] is where the row's entry must be found.
  std::array<std::vector<MenuEntry>*, 4> lists{menus, nullptr, nullptr, nullptr};
  for (const MenuRow& row : kMenu) {
    // Separators are not looked up, since they have no id to find them by.
    if (row.kind == kSeparator) continue;
    // The installed tree must still match the table by id and kind along each path; entries the
    // table does not name are left alone.
    MenuEntry* entry = findEntry(*lists[row.level - 1], row.id);
    if (entry == nullptr) return CommandAnswer::failure(withId("menu_item_unavailable", row.id));
    if (entry->kind != row.kind) {
      return CommandAnswer::failure(
          withId(row.kind == kSub ? "submenu_invalid" : "menu_item_invalid", row.id));
    }
    entry->label = label(row, language);
    if (PlatformError error = platform.showMenuEntry(*entry)) {
      return CommandAnswer::failure(*error);
    }
    // The next deeper rows are searched in the children of the entry found here, not built anew.
    if (row.kind == kSub) lists[row.level] = &entry->children;
  }
  return CommandAnswer::success();
}

}  // namespace lobewright
