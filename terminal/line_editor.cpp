#include "terminal/line_editor.h"

#include <cstring>

namespace zdx {

namespace {

constexpr std::size_t kTabWidth = 8;

bool isWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool LineEditor::type(char c) {
  if (!insertMode_ && cursor_ < size_) {
    chars_[cursor_++] = c;
    return true;
  }
  if (size_ >= kMaxInputLine) {
    return false;
  }
  char* const at = chars_.data() + cursor_;
  if (cursor_ < size_) {
    std::memmove(at + 1, at, size_ - cursor_);
  }
  *at = c;
  ++size_;
  ++cursor_;
  return true;
}

void LineEditor::erase(std::size_t index) {
  char* const at = chars_.data() + index;
  std::memmove(at, at + 1, size_ - index - 1);
  --size_;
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
        erase(--cursor_);
      }
      break;
    case KeyCode::kDelete:
      if (cursor_ < size_) {
        erase(cursor_);
      }
      break;
    case KeyCode::kLeft:
      if (cursor_ > 0) {
        --cursor_;
      }
      break;
    case KeyCode::kRight:
      if (cursor_ < size_) {
        ++cursor_;
      } else {
        result.bell = !type(' ');
      }
      break;
    case KeyCode::kWordLeft:
      while (cursor_ > 0 && !isWordCharacter(chars_[cursor_ - 1])) {
        --cursor_;
      }
      while (cursor_ > 0 && isWordCharacter(chars_[cursor_ - 1])) {
        --cursor_;
      }
      break;
    case KeyCode::kWordRight:
      while (cursor_ < size_ && isWordCharacter(chars_[cursor_])) {
        ++cursor_;
      }
      while (cursor_ < size_ && !isWordCharacter(chars_[cursor_])) {
        ++cursor_;
      }
      break;
    case KeyCode::kHome:
      cursor_ = 0;
      break;
    case KeyCode::kEnd:
      cursor_ = size_;
      break;
    case KeyCode::kEraseLine:
      size_ = 0;
      cursor_ = 0;
      break;
    case KeyCode::kEraseToEnd:
      size_ = cursor_;
      break;
    case KeyCode::kToggleInsert:
      insertMode_ = !insertMode_;
      break;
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
    case KeyCode::kStop:  // no edit: the line input stops the program and goes on
      break;
    case KeyCode::kUnsupported:
      result.bell = true;
      break;
  }
  return result;
}

}  // namespace zdx
