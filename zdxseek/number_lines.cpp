/*
 * Keeps the start of a line that comes in several pieces or is too long to hand over uncopied, and
 * reads standard input in chunks, running a callback first when a read would wait.
 */
#include "zdxseek/number_lines.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "system/failure.h"
#include "system/message_text.h"
#include "system/ready_wait.h"
#include "zdxseek/messages.h"

namespace zdx {

namespace {

// Whether a read would wait; an error counts as not, so that the read tells it.
bool hasArrived(int fd) {
  pollfd ready{fd, POLLIN, 0};
  for (;;) {
    const int n = ::poll(&ready, 1, 0);
    if (n >= 0)
      return n > 0;
    if (errno != EINTR)
      return true;
  }
}

}  // namespace

void LineSplitter::store(std::string_view piece) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  for (const char c : piece) {
    // head_ outlives the piece, so a run of blanks split between two reads still collapses.
    // Standing before the limit check, this lets blanks after a stored blank pass without setting
    // cut_.
    if (stored_ > 0 && isBlank(c) && isBlank(head_[stored_ - 1]))
      continue;
    if (stored_ == kStoredBytes) {
      cut_ = true;
      break;
    }
    head_[stored_++] = c;
  }
  // Dropped bytes count too: feed() and finish() take a length_ of 0 to mean that no line has
  // begun.
  length_ += static_cast<std::int64_t>(piece.size());
}

ArrivingInput::ArrivingInput(FileSystem& files, std::function<void()> beforeWait)
    : files_(files), beforeWait_(std::move(beforeWait)), buffer_(new char[kChunk]) {}

std::string_view ArrivingInput::read() {
  if (!hasArrived(STDIN_FILENO))
    beforeWait_();
  const ssize_t n = readSomeWithWait(files_, STDIN_FILENO, buffer_.get(), kChunk);
  if (n >= 0)
    return {buffer_.get(), static_cast<std::size_t>(n)};
  throw Failure(FailureKind::kRead,
                fillIn(zdxseek_messages::kCannotReadInput, zdxseek_messages::kReasonPlaceholder,
                       std::strerror(errno)));
}

}  // namespace zdx
