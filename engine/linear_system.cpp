/*
 * Solves the dense square systems of the custom curves. solveLinearSystem checks the shape and
 * runs solvePass once. It then computes the residual b − M·x against the unscaled matrix. While
 * the residual's largest entry exceeds 1e-12, it solves for a correction with the same elimination
 * and adds it, at most twice. solvePass equilibrates rows and then columns, and eliminates with
 * complete pivoting while recording column swaps. At the end it undoes both the swaps and the
 * column scaling.
 */
#include "engine/linear_system.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace lobewright {

namespace {

// Scales below this would blow small rows or columns up instead of normalising them.
constexpr double kMinimumScale = 1e-10;
// Entries at or below this are already eliminated: subtracting them only adds rounding.
constexpr double kEliminationSkip = 1e-10;
// Largest residual entry, in the units of the right-hand side, at which refinement stops.
constexpr double kRefinementTarget = 1e-12;

std::optional<std::vector<double>> solvePass(const Matrix& matrix, const std::vector<double>& rhs) {
  const std::size_t n = matrix.rows;
  const std::size_t width = n + 1;  // the augmented column holds the right-hand side
  std::vector<double> a(n * width);
  // Each row and its right-hand side are divided by the row's largest coefficient: [200, 400 | 8]
  // becomes [0.5, 1 | 0.02], with the same solution.
  for (std::size_t r = 0; r < n; ++r) {
    double largest = 0;
    for (std::size_t c = 0; c < n; ++c) largest = std::max(largest, std::fabs(matrix(r, c)));
    const double h = std::max(kMinimumScale, largest);
    for (std::size_t c = 0; c < n; ++c) a[r * width + c] = matrix(r, c) / h;
    a[r * width + n] = rhs[r] / h;
  }
  std::vector<double> columnScale(n);
  // Dividing column c by s makes the pass solve for s·x_c instead of x_c; the final division by
  // columnScale restores x_c.
  for (std::size_t c = 0; c < n; ++c) {
    double largest = 0;
    for (std::size_t r = 0; r < n; ++r) largest = std::max(largest, std::fabs(a[r * width + c]));
    columnScale[c] = std::max(kMinimumScale, largest);
    for (std::size_t r = 0; r < n; ++r) a[r * width + c] /= columnScale[c];
  }

  std::vector<std::size_t> unknownAt(n);  // unknownAt[c]: the unknown now held in column c
  std::iota(unknownAt.begin(), unknownAt.end(), 0);
  // After scaling every entry is at most 1, so this is a relative singularity test that grows with
  // size: n = 20 gives 2e-12.
  const double threshold = 1e-13 * std::max(1.0, static_cast<double>(n));
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivotRow = k, pivotColumn = k;
    double pivotMagnitude = -1;
    for (std::size_t r = k; r < n; ++r) {
      for (std::size_t c = k; c < n; ++c) {
        const double magnitude = std::fabs(a[r * width + c]);
        if (magnitude > pivotMagnitude) {
          pivotMagnitude = magnitude;
          pivotRow = r;
          pivotColumn = c;
        }
      }
    }
    // NaN entries never win the scan above, so a system full of them fails here too.
    if (!(pivotMagnitude > threshold)) return std::nullopt;
    if (pivotRow != k) {
      std::swap_ranges(a.begin() + static_cast<std::ptrdiff_t>(pivotRow * width),
                       a.begin() + static_cast<std::ptrdiff_t>((pivotRow + 1) * width),
                       a.begin() + static_cast<std::ptrdiff_t>(k * width));
    }
    // A column swap exchanges two unknowns, so unknownAt records which unknown each column now
    // holds, and the results are put back in place from it.
    if (pivotColumn != k) {
      for (std::size_t r = 0; r < n; ++r) std::swap(a[r * width + k], a[r * width + pivotColumn]);
      std::swap(unknownAt[k], unknownAt[pivotColumn]);
    }
    double* pivotLine = &a[k * width];
    const double pivot = pivotLine[k];
    for (std::size_t c = k; c <= n; ++c) pivotLine[c] /= pivot;
    // Gauss–Jordan clears the pivot column in the rows above as well as below, so the augmented
    // column ends as the solution with no back-substitution.
    for (std::size_t r = 0; r < n; ++r) {
      if (r == k) continue;
      double* line = &a[r * width];
      const double factor = line[k];
      if (std::fabs(factor) <= kEliminationSkip) continue;
      for (std::size_t c = k; c <= n; ++c) line[c] -= factor * pivotLine[c];
    }
  }
  std::vector<double> x(n);
  for (std::size_t k = 0; k < n; ++k) x[unknownAt[k]] = a[k * width + n];
  for (std::size_t c = 0; c < n; ++c) x[c] /= columnScale[c];
  return x;
}

}  // namespace

std::optional<std::vector<double>> solveLinearSystem(const Matrix& matrix,
                                                     const std::vector<double>& rhs) {
  const std::size_t n = matrix.rows;
  if (n == 0 || matrix.cols != n || rhs.size() != n || matrix.data.size() != n * n) {
    return std::nullopt;
  }
  std::optional<std::vector<double>> x = solvePass(matrix, rhs);
  if (!x) return std::nullopt;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> residual(n);
    double largest = 0;
    for (std::size_t r = 0; r < n; ++r) {
      double sum = rhs[r];
      for (std::size_t c = 0; c < n; ++c) sum -= matrix(r, c) * (*x)[c];
      residual[r] = sum;
      largest = std::max(largest, std::fabs(sum));
    }
    if (largest <= kRefinementTarget) break;
    const std::optional<std::vector<double>> correction = solvePass(matrix, residual);
    if (!correction) return std::nullopt;
    for (std::size_t c = 0; c < n; ++c) (*x)[c] += (*correction)[c];
  }
  return x;
}

}  // namespace lobewright
