// Failures of the engine that the user reads: the dictionary key and its parameters, with the
// text already translated into the current language when the error is raised.
#pragma once

#include "i18n/dictionary.h"

#include <stdexcept>
#include <string>

namespace lobewright {

class EngineError : public std::runtime_error {
 public:
  explicit EngineError(std::string key, MessageParams params = {});

  const std::string& key() const { return key_; }
  const MessageParams& params() const { return params_; }
  Message asMessage() const { return {key_, params_}; }
  // The same failure in another language.
  std::string message(Language language) const { return translate(key_, params_, language); }

 private:
  std::string key_;
  MessageParams params_;
};

}  // namespace lobewright
