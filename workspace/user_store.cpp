#include "workspace/user_store.h"

#include <utility>
#include <vector>

namespace lobewright {

StoreWatch::StoreWatch(StoreWatch&& other) noexcept
    : listeners_(std::move(other.listeners_)), id_(other.id_) {
  other.listeners_.reset();
}

StoreWatch& StoreWatch::operator=(StoreWatch&& other) noexcept {
  if (this != &other) {
    end();
    listeners_ = std::move(other.listeners_);
    id_ = other.id_;
    other.listeners_.reset();
  }
  return *this;
}

StoreWatch::~StoreWatch() {
  end();
}

void StoreWatch::end() {
  if (const auto listeners = listeners_.lock()) listeners->byId.erase(id_);
  listeners_.reset();
}

void UserStore::setValue(std::string_view key, std::string_view text) {
  if (value(key) == text) return;
  write(key, text);
  announce(key);
}

void UserStore::remove(std::string_view key) {
  if (!value(key)) return;
  write(key, std::nullopt);
  announce(key);
}

StoreWatch UserStore::watch(StoreListener listener) {
  const int id = listeners_->next++;
  listeners_->byId.emplace(id, std::move(listener));
  return StoreWatch(listeners_, id);
}

void UserStore::announce(std::string_view key) {
  // A listener may start or end watches while it follows the change (a window that opens or
  // closes): each one registered before the change and still registered hears it once.
  std::vector<int> ids;
  for (const auto& [id, listener] : listeners_->byId) ids.push_back(id);
  for (const int id : ids) {
    const auto it = listeners_->byId.find(id);
    if (it == listeners_->byId.end()) continue;
    // A copy: the listener may end its own watch while it runs.
    const StoreListener listener = it->second;
    listener(key);
  }
}

}  // namespace lobewright
