/*
 * Builds an EngineError from a key and its parameters, so that what() carries the key itself.
 */
#include "engine/errors.h"

namespace lobewright {

EngineError::EngineError(std::string key, MessageParams params)
    : EngineError(Message{std::move(key), std::move(params)}) {}

EngineError::EngineError(Message message)
    : std::runtime_error(message.key), message_(std::move(message)) {}

}  // namespace lobewright
