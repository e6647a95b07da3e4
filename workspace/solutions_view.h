// The possible-solutions window without its widgets: the snapshot it was given, the sort
// criterion, the page and the selected sequence. The window and the main window's in-page list
// both draw this.
#pragma once

#include "correction/possible_solutions.h"
#include "i18n/dictionary.h"
#include "model/project.h"

#include <optional>
#include <span>
#include <vector>

namespace lobewright {

// What the main window hands the solutions window when a calculation found sequences.
struct SolutionsSnapshot {
  std::vector<CurveSequence> profiles;
  std::vector<Point> points;
  CurveSequence selectedCurves;
  std::vector<CustomCurveDefinition> customCurves;
  bool truncated = false;
  MatchMode curveMatchMode = MatchMode::va;
  bool considerImpulsiveEvents = false;
  FollowerType follower = FollowerType::flat;
  std::optional<SortRollerData> rollerParameters;  // roller follower only
  int displayDecimalPlaces = 2;                    // of the figures on the cards
  MeasurementUnit measurementUnit = MeasurementUnit::mm;
};

inline constexpr std::size_t kSolutionsPerPage = 40;

struct SolutionCard {
  std::size_t number = 0;  // 1-based, in the shown order
  const CurveSequence* sequence = nullptr;
  bool selected = false;
  // The sequence's peaks as the sort measures them, in the window's language and the snapshot's
  // unit: "V 41.2 mm/rad · A 156 mm/rad² · J 1,234 mm/rad³" and, for a roller, "· α 24.6°".
  std::string figures;
};

class SolutionsView {
 public:
  explicit SolutionsView(SolutionsSnapshot snapshot);

  const SolutionsSnapshot& snapshot() const { return snapshot_; }
  const std::optional<SortCriterion>& criterion() const { return criterion_; }
  const CurveSequence& selected() const { return selected_; }

  // Sorting by pressure angle needs a roller.
  bool criterionAvailable(SortCriterion criterion) const;
  // Sorts the snapshot's sequences (nothing: their own order) and goes back to the first page.
  void setCriterion(std::optional<SortCriterion> criterion);
  // The note shown when the search stopped at its limit.
  std::optional<Message> limitNote() const;

  std::size_t pageCount() const;
  // 0-based, always within the pages.
  std::size_t page() const;
  void setPage(std::size_t page);
  bool hasPreviousPage() const { return page() > 0; }
  bool hasNextPage() const { return page() + 1 < pageCount(); }
  // "Page {page} of {pages}".
  Message pageText() const;
  std::vector<SolutionCard> cards(Language language) const;

  // The sequence the user clicked; the caller relays it to the main window.
  void select(CurveSequence sequence);

 private:
  SolutionsSnapshot snapshot_;
  std::vector<CurveSequence> shown_;
  std::optional<SortCriterion> criterion_;
  std::size_t page_ = 0;
  CurveSequence selected_;
};

}  // namespace lobewright
