#include "engine/errors.h"

namespace lobewright {

EngineError::EngineError(std::string key, MessageParams params)
    : EngineError(Message{std::move(key), std::move(params)}) {}

// What the user reads, in the language current when the failure happens.
EngineError::EngineError(Message message)
    : std::runtime_error(translate(message.key, message.params)), message_(std::move(message)) {}

}  // namespace lobewright
