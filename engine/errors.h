// Failures of the engine that the user reads, as one type every call site catches: the
// dictionary key and its parameters, translated by whoever shows the failure into the language
// of its window or command-line run. what() is the key, a name for logs and tests, never shown.
// A custom curve that cannot be built (CustomCurveError) is one of them, whose what() is its
// code.
#pragma once

#include "i18n/dictionary.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace lobewright {

class EngineError : public std::runtime_error {
 public:
  explicit EngineError(std::string key, MessageParams params = {});

  const std::string& key() const { return message_.key; }
  const MessageParams& params() const { return message_.params; }
  Message asMessage() const { return message_; }
  // What the user reads, in the language of whoever shows it.
  std::string message(Language language) const { return message_.text(language); }

 protected:
  // A failure whose name is something other than its key (a custom curve's code).
  EngineError(const std::string& text, Message message)
      : std::runtime_error(text), message_(std::move(message)) {}

  Message message_;

 private:
  explicit EngineError(Message message);
};

}  // namespace lobewright
