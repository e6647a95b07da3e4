#include "engine/errors.h"

#include <utility>

namespace lobewright {

EngineError::EngineError(std::string key, MessageParams params)
    : std::runtime_error(translate(key, params)),
      key_(std::move(key)),
      params_(std::move(params)) {}

}  // namespace lobewright
