// Optional fields of the records the windows hand each other through the store: an absent field
// leaves the value as it is; a present one must have the right kind.
#pragma once

#include "base/json_reader.h"
#include "model/enum_text.h"

#include <string_view>

namespace lobewright {

inline bool readFlag(JsonView record, std::string_view key, bool& value) {
  const auto field = record.find(key);
  if (!field) return true;
  if (!field->isBoolean()) return false;
  value = field->boolean();
  return true;
}

// One of an enumeration's texts.
template <class E>
bool readChoice(JsonView record, std::string_view key, E& value) {
  const auto field = record.find(key);
  if (!field) return true;
  if (!field->isString()) return false;
  const auto parsed = parseEnum<E>(field->string());
  if (!parsed) return false;
  value = *parsed;
  return true;
}

}  // namespace lobewright
