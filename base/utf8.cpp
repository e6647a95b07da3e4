/*
 * Walks the bytes once. ASCII bytes are taken singly; a lead byte fixes the length of a multi-byte
 * sequence. It returns false at the first bad byte or at a sequence cut short by the end.
 */
#include "base/utf8.h"

namespace lobewright {

bool isValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  while (i < n) {
    const unsigned char c = at(i);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    // Only the second byte's range depends on the lead byte. For example, E0 80 80 fails because
    // 0x80 < 0xA0.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;   // no overlong forms
      if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
      // Rejects continuation bytes without a lead, C0, C1 and F5–FF.
      return false;
    }
    // Checked before reading the later bytes, so at() stays in range.
    if (i + length > n) return false;
    if (at(i + 1) < low || at(i + 1) > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((at(i + k) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace lobewright
