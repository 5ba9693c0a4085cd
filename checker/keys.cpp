/*
 * Each byte fed in becomes one kCharacter key at the end of the caller's vector.
 */
#include "checker/keys.h"

namespace zdx {

void KeyDecoder::feed(unsigned char byte, std::vector<Key>& keys) {
  keys.push_back(Key{KeyCode::kCharacter, static_cast<char>(byte)});  // TODO
}

bool KeyDecoder::pending() const { return !sequence_.empty(); }

void KeyDecoder::timeout(std::vector<Key>& keys) { (void)keys; }

}  // namespace zdx
