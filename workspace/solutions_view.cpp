/*
 * Shows the snapshot's sequences a page at a time, optionally sorted by a criterion, as cards with
 * each sequence's figures. The snapshot itself never changes; shown_ holds the current order, and
 * the pages and cards are read from it. Metrics are computed only when cards() is called, and only
 * for the page on show.
 */
#include "workspace/solutions_view.h"

#include "i18n/number_text.h"
#include "workspace/length_units.h"
#include "workspace/results_panel.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lobewright {

namespace {

std::string figuresText(const SolutionsSnapshot& snapshot, const PossibleSolutionMetrics& metrics,
                        Language language) {
  const int decimals = std::clamp(snapshot.displayDecimalPlaces, 0, 8);
  // Lengths are multiplied by the unit's scale; the pressure angle added below is in degrees and
  // is not scaled.
  const double scale = lengthDisplayScale(snapshot.measurementUnit);
  const std::string unit(lengthUnitLabel(snapshot.measurementUnit, language));
  const auto number = [&](double value, const std::string& suffix) {
    // Fixed decimals, so that the figures of the cards line up and compare at a glance.
    return std::isfinite(value) ? formatLocaleNumber(value, language, decimals, decimals) + suffix
                                : std::string("—");
  };
  const auto letters = svajLetters(language);
  // Entries 1 to 3 of letters head velocity, acceleration and jerk; a figure that is not finite
  // shows as a dash.
  std::string text =
      std::string(letters[1]) + " " + number(metrics.maximumVelocity * scale, " " + unit + "/rad") +
      " · " + std::string(letters[2]) + " " +
      number(metrics.maximumAcceleration * scale, " " + unit + "/rad²") + " · " +
      std::string(letters[3]) + " " + number(metrics.maximumJerk * scale, " " + unit + "/rad³");
  if (snapshot.follower == FollowerType::roller) {
    text += " · α " + number(metrics.maximumPressureAngle, "°");
  }
  return text;
}

}  // namespace

// The list starts in search order with the project's selection marked. These initialisers read
// snapshot_ after the move, so snapshot_ must be declared before shown_ and selected_.
SolutionsView::SolutionsView(SolutionsSnapshot snapshot)
    : snapshot_(std::move(snapshot)),
      shown_(snapshot_.profiles),
      selected_(snapshot_.selectedCurves) {}

bool SolutionsView::criterionAvailable(SortCriterion criterion) const {
  return criterion != SortCriterion::pressure || snapshot_.follower == FollowerType::roller;
}

void SolutionsView::setCriterion(std::optional<SortCriterion> criterion) {
  // An unavailable criterion, such as pressure without a roller follower, leaves the order and the
  // page untouched; no criterion restores the search order.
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
  // Rounded up and never below 1, so an empty list still has one page; at 40 a page, 81 sequences
  // give 3.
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

std::vector<SolutionCard> SolutionsView::cards(Language language) const {
  std::vector<SolutionCard> cards;
  // Card numbers run across pages as i + 1 in the whole shown list. Each card points into shown_,
  // so its pointer is valid only until the next setCriterion.
  const std::size_t first = page() * kSolutionsPerPage;
  const std::size_t last = std::min(shown_.size(), first + kSolutionsPerPage);
  for (std::size_t i = first; i < last; ++i) {
    // Only the page on show is measured: forty sequences, not the thousands of the search.
    const PossibleSolutionMetrics metrics = sequenceMetrics(
        snapshot_.points, shown_[i], snapshot_.customCurves, snapshot_.rollerParameters);
    cards.push_back(
        {i + 1, &shown_[i], shown_[i] == selected_, figuresText(snapshot_, metrics, language)});
  }
  return cards;
}

void SolutionsView::select(CurveSequence sequence) {
  selected_ = std::move(sequence);
}

}  // namespace lobewright
