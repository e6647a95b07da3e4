#include "workspace/solutions_view.h"

#include <algorithm>
#include <utility>

namespace lobewright {

SolutionsView::SolutionsView(SolutionsSnapshot snapshot)
    : snapshot_(std::move(snapshot)),
      shown_(snapshot_.profiles),
      selected_(snapshot_.selectedCurves) {}

bool SolutionsView::criterionAvailable(SortCriterion criterion) const {
  return criterion != SortCriterion::pressure || snapshot_.follower == FollowerType::roller;
}

void SolutionsView::setCriterion(std::optional<SortCriterion> criterion) {
  if (criterion && !criterionAvailable(*criterion)) return;
  criterion_ = criterion;
  shown_ = criterion ? sortPossibleSolutions(snapshot_.points, snapshot_.profiles, *criterion,
                                             snapshot_.customCurves, snapshot_.rollerParameters)
                     : snapshot_.profiles;
  page_ = 0;
}

std::optional<Message> SolutionsView::limitNote() const {
  if (!snapshot_.truncated) return std::nullopt;
  return Message{"solutionLimitNote", {{"count", std::to_string(snapshot_.profiles.size())}}};
}

std::size_t SolutionsView::pageCount() const {
  return std::max<std::size_t>(1, (shown_.size() + kSolutionsPerPage - 1) / kSolutionsPerPage);
}

std::size_t SolutionsView::page() const {
  return std::min(page_, pageCount() - 1);
}

void SolutionsView::setPage(std::size_t page) {
  page_ = std::min(page, pageCount() - 1);
}

Message SolutionsView::pageText() const {
  return Message{"pageOf",
                 {{"page", std::to_string(page() + 1)}, {"pages", std::to_string(pageCount())}}};
}

std::vector<SolutionCard> SolutionsView::cards() const {
  std::vector<SolutionCard> cards;
  const std::size_t first = page() * kSolutionsPerPage;
  const std::size_t last = std::min(shown_.size(), first + kSolutionsPerPage);
  for (std::size_t i = first; i < last; ++i) {
    cards.push_back({i + 1, &shown_[i], shown_[i] == selected_});
  }
  return cards;
}

void SolutionsView::select(CurveSequence sequence) {
  selected_ = std::move(sequence);
}

}  // namespace lobewright
