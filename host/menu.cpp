#include "host/menu.h"

#include <array>

namespace lobewright {

namespace {

struct MenuRow {
  int level;
  std::string_view id;  // empty for a separator
  MenuEntryKind kind;
  std::string_view pt, en;
  bool enabled;
};

constexpr MenuEntryKind kSub = MenuEntryKind::submenu;
constexpr MenuEntryKind kItem = MenuEntryKind::item;
constexpr MenuEntryKind kSeparator = MenuEntryKind::separator;

// In display order. `view.settings` sits in File although its name says view.
constexpr std::array<MenuRow, 25> kMenu{{
    {1, "file", kSub, "Arquivo", "File", true},
    {2, "file.new", kItem, "Novo projeto", "New project", true},
    {2, "file.open", kItem, "Abrir projeto", "Open project", true},
    {2, "", kSeparator, "", "", true},
    {2, "file.save", kItem, "Salvar", "Save", true},
    {2, "file.save_as", kItem, "Salvar como", "Save as", true},
    {2, "file.export", kSub, "Exportar", "Export", true},
    {3, "file.export_dxf", kItem, "Exportar came para DXF", "Export cam to DXF", true},
    {3, "file.export_xlsx", kItem, "Exportar dados para XLSX", "Export data to XLSX", true},
    {2, "", kSeparator, "", "", true},
    {2, "file.examples", kSub, "Exemplos", "Examples", true},
    {3, "file.example1", kItem, "Exemplo 1", "Example 1", true},
    {3, "file.example2", kItem, "Exemplo 2", "Example 2", true},
    {3, "file.example3", kItem, "Exemplo 3", "Example 3", true},
    {2, "view.settings", kItem, "Configurações", "Settings", true},
    {2, "", kSeparator, "", "", true},
    {2, "file.exit", kItem, "Sair", "Exit", true},
    {1, "tools", kSub, "Ferramentas", "Tools", true},
    {2, "tools.calculate_cam", kItem, "Calcular came", "Calculate cam", false},
    {2, "tools.correct_discontinuities", kItem, "Corrigir descontinuidades",
     "Correct discontinuities", false},
    {2, "tools.project_report", kItem, "Criar relatório", "Create report", true},
    {1, "help", kSub, "Ajuda", "Help", true},
    {2, "help.user_guide", kItem, "Guia do usuário", "User guide", true},
    {2, "", kSeparator, "", "", true},
    {2, "help.about", kItem, "Sobre", "About", true},
}};

MenuEntry* findEntry(std::vector<MenuEntry>& entries, std::string_view id) {
  for (MenuEntry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::string withId(std::string_view code, std::string_view id) {
  return std::string(code) + ":" + std::string(id);
}

}  // namespace

std::vector<MenuEntry> buildApplicationMenu() {
  std::vector<MenuEntry> menus;
  // lists[level - 1] receives the row's entry. A list grows again only after the rows below its
  // last entry are done, so the pointers into it are never used after it has moved.
  std::array<std::vector<MenuEntry>*, 4> lists{&menus, nullptr, nullptr, nullptr};
  for (const MenuRow& row : kMenu) {
    std::vector<MenuEntry>& list = *lists[row.level - 1];
    list.push_back({std::string(row.id), row.kind, std::string(row.pt), row.enabled, {}});
    if (row.kind == kSub) lists[row.level] = &list.back().children;
  }
  return menus;
}

CommandAnswer setToolsMenuEnabled(Platform& platform, bool calculateEnabled,
                                  bool correctionEnabled) {
  std::vector<MenuEntry>* menus = platform.applicationMenu();
  if (menus == nullptr) return CommandAnswer::failure("menu_unavailable");
  MenuEntry* tools = findEntry(*menus, "tools");
  if (tools == nullptr) return CommandAnswer::failure("tools_menu_unavailable");
  if (tools->kind != kSub) return CommandAnswer::failure("tools_menu_invalid");
  const std::pair<std::string_view, bool> states[] = {
      {"tools.calculate_cam", calculateEnabled},
      {"tools.correct_discontinuities", correctionEnabled}};
  for (const auto& [id, enabled] : states) {
    MenuEntry* item = findEntry(tools->children, id);
    if (item == nullptr) return CommandAnswer::failure(withId("menu_item_unavailable", id));
    if (item->kind != kItem) return CommandAnswer::failure(withId("menu_item_invalid", id));
    item->enabled = enabled;
    if (PlatformError error = platform.showMenuEntry(*item)) {
      return CommandAnswer::failure(*error);
    }
  }
  return CommandAnswer::success();
}

CommandAnswer setApplicationMenuLanguage(Platform& platform, std::string_view lang) {
  const bool english = isEnglish(lang);
  std::vector<MenuEntry>* menus = platform.applicationMenu();
  if (menus == nullptr) return CommandAnswer::failure("menu_unavailable");
  // Walking the table in order, lists[level - 1] is where the row's entry must be found.
  std::array<std::vector<MenuEntry>*, 4> lists{menus, nullptr, nullptr, nullptr};
  for (const MenuRow& row : kMenu) {
    if (row.kind == kSeparator) continue;
    MenuEntry* entry = findEntry(*lists[row.level - 1], row.id);
    if (entry == nullptr) return CommandAnswer::failure(withId("menu_item_unavailable", row.id));
    if (entry->kind != row.kind) {
      return CommandAnswer::failure(
          withId(row.kind == kSub ? "submenu_invalid" : "menu_item_invalid", row.id));
    }
    entry->label = english ? row.en : row.pt;
    if (PlatformError error = platform.showMenuEntry(*entry)) {
      return CommandAnswer::failure(*error);
    }
    if (row.kind == kSub) lists[row.level] = &entry->children;
  }
  return CommandAnswer::success();
}

}  // namespace lobewright
