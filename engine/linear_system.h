// Dense linear systems of the custom curves (at most a few dozen unknowns).
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace lobewright {

// A row-major dense matrix.
struct Matrix {
  std::size_t rows = 0, cols = 0;
  std::vector<double> data;

  Matrix() = default;
  Matrix(std::size_t r, std::size_t c) : rows(r), cols(c), data(r * c, 0.0) {}
  double& operator()(std::size_t r, std::size_t c) { return data[r * cols + c]; }
  double operator()(std::size_t r, std::size_t c) const { return data[r * cols + c]; }
};

// Solves M·x = b: rows and columns scaled to unit maxima, Gauss–Jordan elimination with complete
// pivoting, then up to two passes of iterative refinement. Nothing for an empty or non-square
// system or a pivot at or below 1e-13·max(1, n): the caller says what that means to its user.
std::optional<std::vector<double>> solveLinearSystem(const Matrix& matrix,
                                                     const std::vector<double>& rhs);

}  // namespace lobewright
