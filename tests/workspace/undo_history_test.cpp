/*
 * Drives UndoHistory through a simulated window whose clock only moves when told. Each change
 * tells the history the live project's canonical text, the project and the paused flag. When
 * changed returns true, one timer is armed kQuietTime ahead, and when the clock reaches it,
 * recordPending commits the waiting state. A table of operation sequences checks bursts, pauses,
 * undo and redo. Further tests check the capacity limit, undo being unavailable while paused,
 * undoing an edit not yet recorded, and that editing a project returned by undo leaves the stored
 * entry alone.
 */
#include "workspace/undo_history.h"

#include "project/project_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace lobewright {
namespace {

// A project told apart by one number.
Project state(double n) {
  // Only settings.xStep varies, so numberOf can identify each state by one number.
  Project project;
  project.settings.xStep = n;
  return project;
}

double numberOf(const Project& project) {
  return project.settings.xStep;
}

// The window around the history: a live project, a correction that pauses, and one single-shot
// timer on a clock the test moves.
struct Window {
  UndoHistory history;
  Project live = state(0);
  bool paused = false;
  long now = 0;
  std::optional<long> timerDue;

  // The timer is rearmed only when changed returns true. Telling the same state again keeps the
  // old deadline.
  void tell() {
    if (history.changed(canonicalText(live), live, paused)) {
      // Rearming replaces the single deadline, so each new change postpones the recording. The
      // table implies a quiet time of 250 ms: a wait of 249 after the last edit records nothing,
      // and a wait of 250 records.
      timerDue = now + UndoHistory::kQuietTime.count();
    }
  }
  void edit(double n) {
    live = state(n);
    tell();
  }
  void wait(long ms) {
    now += ms;
    // The deadline fires when it is reached or passed, and at most once per wait, however large
    // the jump.
    if (timerDue && *timerDue <= now) {
      timerDue.reset();
      history.recordPending();
    }
  }
  void setPaused(bool on) {
    paused = on;
    tell();
  }
  // An empty result means undo or redo did nothing. Otherwise the restored project becomes live
  // and is told to the history like an edit.
  void apply(std::optional<Project> entry) {
    if (!entry) return;
    live = *entry;
    tell();
  }
  // Undo gets the live text and project, so an edit still waiting for its quiet time can be kept
  // as an entry before moving back.
  void undo() { apply(history.undo(canonicalText(live), live)); }
  void redo() { apply(history.redo()); }

  std::vector<double> entries() const {
    std::vector<double> numbers;
    for (const UndoEntry& entry : history.entries()) numbers.push_back(numberOf(entry.project));
    return numbers;
  }
};

// Step.value is the xStep for an edit and the milliseconds for a wait; the other operations ignore
// it.
enum class Op { edit, wait, pause, resume, undo, redo };
struct Step {
  Op op;
  double value = 0;
};

TEST(UndoHistory, RecordsStatesByItsRules) {
  // Five quick edits: edit 1 is recorded at once as the first state. Edits 2 to 6 keep postponing
  // the timer, and the last edit at 200 ms is due at 450. Waiting 249 reaches only 449, so the
  // entries stay {1} while the live number is 6.
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<double> entries;
    long index;
    double live;
  } cases[] = {
      {"the first state is recorded at once", {{Op::edit, 1}}, {1}, 0, 1},
      {"five quick edits are one step",
       {{Op::edit, 1},
        {Op::edit, 2},
        {Op::wait, 50},
        {Op::edit, 3},
        {Op::wait, 50},
        {Op::edit, 4},
        {Op::wait, 50},
        {Op::edit, 5},
        {Op::wait, 50},
        {Op::edit, 6},
        {Op::wait, 249}},
       {1},
       0,
       6},
      {"the quiet time ends the burst",
       {{Op::edit, 1}, {Op::edit, 2}, {Op::wait, 100}, {Op::edit, 3}, {Op::wait, 250}},
       {1, 3},
       1,
       3},
      {"edits apart are steps apart",
       {{Op::edit, 1}, {Op::edit, 2}, {Op::wait, 300}, {Op::edit, 3}, {Op::wait, 300}},
       {1, 2, 3},
       2,
       3},
      {"telling the same state again does not postpone the recording",
       {{Op::edit, 1}, {Op::edit, 2}, {Op::wait, 200}, {Op::edit, 2}, {Op::wait, 50}},
       {1, 2},
       1,
       2},
      {"a burst back to the current entry adds nothing",
       {{Op::edit, 1}, {Op::edit, 2}, {Op::edit, 1}, {Op::wait, 300}},
       {1},
       0,
       1},
      {"undo keeps an edit younger than the quiet time",
       {{Op::edit, 1}, {Op::edit, 2}, {Op::undo}, {Op::wait, 300}},
       {1, 2},
       0,
       1},
      {"undo and redo move without recording",
       {{Op::edit, 1},
        {Op::edit, 2},
        {Op::wait, 300},
        {Op::edit, 3},
        {Op::wait, 300},
        {Op::undo},
        {Op::wait, 300},
        {Op::undo},
        {Op::wait, 300},
        {Op::redo},
        {Op::wait, 300}},
       {1, 2, 3},
       1,
       2},
      {"an edit after undo drops the steps ahead",
       {{Op::edit, 1},
        {Op::edit, 2},
        {Op::wait, 300},
        {Op::edit, 3},
        {Op::wait, 300},
        {Op::undo},
        {Op::undo},
        {Op::edit, 7},
        {Op::wait, 300},
        {Op::redo}},
       {1, 7},
       1,
       7},
      {"undo at the oldest entry stays there", {{Op::edit, 1}, {Op::undo}, {Op::undo}}, {1}, 0, 1},
      {"a pause records the state it begins with and no preview",
       {{Op::edit, 1},
        {Op::edit, 2},
        {Op::pause},
        {Op::edit, 5},
        {Op::wait, 300},
        {Op::edit, 6},
        {Op::wait, 300}},
       {1, 2},
       1,
       6},
      {"a cancelled correction adds nothing",
       {{Op::edit, 1}, {Op::pause}, {Op::edit, 5}, {Op::edit, 1}, {Op::resume}},
       {1},
       0,
       1},
      {"an applied correction is recorded when the pause ends",
       {{Op::edit, 1}, {Op::pause}, {Op::edit, 5}, {Op::resume}},
       {1, 5},
       1,
       5},
      {"undo and redo do nothing while paused",
       {{Op::edit, 1}, {Op::edit, 2}, {Op::wait, 300}, {Op::pause}, {Op::undo}, {Op::redo}},
       {1, 2},
       1,
       2},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh window, history and clock.
    Window window;
    for (const Step& step : c.steps) {
      switch (step.op) {
        case Op::edit:
          window.edit(step.value);
          break;
        case Op::wait:
          window.wait(static_cast<long>(step.value));
          break;
        case Op::pause:
          window.setPaused(true);
          break;
        case Op::resume:
          window.setPaused(false);
          break;
        case Op::undo:
          window.undo();
          break;
        case Op::redo:
          window.redo();
          break;
      }
    }
    EXPECT_EQ(window.entries(), c.entries) << c.name;
    // The index is the position of the current entry among the entries.
    EXPECT_EQ(window.history.index(), c.index) << c.name;
    EXPECT_EQ(numberOf(window.live), c.live) << c.name;
  }
}

TEST(UndoHistory, KeepsTheLastHundredStatesAndStopsAtTheOldest) {
  Window window;
  // Every one of the 150 states waits out its quiet time and becomes an entry.
  for (int n = 1; n <= 150; ++n) {
    window.edit(n);
    window.wait(300);
  }
  ASSERT_EQ(window.history.entries().size(), UndoHistory::kCapacity);
  // The capacity keeps the newest hundred entries: 150 - 100 + 1 gives 51 as the oldest.
  EXPECT_EQ(window.entries().front(), 51);
  EXPECT_EQ(window.entries().back(), 150);
  // From index 99, 99 undos reach index 0, which is state 51.
  for (int n = 0; n < 99; ++n) window.undo();
  EXPECT_EQ(numberOf(window.live), 51);
  EXPECT_FALSE(window.history.canUndo());
  EXPECT_FALSE(window.history.undo(canonicalText(window.live), window.live));
  EXPECT_TRUE(window.history.canRedo());
}

TEST(UndoHistory, IsUnavailableWhilePausedAndAgainAfter) {
  Window window;
  window.edit(1);
  window.edit(2);
  window.wait(300);
  window.undo();
  ASSERT_TRUE(window.history.canRedo());
  window.setPaused(true);
  // A pause hides both undo and redo. After the pause ends, redo is available again because
  // nothing changed meanwhile.
  EXPECT_FALSE(window.history.canUndo());
  EXPECT_FALSE(window.history.canRedo());
  window.setPaused(false);
  EXPECT_TRUE(window.history.canRedo());
}

TEST(UndoHistory, AnEditWaitingForItsQuietTimeCanBeUndoneButNotRedoneOver) {
  Window window;
  window.edit(1);
  window.wait(300);
  window.edit(2);  // not yet recorded
  EXPECT_TRUE(window.history.canUndo());
  window.undo();
  EXPECT_EQ(numberOf(window.live), 1);
  ASSERT_TRUE(window.history.canRedo());
  window.edit(3);  // a new edit inside the quiet time: redoing would throw it away
  EXPECT_FALSE(window.history.canRedo());
  EXPECT_FALSE(window.history.redo());
  window.wait(300);
  EXPECT_EQ(window.entries().back(), 3);
}

TEST(UndoHistory, AnEntryIsNotChangedByEditingWhatUndoReturned) {
  Window window;
  window.edit(1);
  window.edit(2);
  window.wait(300);
  std::optional<Project> restored = window.history.undo(canonicalText(window.live), window.live);
  ASSERT_TRUE(restored);
  // Changes both a list and a setting of the returned project, which the stored entry must not
  // reflect.
  restored->points.push_back(Point{400, 3, {}, {}, {}});
  restored->settings.disabledCurveNames.push_back("C5");
  const UndoEntry& kept = window.history.entries().front();
  // The entry's stored text still matches its project, and that project is still state 1.
  EXPECT_EQ(canonicalText(kept.project), kept.text);
  EXPECT_EQ(kept.text, canonicalText(state(1)));
}

}  // namespace
}  // namespace lobewright
