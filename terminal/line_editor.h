// The editing of one typed line, as a pure state machine: keys in; the line,
// the cursor and the insert/overwrite mode out, and whether to ring the bell.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <string_view>

#include "terminal/key_decoder.h"

namespace zdx {

inline constexpr std::size_t kMaxInputLine = 255;

class LineEditor {
 public:
  enum class Outcome { kEditing, kEnter, kBreak };

  struct Result {
    Outcome outcome = Outcome::kEditing;
    bool bell = false;  // the key was refused or gives no character
  };

  // Starts empty, in overwrite mode.
  Result apply(const Key& key);

  // Types characters as apply() would one by one where that only appends
  // them: the cursor at the end of the line, and space for them all.
  void append(std::string_view characters) {
    assert(cursor_ == size_ && characters.size() <= kMaxInputLine - size_);
    std::copy(characters.begin(), characters.end(), chars_.data() + size_);
    size_ += characters.size();
    cursor_ = size_;
  }

  std::string_view line() const { return {chars_.data(), size_}; }
  // 0 to line().size().
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insertMode_; }

 private:
  // Takes c at the cursor as the mode says; false when the line is full.
  bool type(char c);
  void erase(std::size_t index);

  // The line never grows past its limit, so it needs no memory of its own.
  // Only the first size_ characters are ever read: a new editor (one per
  // line) need not clear the rest.
  std::array<char, kMaxInputLine> chars_;
  std::size_t size_ = 0;
  std::size_t cursor_ = 0;
  bool insertMode_ = false;
};

}  // namespace zdx
