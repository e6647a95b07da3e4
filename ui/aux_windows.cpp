/*
 * Helpers that open auxiliary windows through host commands and pass data to them through the
 * shared user store. Each window kind's draft key decides whether a snapshot is stored before the
 * window opens, and readSnapshot is how the snapshot is read back.
 */
#include "ui/aux_windows.h"

#include "workspace/user_store.h"

#include <QtGlobal>

namespace lobewright {

std::string_view draftKey(std::string_view kind) {
  const WindowKind* window = findAuxWindowKind(kind);
  // An unknown kind gives an empty key, which handOverToAuxWindow treats as a kind without a
  // snapshot.
  return window == nullptr ? std::string_view() : window->draftKey;
}

bool openAuxWindow(HostConnection& host, std::string_view kind, Language language,
                   const std::optional<std::string>& version) {
  const CommandAnswer answer = host.call(
      commands::kOpenAuxWindow, {{"kind", kind},
                                 {"lang", languageCode(language)},
                                 {"version", version ? JsonValue(*version) : JsonValue()}});
  // The host must answer exactly true: a successful call with any other value still counts as not
  // opened.
  const bool opened = answer.ok() && answer.value == true;
  if (!opened) qWarning("Unable to open Lobewright auxiliary window.");
  return opened;
}

bool handOverToAuxWindow(UserStore& store, HostConnection& host, std::string_view kind,
                         std::string_view snapshot, Language language) {
  const std::string_view key = draftKey(kind);
  // The snapshot is stored before the window is asked to open, so it is already there when the
  // window reads it.
  if (!key.empty()) store.setValue(key, snapshot);
  return openAuxWindow(host, kind, language);
}

bool askHostToOpenUserGuide(HostConnection& host, Language language) {
  if (host.call(commands::kOpenUserGuide, {{"lang", languageCode(language)}}).ok()) return true;
  qWarning("Unable to open the Lobewright user guide.");
  return false;
}

std::optional<JsonValue> readSnapshot(const UserStore& store, std::string_view key) {
  const auto text = store.value(key);
  if (!text) return std::nullopt;
  // Parsing is done without exceptions: a failure comes back as a discarded value, which is then
  // turned into nothing.
  JsonValue value = JsonValue::parse(*text, nullptr, false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace lobewright
