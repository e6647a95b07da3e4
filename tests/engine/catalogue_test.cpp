/*
 * Checks the library of cam motion laws against fixed data and against its own formulas. The data
 * checks cover catalogue order and lookup by code, the display order and option list, localized
 * display names, known S, V, A, J values, and the boundary summaries. The formula checks cover the
 * sign table, central differences, batch evaluation bit for bit, half laws joined into whole laws,
 * and returns run as reversed rises. Every law is reached through libraryCurves(),
 * findLibraryCurve or the local law helper, and evaluated as evaluate(length, beta, theta) into an
 * Svaj.
 */
#include "engine/catalogue.h"
#include "engine/signs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace lobewright {
namespace {

constexpr double kPi = std::numbers::pi;

// Looks a law up by code and throws on an unknown code, so a mistyped code fails the test with its
// name instead of dereferencing a null pointer.
const LibraryCurve& law(std::string_view code) {
  const LibraryCurve* curve = findLibraryCurve(code);
  if (curve == nullptr) throw std::runtime_error("no law " + std::string(code));
  return *curve;
}

// The catalogue holds 65 codes in a fixed order. catalogueIndex gives each code's position in it,
// and gives -1 for codes outside it or written in another case.
TEST(Catalogue, HoldsTheLawsInCatalogueOrder) {
  const std::vector<std::string_view> expected = {
      "W",         "C1",     "C2",     "C3",     "C4",     "C5",        "C6",        "H1",
      "H2",        "H3",     "H4",     "H5",     "H6",     "P1",        "P2",        "VC-S",
      "VC-D",      "PAR-S",  "PAR-D",  "DH-S",   "DH-D",   "CB1-S",     "CB1-D",     "CB2-S",
      "CB2-D",     "CB3-S",  "CB3-D",  "P34-S",  "P34-D",  "P345-S",    "P345-D",    "P4567-S",
      "P4567-D",   "P9-S",   "P9-D",   "TA-S",   "TA-D",   "MTA-S",     "MTA-D",     "MSA-S",
      "MSA-D",     "MSA1-S", "MSA1-D", "MSA2-S", "MSA2-D", "MC-S",      "MC-D",      "P5DRRD-S",
      "P5DRRD-D",  "P11S-S", "P11S-D", "P11V-S", "P11V-D", "P34567D-S", "P34567D-D", "P34567E-S",
      "P34567E-D", "G13-S",  "G13-D",  "F13-S",  "F13-D",  "F135-S",    "F135-D",    "WE13-S",
      "WE13-D"};
  std::vector<std::string_view> names;
  for (const LibraryCurve& curve : libraryCurves()) names.push_back(curve.name);
  EXPECT_EQ(names, expected);
  // Each code's index is its position in the list, for example "W" at 0 and "WE13-D" at 64.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(catalogueIndex(expected[i]), static_cast<int>(i));
  }
  // Custom curve ids are never catalogue codes, so they index as -1.
  EXPECT_EQ(catalogueIndex("custom-general-polynomial-1"), -1);
  EXPECT_EQ(catalogueIndex("p345-s"), -1);  // codes are case-sensitive
  EXPECT_EQ(findLibraryCurve(""), nullptr);
}

TEST(Catalogue, DisplayOrderAndOptionsListEveryLawOnce) {
  // The display order is a permutation of the catalogue: same size, no duplicates, every code
  // known.
  const auto order = curveDisplayOrder();
  ASSERT_EQ(order.size(), kLibraryCurveCount);
  // Singles keep catalogue order; pairs follow sorted by their abbreviation.
  for (std::size_t i = 0; i <= 16; ++i) EXPECT_EQ(order[i], libraryCurves()[i].name);
  EXPECT_EQ(order[17], "P34567D-S");
  EXPECT_EQ(order[18], "P34567D-D");
  EXPECT_EQ(order[64], "WE13-D");
  // A set of the 65 codes has 65 members only if no code appears twice.
  std::set<std::string_view> unique(order.begin(), order.end());
  EXPECT_EQ(unique.size(), kLibraryCurveCount);
  for (const std::string_view code : order) EXPECT_GE(catalogueIndex(code), 0) << code;
  // The options repeat the display order and then add the two custom kinds at indices 65 and 66.
  const auto options = curveOptions();
  ASSERT_EQ(options.size(), kLibraryCurveCount + 2);
  EXPECT_TRUE(std::equal(order.begin(), order.end(), options.begin()));
  EXPECT_EQ(options[65], "CUSTOM_POLYNOMIAL");
  EXPECT_EQ(options[66], "CUSTOM_BSPLINE");
  // Display names are ordered by abbreviation after the single laws.
  std::vector<std::string> abbreviations;
  // Steps over the rise of each pair, from index 17 to 63. The abbreviation is the display name up
  // to " - ", so "P45 - 3-4-5 polynomial (return)" gives "P45"; std::is_sorted on std::string
  // compares them character by character.
  for (std::size_t i = 17; i < order.size(); i += 2) {
    const std::string name = curveDisplayName(order[i], Language::en);
    abbreviations.push_back(name.substr(0, name.find(" - ")));
  }
  EXPECT_TRUE(std::is_sorted(abbreviations.begin(), abbreviations.end()));
}

TEST(Catalogue, DisplayNames) {
  const struct {
    const char* code;
    Language language;
    const char* name;
  } cases[] = {
      {"P345-D", Language::pt, "P45 - Polinômio 3-4-5 (retorno)"},
      {"P345-D", Language::en, "P45 - 3-4-5 polynomial (return)"},
      {"C3", Language::pt, "C3 - Cicloide 1ª metade (descida)"},
      {"C3", Language::en, "C3 - Cycloid 1st half (fall)"},
      {"W", Language::pt, "DW - Parada"},
      {"W", Language::en, "DW - Dwell"},
      {"P4567-S", Language::en, "P67 - 4-5-6-7 polynomial (rise)"},
      {"VC-D", Language::pt, "VC - Velocidade constante (descida)"},
      {"F135-S", Language::en, "F35 - Freudenstein 1-3-5 (rise)"},
      {"custom-b-spline-1-abc", Language::en, "custom-b-spline-1-abc"},
  };
  // A code outside the catalogue, like the custom B-spline id, comes back unchanged as its own
  // name.
  for (const auto& c : cases) EXPECT_EQ(curveDisplayName(c.code, c.language), c.name);
  // Every library law gets a name that differs from its bare code in both languages.
  for (const LibraryCurve& curve : libraryCurves()) {
    EXPECT_NE(curveDisplayName(curve.name, Language::pt), curve.name);
    EXPECT_NE(curveDisplayName(curve.name, Language::en), curve.name);
  }
}

// Known values at L = 1, β = 1 (u = θ).
TEST(Catalogue, KnownEndAndPeakValues) {
  // k = 4π/(4+π) ≈ 1.7596 is the peak velocity expected of the MSA laws and their halves.
  const double k = 4 * kPi / (4 + kPi);
  // CB1-S gives +12 just before u = 0.5 and -12 at 0.5 itself, so the midpoint belongs to the
  // second piece.
  const struct {
    const char* code;
    double theta;
    char quantity;
    double value;
  } cases[] = {
      {"C1", 1, 'v', 2},
      {"C1", 1, 'j', -kPi * kPi},
      {"H1", 0, 'a', kPi * kPi / 4},
      {"P1", 1, 'a', -5.2683},
      {"P1", 1, 'j', 0},
      {"P2", 0, 'a', -5.2683},
      {"P5DRRD-S", 1, 'a', -20.0 / 3},
      {"MSA1-S", 1, 'v', k},
      {"MSA2-S", 0, 'v', k},
      {"P345-S", 0.5, 'v', 1.875},
      {"MTA-S", 0.25, 'a', 8 * kPi / (kPi + 2)},
      {"MSA-S", 0.5, 'v', k},
      {"MSA-S", 0.125, 'a', 4 * kPi * kPi / (4 + kPi)},
      {"TA-S", 0.25, 'a', 16.0 / 3},
      {"CB1-S", 0.4999999, 'a', 12},
      {"CB1-S", 0.5, 'a', -12},
      {"MC-S", 0.5, 'v', 4},
      {"P34567E-S", 0, 'j', 32.1},
      {"P34567E-S", 1, 'j', 33},
      {"P34567E-D", 0, 'j', -32.1},
      {"P34567E-D", 1, 'j', -33},
      {"P34567E-S", 1, 'v', 0},  // pinned: the printed coefficients alone give 0.02
      {"P11V-S", 0.5, 'v', 1.75},
      {"P345-D", 0.5, 's', 0.5},
      {"DH-D", 0, 'a', -kPi * kPi},  // reversed return: starts where the rise ended
  };
  for (const auto& c : cases) {
    // With L = 1 and β = 1 the law is evaluated in normalized form, where θ is u.
    const Svaj value = law(c.code).evaluate(1, 1, c.theta);
    // Any quantity letter other than s, v or a reads the jerk.
    const double got = c.quantity == 's'   ? value.s
                       : c.quantity == 'v' ? value.v
                       : c.quantity == 'a' ? value.a
                                           : value.j;
    // The tolerance is relative above magnitude 1. For -π² ≈ -9.87 it is about 1.97e-5; for an
    // expected 0 it stays 2e-6. This leaves room for four-decimal constants such as -5.2683.
    EXPECT_NEAR(got, c.value, 2e-6 * std::max(1.0, std::fabs(c.value)))
        << c.code << " " << c.quantity << "(" << c.theta << ")";
  }
  // The 3-4-5 rise never exceeds its known acceleration peak.
  for (int i = 0; i <= 1000; ++i) {
    // 1001 samples from u = 0 to 1. The bound 5.773503 lies just above 10/√3 ≈ 5.7735027, the peak
    // of the 3-4-5 acceleration 60u − 180u² + 120u³.
    EXPECT_LE(std::fabs(law("P345-S").evaluate(1, 1, i / 1000.0).a), 5.773503);
  }
}

TEST(Catalogue, DwellHoldsTheDisplacementItIsGiven) {
  for (const double theta : {0.0, 0.3, 1.2}) {
    // The first argument is returned as s at every angle, including θ = β = 1.2, with all
    // derivatives exactly zero.
    const Svaj value = law("W").evaluate(7.5, 1.2, theta);
    EXPECT_EQ(value.s, 7.5);
    EXPECT_EQ(value.v, 0);
    EXPECT_EQ(value.a, 0);
    EXPECT_EQ(value.j, 0);
  }
}

// Magnitudes up to 1e-9 count as zero, so rounding residues near zero at an end still match a zero
// in the table.
Sign signOf(double value) {
  if (std::fabs(value) <= 1e-9) return Sign::zero;
  return value > 0 ? Sign::positive : Sign::negative;
}

// The sign table is data; it must agree with the formulas at both ends of every law.
TEST(Catalogue, FormulasHaveTheSignsOfTheSignTable) {
  for (const LibraryCurve& curve : libraryCurves()) {
    // Dereferences without a check, so every catalogue code must have a sign table entry.
    const EndSigns table = *curveSigns(curve.name);
    for (const bool atEnd : {false, true}) {
      const Svaj value = curve.evaluate(1, 1, atEnd ? 1 : 0);
      const SignRecord& expected = atEnd ? table.end : table.start;
      // The dwell's s is whatever length it is given, so only its derivatives are compared with
      // the table.
      if (curve.name != "W") {
        EXPECT_EQ(signOf(value.s), expected.s) << curve.name << atEnd;
      }
      EXPECT_EQ(signOf(value.v), expected.v) << curve.name << " v end=" << atEnd;
      EXPECT_EQ(signOf(value.a), expected.a) << curve.name << " a end=" << atEnd;
      EXPECT_EQ(signOf(value.j), expected.j) << curve.name << " j end=" << atEnd;
    }
  }
}

// Independent check of every formula: central differences of S, V and A agree with the analytic
// V, A and J away from the breakpoints of piecewise laws (all at multiples of 1/8).
TEST(Catalogue, DerivativesAgreeWithCentralDifferences) {
  // Lengths and spans vary over two orders of magnitude, so scaling by L and β is checked, not
  // just the normalized law.
  const struct { double length, beta; } shapes[] = {{1, 1}, {25, 0.87}, {7.5, 2.3}, {0.2, 0.05}};
  for (const LibraryCurve& curve : libraryCurves()) {
    for (const auto& shape : shapes) {
      // The step grows with β, which keeps the step in u at 1e-5 for every shape.
      const double h = 1e-5 * shape.beta;
      // Scale of each quantity, so that the tolerance is relative to the law's magnitude.
      const double scaleV = shape.length / shape.beta;
      const double scaleA = scaleV / shape.beta;
      const double scaleJ = scaleA / shape.beta;
      for (int i = 0; i < 64; ++i) {
        // u = (2i+1)/128 is always an odd multiple of 1/128. Multiples of 1/8 are even multiples,
        // so each sample stays at least 1/128 from a breakpoint, far beyond h.
        const double theta = (i + 0.5) / 64 * shape.beta;
        const Svaj mid = curve.evaluate(shape.length, shape.beta, theta);
        const Svaj before = curve.evaluate(shape.length, shape.beta, theta - h);
        const Svaj after = curve.evaluate(shape.length, shape.beta, theta + h);
        // Each tolerance is ten times looser than the one before, as each difference is taken of a
        // quantity already less exact.
        EXPECT_NEAR((after.s - before.s) / (2 * h), mid.v, 1e-6 * scaleV)
            << curve.name << " V at " << theta;
        EXPECT_NEAR((after.v - before.v) / (2 * h), mid.a, 1e-5 * scaleA)
            << curve.name << " A at " << theta;
        EXPECT_NEAR((after.a - before.a) / (2 * h), mid.j, 1e-4 * scaleJ)
            << curve.name << " J at " << theta;
      }
    }
  }
}

// The batch evaluates several samples at a time and every law by pieces selected per sample: each
// sample must still get the single evaluation's bits, in full vectors and in the shorter last
// one, at the ends and the piece boundaries, and outside the span where the pinned ends hold.
TEST(Catalogue, BatchGivesEverySampleTheSingleEvaluationsBits) {
  const struct {
    double length, beta;
  } shapes[] = {{25, 0.8726646259971648}, {7.5, 2.3}, {1e-3, 1e-4}};
  // Comparing raw bits separates +0.0 from -0.0 and lets NaN match NaN, which == on doubles would
  // not.
  const auto bitsOf = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  for (const LibraryCurve& curve : libraryCurves()) {
    for (const auto& shape : shapes) {
      std::vector<double> thetas;
      for (int i = 0; i <= 500; ++i) thetas.push_back(shape.beta * i / 500);
      // Adds the piece boundaries at multiples of 1/8, points before and past the span, and -0.0.
      for (const double u : {0.125, 0.25, 0.375, 0.5, 0.75, 0.875, -0.25, 1.5, -0.0}) {
        thetas.push_back(shape.beta * u);
      }
      // The largest double below β, just inside the end of the span.
      thetas.push_back(std::nextafter(shape.beta, 0.0));
      // NaN input must also give exactly the single evaluation's output.
      thetas.push_back(std::nan(""));  // 511 angles: the last vector is short
      const std::size_t n = thetas.size();
      std::vector<double> s(n), v(n), a(n), j(n);
      // The four output buffers each hold n values, one per angle, in the order of thetas.
      curve.evaluateMany(shape.length, shape.beta, thetas,
                         {s.data(), v.data(), a.data(), j.data()});
      for (std::size_t i = 0; i < n; ++i) {
        const Svaj one = curve.evaluate(shape.length, shape.beta, thetas[i]);
        // ASSERT stops at the first mismatch, so one faulty law reports one line instead of
        // thousands.
        ASSERT_EQ(bitsOf(s[i]), bitsOf(one.s)) << curve.name << " S at " << thetas[i];
        ASSERT_EQ(bitsOf(v[i]), bitsOf(one.v)) << curve.name << " V at " << thetas[i];
        ASSERT_EQ(bitsOf(a[i]), bitsOf(one.a)) << curve.name << " A at " << thetas[i];
        ASSERT_EQ(bitsOf(j[i]), bitsOf(one.j)) << curve.name << " J at " << thetas[i];
      }
    }
  }
}

// Shifts only s, since adding a constant leaves every derivative unchanged.
Svaj scaled(const LibraryCurve& curve, double length, double beta, double theta, double offset) {
  Svaj value = curve.evaluate(length, beta, theta);
  value.s += offset;
  return value;
}

// Two halves, each covering half the lift and half the span, reproduce the whole law.
TEST(Catalogue, HalfLawsComposeTheirWholeLaw) {
  const struct {
    const char *first, *second, *whole;
    bool falling;
  } cases[] = {
      {"C1", "C2", "C5", false},
      {"C3", "C4", "C6", true},
      {"H1", "H2", "H5", false},
      {"H3", "H4", "H6", true},
      {"MSA1-S", "MSA2-S", "MSA-S", false},
      {"MSA2-D", "MSA1-D", "MSA-D", true},
  };
  // L = 12 and β = 1.3, so each half covers a lift of 6 over 0.65.
  const double length = 12, beta = 1.3;
  for (const auto& c : cases) {
    for (int i = 0; i <= 40; ++i) {
      const double theta = i / 40.0 * beta;
      // At exactly β/2 (i = 20) the second half is used, at its own start.
      const bool firstHalf = theta < beta / 2;
      const Svaj whole = law(c.whole).evaluate(length, beta, theta);
      // A falling whole starts at L; its first half runs from L/2 above the second half.
      const Svaj half =
          firstHalf ? scaled(law(c.first), length / 2, beta / 2, theta, c.falling ? length / 2 : 0)
                    : scaled(law(c.second), length / 2, beta / 2, theta - beta / 2,
                             c.falling ? 0 : length / 2);
      // A falling whole at θ = 0: the first half starts at L/2 and is lifted by L/2, giving L = 12
      // as the whole does.
      EXPECT_NEAR(half.s, whole.s, 1e-9 * length) << c.whole << " " << theta;
      EXPECT_NEAR(half.v, whole.v, 1e-9 * length) << c.whole << " " << theta;
      EXPECT_NEAR(half.a, whole.a, 1e-8 * length) << c.whole << " " << theta;
      EXPECT_NEAR(half.j, whole.j, 1e-7 * length) << c.whole << " " << theta;
    }
  }
}

// For point-symmetric profiles the mirrored return is the rise run backwards in time.
TEST(Catalogue, SymmetricReturnsAreTimeReversedRises) {
  // Rises sit at odd indices from 17 (PAR-S) and their returns follow at i + 1; the VC pair at 15
  // and 16 is not checked here.
  for (std::size_t i = 17; i < libraryCurves().size(); i += 2) {
    const LibraryCurve& rise = libraryCurves()[i];
    const LibraryCurve& fall = libraryCurves()[i + 1];
    // The E variant's return is the rise turned upside down, which the next test checks.
    if (rise.name == "P34567E-S") continue;
    for (int k = 1; k < 20; ++k) {
      // 8u = 0.4k + 0.12 is never a whole number, and neither is 8(1 − u), so both θ and 2 − θ
      // avoid the breakpoints.
      const double theta = (k + 0.3) / 20.0 * 2.0;  // off the breakpoints of piecewise laws
      // With β = 2, the return at θ is compared with the rise at 2 − θ.
      const Svaj up = rise.evaluate(5, 2, 2 - theta);
      const Svaj down = fall.evaluate(5, 2, theta);
      // Reversing time keeps s and a and negates v.
      EXPECT_NEAR(down.s, up.s, 1e-8) << fall.name;
      EXPECT_NEAR(down.v, -up.v, 1e-7) << fall.name;
      EXPECT_NEAR(down.a, up.a, 1e-6) << fall.name;
    }
  }
}

TEST(Catalogue, BerzakEReturnIsTheRiseUpsideDown) {
  for (const double theta : {0.1, 0.37, 0.8}) {
    const Svaj rise = law("P34567E-S").evaluate(1, 1, theta);
    const Svaj fall = law("P34567E-D").evaluate(1, 1, theta);
    // The return's displacement is 1 − s of the rise, which negates every derivative; the jerk
    // stands for them here.
    EXPECT_DOUBLE_EQ(fall.s, 1 - rise.s);
    EXPECT_DOUBLE_EQ(fall.j, -rise.j);
  }
}

TEST(Catalogue, BoundarySummaries) {
  // Joins the six boundary symbols into one string: start and end S, then V, then A.
  const auto summary = [](std::string_view code) {
    const EndpointSummary& e = law(code).endpoints;
    return std::string(e.startS) + " " + std::string(e.endS) + " " + std::string(e.startV) + " " +
           std::string(e.endV) + " " + std::string(e.startA) + " " + std::string(e.endA);
  };
  EXPECT_EQ(summary("H2"), "0 L V 0 0 -A");
  EXPECT_EQ(summary("PAR-D"), "L 0 0 0 -A A");
  EXPECT_EQ(summary("DH-D"), "L 0 0 0 -A 0");
  EXPECT_EQ(summary("MSA1-D"), "L 0 -V 0 0 0");
  EXPECT_EQ(summary("MSA2-S"), "0 L V 0 0 0");
  EXPECT_EQ(summary("P5DRRD-S"), "0 L 0 0 0 -A");
}

}  // namespace
}  // namespace lobewright
