/*
 * Turns terminal bytes into keys one byte at a time, so a sequence may be split over several
 * feeds. An ESC leads from the ground state into a CSI or SS3 sequence, whose parameters gather
 * until a final byte lets sequenceKey name the key, by the built-in rules first and then among the
 * described sequences. timeout settles what is pending when no more bytes come. KeyQueue keeps the
 * bytes not yet decoded and the keys not yet taken, each with an index of the next one.
 */
#include "terminal/key_decoder.h"

#include <algorithm>
#include <optional>

namespace zdx {

namespace {

constexpr std::size_t kMaxParameters = 16;

Key keyOf(KeyCode code) {
  return Key{code, 0};
}

bool isParameter(unsigned char byte) {
  return byte >= 0x30 && byte <= 0x3F;
}
bool isIntermediate(unsigned char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}
bool isFinal(unsigned char byte) {
  // '$' lies in the intermediate range but ends rxvt's Shift sequences, so feedSequence must ask
  // isFinal before isIntermediate.
  return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}

// The numbers of "a;b": none, one or two, each empty (absent) or decimal.
struct Parameters {
  std::optional<unsigned> first;
  std::optional<unsigned> second;
  int count = 0;
};

std::optional<Parameters> parseParameters(const std::string& text) {
  Parameters result;
  if (text.empty()) {
    return result;
  }
  std::optional<unsigned>* slots[] = {&result.first, &result.second};
  std::optional<unsigned> number;
  // Runs one step past the text, so that its end closes the last number as ';' does. "1;5" gives 1
  // and 5; "5;" gives 5 and an absent second with count 2; "1;2;3" is refused.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ';') {
      if (result.count == 2) {
        return std::nullopt;
      }
      *slots[result.count++] = number;
      number.reset();
    } else if (text[i] >= '0' && text[i] <= '9') {
      // Capped: any number this large means no key.
      number = std::min(number.value_or(0) * 10 + static_cast<unsigned>(text[i] - '0'), 10000u);
    } else {
      return std::nullopt;  // private markers, sub-parameters
    }
  }
  return result;
}

// The modifier bits of an xterm modifier parameter, or nothing when out of range.
std::optional<unsigned> modifierBits(std::optional<unsigned> parameter) {
  // An absent parameter means 1, no modifier; 5 gives bits 4.
  unsigned value = parameter.value_or(1);
  if (value < 1 || value > 16) {
    return std::nullopt;
  }
  return value - 1;
}

}  // namespace

KeyDecoder::KeyDecoder(Source source, const std::vector<KeySequence>& described) : source_(source) {
  // Only whole sequences after an ESC are looked up, so an entry of another
  // shape is never found.
  for (const KeySequence& sequence : described) {
    if (sequence.bytes.size() > 1 && sequence.bytes[0] == kEsc) {
      // Stored without the ESC, as describedKey builds the body it compares.
      described_.push_back({sequence.bytes.substr(1), sequence.code});
    }
  }
}

void KeyDecoder::feed(std::string_view bytes, std::vector<Key>& keys) {
  for (char byte : bytes) {
    feed(static_cast<unsigned char>(byte), keys);
  }
}

void KeyDecoder::feed(unsigned char byte, std::vector<Key>& keys) {
  switch (state_) {
    case State::kGround:
      feedGround(byte, keys);
      return;
    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
      } else if (source_ == Source::kStream) {
        // In a stream an ESC that opens no sequence is a key of its own, and the byte after it is
        // decoded afresh, so a second ESC may still start a sequence.
        reset();
        keys.push_back(keyOf(KeyCode::kEraseLine));
        feedGround(byte, keys);
      } else if (byte == kEsc) {
        state_ = State::kEscapeEscape;
      } else {
        reset();
        keys.push_back(keyOf(KeyCode::kUnsupported));  // Alt with a key
      }
      return;
    case State::kEscapeEscape:
      if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::kCsi : State::kSs3;
        // ESC ESC [ or ESC ESC O is a sequence with Alt held; the flag is added to the modifiers
        // once the key is known.
        alt_ = true;
      } else {
        reset();
        keys.push_back(keyOf(KeyCode::kUnsupported));  // Alt-Esc
        feedGround(byte, keys);
      }
      return;
    case State::kCsi:
    case State::kSs3:
      feedSequence(byte, keys);
      return;
  }
}

void KeyDecoder::feedGround(unsigned char byte, std::vector<Key>& keys) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    afterCr_ = false;
    return;
  }
  keys.push_back(singleKey(byte));
}

void KeyDecoder::feedSequence(unsigned char byte, std::vector<Key>& keys) {
  // A second '[' right after ESC [ opens the Linux console's function keys, as in ESC [ [ A. It
  // must be tested before isFinal, whose range includes '['.
  if (byte == '[' && state_ == State::kCsi && parameters_.empty() && !linuxBracket_ &&
      !malformed_) {
    linuxBracket_ = true;
  } else if (isParameter(byte)) {
    if (parameters_.size() < kMaxParameters) {
      parameters_.push_back(static_cast<char>(byte));
    } else {
      // The sequence is still followed to its final byte, so that its remaining bytes do not come
      // out as typed characters.
      malformed_ = true;
    }
  } else if (isFinal(byte)) {
    // Worked out before reset, which clears the state, flags and parameters it reads.
    KeyCode code = sequenceKey(byte);
    reset();
    keys.push_back(keyOf(code));
  } else if (isIntermediate(byte)) {
    malformed_ = true;  // no key this decoder knows has one
  } else {
    // A byte that belongs in no sequence, such as a control character, breaks this one off and is
    // then decoded on its own; an ESC starts a new sequence.
    reset();
    keys.push_back(keyOf(KeyCode::kUnsupported));
    feedGround(byte, keys);
  }
}

KeyCode KeyDecoder::sequenceKey(unsigned char finalByte) const {
  if (const std::optional<KeyCode> builtIn = builtInSequenceKey(finalByte)) {
    return *builtIn;
  }
  // A malformed sequence may have lost bytes, so its body could match an entry it is not; with
  // Alt, the described key would lose its modifier.
  if (described_.empty() || alt_ || malformed_) {
    return KeyCode::kUnsupported;
  }
  return describedKey(finalByte);
}

// The first described sequence with these bytes gives the key.
KeyCode KeyDecoder::describedKey(unsigned char finalByte) const {
  std::string body(1, state_ == State::kCsi ? '[' : 'O');
  if (linuxBracket_) {
    body += '[';
  }
  body += parameters_;
  body += static_cast<char>(finalByte);
  const auto found =
      std::find_if(described_.begin(), described_.end(),
                   [&](const KeySequence& sequence) { return sequence.bytes == body; });
  return found == described_.end() ? KeyCode::kUnsupported : found->code;
}

std::optional<KeyCode> KeyDecoder::builtInSequenceKey(unsigned char finalByte) const {
  std::optional<Parameters> parameters = parseParameters(parameters_);
  if (malformed_ || !parameters) {
    return std::nullopt;
  }
  if (linuxBracket_) {
    if (parameters->count == 0 && isLinuxFunctionKey(finalByte)) {
      // kNothing is an answer, unlike nullopt, so these keys are not looked up among the described
      // sequences.
      return KeyCode::kNothing;
    }
    return std::nullopt;
  }

  NamedKey named = NamedKey::kOther;
  std::optional<unsigned> bits;
  if (finalByte == '~' || finalByte == '^' || finalByte == '$' || finalByte == '@') {
    // Number forms need their number, and the rxvt endings '^', '$' and '@' carry the modifier
    // themselves, so they take no second one.
    if (!parameters->first || (finalByte != '~' && parameters->count > 1)) {
      return std::nullopt;
    }
    named = tildeKey(*parameters->first);
    if (finalByte == '~') {
      bits = modifierBits(parameters->second);
    } else {
      // rxvt's endings: '^' is Ctrl, '$' is Shift and '@' is both.
      bits = finalByte == '^' ? kCtrl : finalByte == '$' ? kShift : kCtrl | kShift;
    }
  } else if (state_ == State::kSs3 && rxvtCtrlLetterKey(finalByte) != NamedKey::kOther &&
             parameters->count == 0) {
    // Tried before letterKey, and only without parameters, because the same SS3 letters with a
    // modifier are read the general way below.
    named = rxvtCtrlLetterKey(finalByte);
    bits = kCtrl;
  } else {
    named = letterKey(finalByte);
    if (parameters->count == 2) {
      // "1;m X"; the 1 may be left out.
      if (parameters->first.value_or(1) != 1) {
        return std::nullopt;
      }
      bits = modifierBits(parameters->second);
    } else {
      // ESC [ 5 A gives the same bits as ESC [ 1 ; 5 A; with no parameter, as in ESC [ A, the bits
      // are 0.
      bits = modifierBits(parameters->first);  // "m X", an older form
    }
  }
  if (!bits || named == NamedKey::kOther) {
    return std::nullopt;
  }
  // Alt may come from the leading ESC or from the parameter; the OR keeps it from counting twice
  // when both give it.
  return namedKeyCode(named, *bits | (alt_ ? kAlt : 0u));
}

// Called when the wait for more bytes is over: a lone ESC becomes the key itself, a sequence cut
// short becomes one unsupported key, and the ground state has nothing to settle.
void KeyDecoder::timeout(std::vector<Key>& keys) {
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      keys.push_back(keyOf(KeyCode::kEraseLine));
      break;
    case State::kEscapeEscape:
    case State::kCsi:
    case State::kSs3:
      keys.push_back(keyOf(KeyCode::kUnsupported));
      break;
  }
  reset();
}

void KeyDecoder::reset() {
  state_ = State::kGround;
  alt_ = false;
  linuxBracket_ = false;
  malformed_ = false;
  parameters_.clear();
}

void KeyQueue::add(std::string_view bytes) {
  // Once all bytes are used, the buffer starts over instead of growing; otherwise new bytes go
  // behind those still waiting.
  if (nextByte_ == bytes_.size()) {
    bytes_.assign(bytes);
    nextByte_ = 0;
  } else {
    bytes_.append(bytes);
  }
}

std::string_view KeyQueue::nextCharacters(std::size_t max) {
  // Keys already decoded came before these bytes, so they must be taken first to keep the order of
  // typing.
  if (nextKey_ < keys_.size())
    return {};
  // A view into bytes_, so what is returned holds only until the next add or clear. The decoder
  // decides how many bytes of the run it takes, and only those are passed over.
  const std::string_view run = std::string_view(bytes_).substr(nextByte_, max);
  const std::size_t count = decoder_.takeCharacters(run);
  nextByte_ += count;
  return run.substr(0, count);
}

void KeyQueue::end() {
  // Lets the decoder put out what it still holds as keys before the queue is marked ended.
  decoder_.finish(keysToFill());
  ended_ = true;
}

void KeyQueue::clear() {
  bytes_.clear();
  nextByte_ = 0;
  keys_.clear();
  nextKey_ = 0;
}

std::vector<Key>& KeyQueue::keysToFill() {
  // Emptied only when every key has been taken; until then new keys are appended and nextKey_
  // stays valid.
  if (nextKey_ == keys_.size()) {
    keys_.clear();
    nextKey_ = 0;
  }
  return keys_;
}

}  // namespace zdx
