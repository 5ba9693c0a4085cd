#include "terminal/line_renderer.h"

#include <algorithm>

namespace zdx {

namespace {

constexpr std::string_view kCsi = "\x1b[";

void appendMove(int count, char final, std::string& out) {
  out.append(kCsi);
  out.append(std::to_string(count));
  out.push_back(final);
}

bool isPlain(unsigned char byte) {
  return byte >= 0x20 && byte < 0x7F;
}

char standIn(unsigned char byte) {
  if (byte < 0x20)
    return static_cast<char>('@' + byte);
  return '?';
}

}  // namespace

int terminalColumn(std::size_t count, int width) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (count <= w)
    return static_cast<int>(count);
  return static_cast<int>((count - 1) % w + 1);
}

LineRenderer::LineRenderer(int width, int startColumn)
    : width_(std::max(width, 1)), start_(std::clamp(startColumn, 0, width_)) {}

int LineRenderer::row(std::size_t index) const {
  return static_cast<int>((static_cast<std::size_t>(start_) + index) /
                          static_cast<std::size_t>(width_));
}

int LineRenderer::column(std::size_t index) const {
  return static_cast<int>((static_cast<std::size_t>(start_) + index) %
                          static_cast<std::size_t>(width_));
}

void LineRenderer::moveTo(std::size_t index, std::string& out) {
  const int fromRow = row(cursor_), toRow = row(index);
  const int fromColumn = column(cursor_), toColumn = column(index);
  if (toRow == fromRow) {
    if (toColumn > fromColumn)
      appendMove(toColumn - fromColumn, 'C', out);
    if (toColumn < fromColumn) {
      if (toColumn == 0) {
        out.push_back('\r');
      } else {
        appendMove(fromColumn - toColumn, 'D', out);
      }
    }
  } else {
    // Line feeds go down, scrolling when the row does not exist yet; CUD would not.
    if (toRow < fromRow)
      appendMove(fromRow - toRow, 'A', out);
    for (int i = fromRow; i < toRow; ++i)
      out.push_back('\n');
    out.push_back('\r');
    if (toColumn > 0)
      appendMove(toColumn, 'C', out);
  }
  cursor_ = index;
}

void LineRenderer::appendCells(std::string_view text, std::string& out) {
  bool reverse = false;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (isPlain(byte) == reverse) {
      out.append(reverse ? "\x1b[m" : "\x1b[7m");
      reverse = !reverse;
    }
    out.push_back(reverse ? standIn(byte) : c);
  }
  if (reverse)
    out.append("\x1b[m");
}

std::string LineRenderer::update(std::string_view text, std::size_t cursor) {
  std::string out;
  if (!begun_) {
    begun_ = true;
    if (start_ == width_) {
      // The prompt filled the last column: make the pending wrap explicit.
      out.append("\r\n");
      start_ = 0;
    }
  }
  const std::size_t common = std::min(text.size(), shown_.size());
  std::size_t first = 0;
  while (first < common && text[first] == shown_[first])
    ++first;
  if (first < text.size() || text.size() < shown_.size()) {
    moveTo(first, out);
    appendCells(text.substr(first), out);
    cursor_ = text.size();
    if (text.size() > first && column(text.size()) == 0) {
      // Written up to the last column: leave the pending wrap by an explicit move.
      out.append("\r\n");
    }
    if (text.size() < shown_.size())
      out.append("\x1b[J");
    shown_.assign(text);
  }
  moveTo(std::min(cursor, shown_.size()), out);
  return out;
}

std::string LineRenderer::resize(int width) {
  std::string out;
  width = std::max(width, 1);
  if (!begun_) {
    start_ = std::min(start_, width);
    width_ = width;
    return out;
  }
  // Back to the first row of the text: the terminal kept the cursor's row.
  const int up = row(cursor_);
  if (up > 0)
    appendMove(up, 'A', out);
  out.push_back('\r');
  if (start_ < width) {
    if (start_ > 0)
      appendMove(start_, 'C', out);
  } else {
    // The prompt now fills the row or more: the text starts on the next row.
    out.append("\n");
    start_ = 0;
  }
  out.append("\x1b[J");
  width_ = width;
  const std::string text = std::move(shown_);
  const std::size_t cursor = cursor_;
  shown_.clear();
  cursor_ = 0;
  out.append(update(text, cursor));
  return out;
}

}  // namespace zdx
