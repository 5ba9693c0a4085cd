/*
 * Applies one key at a time to the line, its cursor and the insert mode, and reports whether the
 * line has ended and whether to ring the bell. Text enters through type() alone, which keeps the
 * length within kMaxInputLine; each case keeps the cursor between 0 and the line's size.
 */
#include "checker/line_editor.h"

namespace zdx {

namespace {

constexpr std::size_t kTabWidth = 8;

bool isWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool LineEditor::type(char c) {
  // Overwriting adds no length, so it works even in a full line; at the line's end both modes
  // insert.
  if (!insertMode_ && cursor_ < line_.size()) {
    line_[cursor_++] = c;
    return true;
  }
  if (line_.size() >= kMaxInputLine) {
    return false;
  }
  line_.insert(cursor_++, 1, c);
  return true;
}

LineEditor::Result LineEditor::apply(const Key& key) {
  Result result;
  switch (key.code) {
    case KeyCode::kCharacter:
      result.bell = !type(key.character);
      break;
    case KeyCode::kEnter:
      result.outcome = Outcome::kEnter;
      break;
    case KeyCode::kBreak:
      result.outcome = Outcome::kBreak;
      break;
    case KeyCode::kBackspace:
      if (cursor_ > 0) {
        line_.erase(--cursor_, 1);
      }
      break;
    case KeyCode::kDelete:
      if (cursor_ < line_.size()) {
        line_.erase(cursor_, 1);
      }
      break;
    case KeyCode::kLeft:
      if (cursor_ > 0) {
        --cursor_;
      }
      break;
    case KeyCode::kRight:
      if (cursor_ < line_.size()) {
        ++cursor_;
      } else {
        // Right at the end of the line types a blank, so it is refused when the line is full.
        result.bell = !type(' ');
      }
      break;
    case KeyCode::kWordLeft:
      // Blanks first, then the word: in "ab  cd" the cursor goes from 4 to 2, then to 0.
      while (cursor_ > 0 && !isWordCharacter(line_[cursor_ - 1])) {
        --cursor_;
      }
      while (cursor_ > 0 && isWordCharacter(line_[cursor_ - 1])) {
        --cursor_;
      }
      break;
    case KeyCode::kWordRight:
      while (cursor_ < line_.size() && isWordCharacter(line_[cursor_])) {
        ++cursor_;
      }
      while (cursor_ < line_.size() && !isWordCharacter(line_[cursor_])) {
        ++cursor_;
      }
      break;
    case KeyCode::kHome:
      cursor_ = 0;
      break;
    case KeyCode::kEnd:
      cursor_ = line_.size();
      break;
    case KeyCode::kEraseLine:
      line_.clear();
      cursor_ = 0;
      break;
    case KeyCode::kEraseToEnd:
      // The cursor is never past the end, so this can only shorten the line.
      line_.resize(cursor_);
      break;
    case KeyCode::kToggleInsert:
      insertMode_ = !insertMode_;
      break;
    // Goes to the next multiple of 8: from 10, six blanks lead to 16. In overwrite mode they
    // replace the text they pass.
    case KeyCode::kTab:
      // The blanks that fit are taken; one bell for those that do not.
      for (std::size_t n = kTabWidth - cursor_ % kTabWidth; n > 0; --n) {
        if (!type(' ')) {
          result.bell = true;
          break;
        }
      }
      break;
    case KeyCode::kNothing:
      break;
    case KeyCode::kUnsupported:
      result.bell = true;
      break;
  }
  return result;
}

}  // namespace zdx
