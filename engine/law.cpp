#include "engine/law.h"

namespace lobewright {

std::optional<Law> resolveCurve(std::string_view code, double /*beta*/,
                                std::span<const CustomCurveDefinition> /*customCurves*/) {
  if (const LibraryCurve* curve = findLibraryCurve(code)) return Law(*curve);
  return std::nullopt;
}

}  // namespace lobewright
