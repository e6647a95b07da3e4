/*
 * Looks up auxiliary window kinds and relayed actions by linear search over the header's tables,
 * and builds a relayed action's event name from the shared event prefix.
 */
#include "host/protocol.h"

#include <algorithm>

namespace lobewright {

const WindowKind* findAuxWindowKind(std::string_view name) {
  const auto it = std::find_if(kAuxWindowKinds.begin(), kAuxWindowKinds.end(),
                               [name](const WindowKind& kind) { return kind.name == name; });
  // The pointer is into the constexpr table, so it stays valid for the whole program.
  return it == kAuxWindowKinds.end() ? nullptr : &*it;
}

bool isRelayedAction(std::string_view kind, std::string_view action) {
  return std::any_of(kRelayedActions.begin(), kRelayedActions.end(),
                     [&](const RelayedAction& relayed) {
                       // Both must match, so an action allowed for one kind is refused for any
                       // other.
                       return relayed.kind == kind && relayed.action == action;
                     });
}

// Builds the name whether or not the pair is a relayed action.
std::string relayedActionEvent(std::string_view kind, std::string_view action) {
  std::string name(events::kPrefix);
  name += kind;
  name += '-';
  name += action;
  return name;
}

}  // namespace lobewright
