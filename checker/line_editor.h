// The editing of one typed line, as a pure state machine: keys in; the line,
// the cursor and the insert/overwrite mode out, and whether to ring the bell.
#pragma once

#include <cstddef>
#include <string>

#include "checker/keys.h"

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

  const std::string& line() const { return line_; }
  // 0 to line().size().
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insertMode_; }

 private:
  // Takes c at the cursor as the mode says; false when the line is full.
  bool type(char c);

  std::string line_;
  std::size_t cursor_ = 0;
  bool insertMode_ = false;
};

}  // namespace zdx
