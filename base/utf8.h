// Whether bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF):
// text files the program reads must be.
#pragma once

#include <string_view>

namespace lobewright {

bool isValidUtf8(std::string_view bytes);

}  // namespace lobewright
