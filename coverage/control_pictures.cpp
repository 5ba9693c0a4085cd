/*
 * Replaces control bytes by visible pictures and copies all others, 8-bit ones included,
 * unchanged.
 */
#include "coverage/control_pictures.h"

namespace zdx {

std::string withControlPictures(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const char32_t picture = controlPicture(static_cast<unsigned char>(c));
    if (picture == static_cast<unsigned char>(c)) {
      text += c;
      continue;
    }
    // U+2400 to U+2421: three bytes of UTF-8.
    text += static_cast<char>(0xE0 | (picture >> 12));
    // For ESC, 0x1B, the picture U+241B becomes the bytes E2 90 9B.
    text += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (picture & 0x3F));
  }
  return text;
}

}  // namespace zdx
