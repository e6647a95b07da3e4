// A per-user store held in memory, for tests of the windows' logic: it counts the writes that
// would have reached the disk.
#pragma once

#include "workspace/user_store.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright::test {

class MemoryStore : public UserStore {
 public:
  std::optional<std::string> value(std::string_view key) const override {
    const auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }

  std::map<std::string, std::string, std::less<>> values;
  int writes = 0;

 protected:
  void write(std::string_view key, const std::optional<std::string_view>& text) override {
    ++writes;
    if (text) {
      values.insert_or_assign(std::string(key), std::string(*text));
    } else {
      values.erase(values.find(key));
    }
  }
};

}  // namespace lobewright::test
