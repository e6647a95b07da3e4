// Failures of the engine that the user reads, as one type every call site catches: the
// dictionary key and its parameters, with the text already translated into the current language
// when the error is raised. A custom curve that cannot be built (CustomCurveError) is one of
// them, whose text is its code instead.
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
  // The same failure in another language.
  std::string message(Language language) const { return message_.text(language); }

 protected:
  // A failure whose text is something other than its message (a custom curve's code).
  EngineError(const std::string& text, Message message)
      : std::runtime_error(text), message_(std::move(message)) {}

  Message message_;

 private:
  explicit EngineError(Message message);
};

}  // namespace lobewright
