// The main window's undo history: states of the Project, each kept as its canonical text and its
// own copy of the record, recorded after a quiet moment so that a burst of keystrokes is one step.
//
// The history keeps no clock. Its owner tells it of every state (`changed`); when that answers
// true, the owner (re)starts one single-shot timer of `kQuietTime` and calls `recordPending` when
// it fires. A timer that fires after the pending state was cancelled records nothing, so the owner
// never has to stop it.
#pragma once

#include "model/project.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lobewright {

struct UndoEntry {
  std::string text;  // canonical text of `project`
  Project project;
};

class UndoHistory {
 public:
  static constexpr std::size_t kCapacity = 100;
  static constexpr std::chrono::milliseconds kQuietTime{250};

  // The live state after anything that may have changed it; `paused` while a correction is open,
  // when previews must leave no steps behind. Calls that change neither the text nor the pause are
  // ignored and leave a pending recording in place. True: a recording is now pending and the
  // owner's timer must start again.
  bool changed(std::string text, Project project, bool paused);
  // The quiet time has passed since the last change: the pending state, if any, is recorded.
  void recordPending();
  bool pending() const { return pending_.has_value(); }

  // Step back or forward. Undo first records the live state, so that edits younger than the quiet
  // time are not lost. Nothing while paused or at either end; otherwise the project to load, whose
  // arrival the next `changed` recognises as this step rather than a new edit.
  std::optional<Project> undo(std::string text, Project project);
  std::optional<Project> redo();

  // An edit still waiting for its quiet time counts as a step to undo, and it ends the steps to
  // redo: it is about to replace them, and redoing over it would lose it.
  bool canUndo() const { return !paused_ && (index_ > 0 || (index_ == 0 && pending_)); }
  bool canRedo() const {
    return !paused_ && !pending_ && index_ + 1 < static_cast<long>(entries_.size());
  }
  bool paused() const { return paused_; }
  // -1 while empty.
  long index() const { return index_; }
  const std::vector<UndoEntry>& entries() const { return entries_; }

 private:
  void record(std::string text, Project project);
  std::optional<Project> apply();

  std::vector<UndoEntry> entries_;
  long index_ = -1;
  std::optional<UndoEntry> pending_;
  // The text of the entry being applied, until the live state reaches it.
  std::optional<std::string> applied_;
  // The last state told, to recognise calls that change nothing.
  std::optional<std::string> lastText_;
  bool paused_ = false;
};

}  // namespace lobewright
