// The per-user key-value store that every window of the program shares (its keys are listed in
// workspace/store_keys.h). The host keeps it on disk; here it is what the windows' logic reads and
// writes, and every real change is announced to every window that watches it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lobewright {

// Told the key whose value really changed (set to a different text or removed).
using StoreListener = std::function<void(std::string_view key)>;

// A listener's registration: it ends when the watch goes away, whether the store is still there
// or not (a closed window's page may go after the store it watched).
class StoreWatch {
 public:
  StoreWatch() = default;
  StoreWatch(StoreWatch&& other) noexcept;
  StoreWatch& operator=(StoreWatch&& other) noexcept;
  StoreWatch(const StoreWatch&) = delete;
  StoreWatch& operator=(const StoreWatch&) = delete;
  ~StoreWatch();

 private:
  friend class UserStore;
  struct Listeners {
    int next = 0;
    std::map<int, StoreListener> byId;
  };
  StoreWatch(std::weak_ptr<Listeners> listeners, int id)
      : listeners_(std::move(listeners)), id_(id) {}
  void end();

  std::weak_ptr<Listeners> listeners_;
  int id_ = 0;
};

class UserStore {
 public:
  virtual ~UserStore() = default;

  // The stored text, or nothing when the key is absent. A store that cannot be read or written
  // is no error: it starts empty and still carries changes between the windows.
  virtual std::optional<std::string> value(std::string_view key) const = 0;
  // Storing the text already stored, or removing an absent key, changes and announces nothing.
  void setValue(std::string_view key, std::string_view text);
  void remove(std::string_view key);

  [[nodiscard]] StoreWatch watch(StoreListener listener);

 protected:
  // Writes through at once, so that a crash loses neither a choice nor a snapshot another
  // window is about to read; nothing removes the key.
  virtual void write(std::string_view key, const std::optional<std::string_view>& text) = 0;

 private:
  void announce(std::string_view key);

  std::shared_ptr<StoreWatch::Listeners> listeners_ = std::make_shared<StoreWatch::Listeners>();
};

}  // namespace lobewright
