/*
 * Keeps the undo steps as entries up to index_. pending_ holds an edit still waiting for its quiet
 * time, and applied_ marks an undo or redo whose project has not yet come back through changed. On
 * each call, changed decides whether to record now, to defer, or to ignore the state. Undo first
 * records the live state; both undo and redo then move index_ and hand back a copy through apply.
 */
#include "workspace/undo_history.h"

#include <utility>

namespace lobewright {

bool UndoHistory::changed(std::string text, Project project, bool paused) {
  if (lastText_ == text && paused_ == paused) return false;
  const bool pauseBegins = paused && !paused_;
  const bool pauseEnds = !paused && paused_;
  lastText_ = text;
  paused_ = paused;
  pending_.reset();
  if (paused) {
    // The state before the first preview is the step a cancelled correction returns to.
    if (pauseBegins) record(std::move(text), std::move(project));
    return false;
  }
  // Leaving a pause records at once, and so does the very first state, so after one unpaused call
  // the history holds an entry.
  if (pauseEnds || entries_.empty()) {
    record(std::move(text), std::move(project));
    return false;
  }
  if (applied_) {
    // When the loaded step's text arrives, the mark clears and nothing is recorded, so loading a
    // step does not count as a new edit.
    if (*applied_ == text) applied_.reset();
    return false;
  }
  pending_ = UndoEntry{std::move(text), std::move(project)};
  return true;
}

void UndoHistory::recordPending() {
  if (!pending_) return;
  UndoEntry entry = std::move(*pending_);
  pending_.reset();
  record(std::move(entry.text), std::move(entry.project));
}

std::optional<Project> UndoHistory::undo(std::string text, Project project) {
  if (paused_) return std::nullopt;
  pending_.reset();
  record(std::move(text), std::move(project));
  if (index_ <= 0) return std::nullopt;
  --index_;
  return apply();
}

std::optional<Project> UndoHistory::redo() {
  if (!canRedo()) return std::nullopt;
  ++index_;
  return apply();
}

void UndoHistory::record(std::string text, Project project) {
  // A text equal to the current entry is not stored twice. Otherwise every entry after index_ is
  // cut away, which ends the redo steps, before the new one is appended.
  if (index_ >= 0 && entries_[static_cast<std::size_t>(index_)].text == text) return;
  entries_.resize(static_cast<std::size_t>(index_ + 1));
  entries_.push_back(UndoEntry{std::move(text), std::move(project)});
  // When the history is full, the oldest entry goes: adding a 101st entry to 100 drops the first,
  // and index_ ends at 99.
  if (entries_.size() > kCapacity) entries_.erase(entries_.begin());
  index_ = static_cast<long>(entries_.size()) - 1;
}

std::optional<Project> UndoHistory::apply() {
  const UndoEntry& entry = entries_[static_cast<std::size_t>(index_)];
  applied_ = entry.text;
  // A copy: the live project and the entry must never share anything.
  return entry.project;
}

}  // namespace lobewright
