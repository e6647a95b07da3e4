/*
 * Batch forms of the degree sine and cosine and of atan2. Each checks that its three spans are
 * equally long, fills its outputs one vector of lanes at a time, and finishes the leftover tail
 * with the scalar functions.
 */
#include "base/trig.h"

#include "base/simd.h"
#include "base/trig_lanes.h"

#include <stdexcept>

namespace lobewright {

namespace {

// Throws before anything is written. For example, lengths 5, 5 and 4 are rejected.
void checkLengths(std::size_t first, std::size_t second, std::size_t third) {
  if (second != first || third != first) {
    throw std::invalid_argument("batch trigonometry needs spans of equal length");
  }
}

}  // namespace

LOBEWRIGHT_VECTOR_CLONES
void sinCosDegrees(std::span<const double> degrees, std::span<double> sines,
                   std::span<double> cosines) {
  checkLengths(degrees.size(), sines.size(), cosines.size());
  std::size_t i = 0;
  // Comparing i + kLanes avoids the unsigned underflow of size − kLanes on short spans. With four
  // lanes, ten angles take two vector steps and two scalar ones.
  for (; i + simd::kLanes <= degrees.size(); i += simd::kLanes) {
    const simd::SinCosLanes value = simd::sinCosDegrees(simd::load(&degrees[i]));
    simd::store(&sines[i], value.sin);
    simd::store(&cosines[i], value.cos);
  }
  // Picks up at the i where the vector loop stopped.
  for (; i < degrees.size(); ++i) {
    const SinCos value = sinCosDegrees(degrees[i]);
    sines[i] = value.sin;
    cosines[i] = value.cos;
  }
}

LOBEWRIGHT_VECTOR_CLONES
void atan2Fast(std::span<const double> y, std::span<const double> x, std::span<double> angles) {
  checkLengths(y.size(), x.size(), angles.size());
  std::size_t i = 0;
  for (; i + simd::kLanes <= y.size(); i += simd::kLanes) {
    simd::store(&angles[i], simd::atan2Fast(simd::load(&y[i]), simd::load(&x[i])));
  }
  for (; i < y.size(); ++i) angles[i] = atan2Fast(y[i], x[i]);
}

}  // namespace lobewright
