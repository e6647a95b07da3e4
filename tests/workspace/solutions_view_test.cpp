/*
 * Tests the curve-naming helpers and the paged view of possible solutions. A table checks that one
 * curve code resolves to its list name, chip and tooltip. It covers built-in codes, custom curves
 * looked up by id in the given list, and the generic custom codes. The view tests build a snapshot
 * from enumeratePossibleSolutions over a three-point rise and return. They then check paging, page
 * clamping, the selection mark, sorting that goes back to the first page, and the figures text
 * each card shows.
 */
#include "workspace/solutions_view.h"

#include "tests/support/points.h"
#include "workspace/curve_labels.h"

#include <gtest/gtest.h>

namespace lobewright {
namespace {

using test::pointsOf;

// Builds a custom curve from its id, family and optional label, so the table below can mix
// labelled and unlabelled curves.
CustomCurveDefinition custom(std::string id, CurveFamily family, std::optional<std::string> label) {
  CustomCurveDefinition curve;
  curve.id = std::move(id);
  curve.family = family;
  curve.label = std::move(label);
  return curve;
}

TEST(CurveLabels, NamesInListsChipsAndTooltips) {
  const std::vector<CustomCurveDefinition> curves = {
      custom("custom-a", CurveFamily::bSpline, std::nullopt),
      custom("custom-b", CurveFamily::generalPolynomial, std::string("  smooth lift ")),
  };
  // The restricted flag changes only the list name: P4567-S loses its "(rise)" suffix, while the
  // chip and tooltip keep it. The label of custom-b has spaces around it and comes out trimmed.
  // Custom-a has no label and is named by its family. The two generic custom codes resolve without
  // any entry in the list.
  const struct {
    const char* code;
    bool restricted;
    Language language;
    const char* list;
    const char* chip;
    const char* tooltip;
  } cases[] = {
      {"P4567-S", false, Language::en, "P67 - 4-5-6-7 polynomial (rise)", "P67",
       "P67 - 4-5-6-7 polynomial (rise)"},
      {"P4567-S", true, Language::en, "P67 - 4-5-6-7 polynomial", "P67",
       "P67 - 4-5-6-7 polynomial (rise)"},
      {"W", true, Language::pt, "DW - Parada", "DW", "DW - Parada"},
      {"custom-a", true, Language::pt, "BS - B-Spline", "BS", "B-Spline"},
      {"custom-b", false, Language::en, "PO - smooth lift", "PO", "smooth lift"},
      {"CUSTOM_POLYNOMIAL", true, Language::pt, "PO - Polinômio geral", "PO", "Polinômio geral"},
      {"CUSTOM_BSPLINE", true, Language::en, "BS - B-Spline", "BS", "B-Spline"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // SCOPED_TRACE tags each failure with the code, so a wrong row in the table can be found.
    EXPECT_EQ(curveListName(c.code, curves, c.restricted, c.language), c.list);
    EXPECT_EQ(curveShortCode(c.code, curves, c.language), c.chip);
    EXPECT_EQ(curveTooltip(c.code, curves, c.language), c.tooltip);
  }
}

// Asks the enumeration for at most count sequences and copies its truncated flag, which the view's
// limit note depends on. The third profile is selected, so the points must yield at least three
// sequences or at() throws.
SolutionsSnapshot manySequences(std::size_t count) {
  SolutionsSnapshot snapshot;
  snapshot.points = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  const auto found = enumeratePossibleSolutions(snapshot.points, static_cast<int>(count));
  snapshot.profiles = found.profiles;
  snapshot.customCurves = found.customCurves;
  snapshot.truncated = found.truncated;
  snapshot.selectedCurves = snapshot.profiles.at(2);
  return snapshot;
}

TEST(SolutionsView, PagesOfFortyWithTheSelectedCardMarked) {
  SolutionsView view(manySequences(85));
  ASSERT_EQ(view.snapshot().profiles.size(), 85u);
  // 85 sequences at forty a page make pages of 40, 40 and 5, so there are three pages. Page
  // indices start at 0, while the page text starts at 1.
  EXPECT_EQ(view.pageCount(), 3u);
  EXPECT_EQ(view.pageText().text(Language::en), "Page 1 of 3");
  EXPECT_FALSE(view.hasPreviousPage());
  auto cards = view.cards(Language::en);
  ASSERT_EQ(cards.size(), 40u);
  EXPECT_EQ(cards[0].number, 1u);
  // The snapshot selects profiles[2], so the third card (number 3) carries the mark and the fourth
  // does not.
  EXPECT_TRUE(cards[2].selected);
  EXPECT_FALSE(cards[3].selected);
  view.setPage(7);  // clamped to the last page
  EXPECT_EQ(view.page(), 2u);
  EXPECT_FALSE(view.hasNextPage());
  cards = view.cards(Language::en);
  ASSERT_EQ(cards.size(), 5u);
  // Card numbers run on across pages: the five cards of the last page are 81 to 85.
  EXPECT_EQ(cards.back().number, 85u);
  view.select(*cards.back().sequence);
  EXPECT_TRUE(view.cards(Language::en).back().selected);
  // The note repeats the requested count of 85; the empty snapshot below has no note.
  ASSERT_TRUE(view.limitNote());
  EXPECT_EQ(view.limitNote()->text(Language::en),
            "The first 85 compatible sequences are shown. Refine the displacements to reduce the "
            "number of combinations.");
}

TEST(SolutionsView, SortingReordersAndReturnsToTheFirstPage) {
  SolutionsSnapshot snapshot = manySequences(85);
  SolutionsView view(snapshot);
  EXPECT_FALSE(view.criterionAvailable(SortCriterion::pressure));  // flat follower
  view.setPage(1);
  // Choosing a criterion while on page 1 sends the view back to page 0.
  view.setCriterion(SortCriterion::jerk);
  EXPECT_EQ(view.page(), 0u);
  const auto expected = sortPossibleSolutions(snapshot.points, snapshot.profiles,
                                              SortCriterion::jerk, snapshot.customCurves);
  // The view orders its cards exactly as sortPossibleSolutions does for the same points, profiles
  // and custom curves.
  EXPECT_EQ(*view.cards(Language::en).front().sequence, expected.front());
  // Clearing the criterion restores the snapshot's own order.
  view.setCriterion(std::nullopt);
  EXPECT_EQ(*view.cards(Language::en).front().sequence, snapshot.profiles.front());
  // Pressure needs a roller; asked for without one it changes nothing.
  view.setCriterion(SortCriterion::pressure);
  EXPECT_FALSE(view.criterion());
  // An empty list still has one page.
  SolutionsView empty(SolutionsSnapshot{});
  EXPECT_EQ(empty.pageCount(), 1u);
  EXPECT_TRUE(empty.cards(Language::en).empty());
  EXPECT_FALSE(empty.limitNote());
}

TEST(SolutionsView, CardsShowThePeaksOfTheirSequence) {
  SolutionsSnapshot snapshot;
  snapshot.points = pointsOf({{0, 0}, {180, 10}, {360, 0}});
  snapshot.profiles = {{"P345-S", "P345-D"}};
  // Three decimal places and inches: each peak is divided by 25.4, so 5.968 gives 0.235, 5.850
  // gives 0.230 and 19.351 gives 0.762.
  snapshot.displayDecimalPlaces = 3;
  snapshot.measurementUnit = MeasurementUnit::in;
  // The 3-4-5 polynomial over β = π and 10 mm: peaks V = 15/8 · L/β, A = 10√3/3 · L/β² and
  // J = 60 · L/β³, here 5.968 mm/rad, 5.850 mm/rad² and 19.351 mm/rad³, shown in inches.
  EXPECT_EQ(SolutionsView(snapshot).cards(Language::en).front().figures,
            "V 0.235 in/rad · A 0.230 in/rad² · J 0.762 in/rad³");

  // A roller adds the largest pressure angle: about atan(5.968 / (50 + 5)) ≈ 6.2° at mid-rise.
  snapshot.follower = FollowerType::roller;
  snapshot.rollerParameters = SortRollerData{50.0, 0.0, RotationDirection::clockwise};
  snapshot.measurementUnit = MeasurementUnit::mm;
  const std::string figures = SolutionsView(snapshot).cards(Language::pt).front().figures;
  // rfind with position 0 is a starts-with test. In Portuguese the decimal mark is a comma and the
  // jerk figure is labelled P. The pressure angle comes last, after α.
  EXPECT_EQ(figures.rfind("V 5,968 mm/rad · A 5,850 mm/rad² · P 19,351 mm/rad³ · α ", 0), 0u)
      << figures;
  // Adding 3 skips "α " because α takes two bytes in UTF-8 and the space takes one.
  const std::string angle = figures.substr(figures.rfind("α ") + 3);
  // Swaps the decimal comma at index 1 for a point so stod can read it; for example "6,2" becomes
  // 6.2. This assumes a one-digit whole part.
  const double degrees = std::stod(angle.substr(0, angle.find("°")).replace(1, 1, "."));
  EXPECT_GT(degrees, 6.0);
  EXPECT_LT(degrees, 6.5);
}

}  // namespace
}  // namespace lobewright
