/*
 * Feeds a key source's events to a LineSession, a new one for each line, until it reports Enter.
 * Each pass of the loop acts on the last step: it returns the line, stops and resumes the program,
 * or flushes and waits for one more event. The key queue belongs to the object, so it carries over
 * from one line to the next.
 */
#include "terminal/session_line_input.h"

#include <utility>

#include "system/failure.h"
#include "terminal/line_session.h"
#include "zdxseek/messages.h"

namespace zdx {

// The source parameter is null once moved from, so stoppable_ asks source_, which must stay
// declared before it.
SessionLineInput::SessionLineInput(Console& console, std::unique_ptr<KeySource> source,
                                   KeyDecoder decoder, Screen screen)
    : console_(console),
      source_(std::move(source)),
      keys_(std::move(decoder)),
      screen_(std::move(screen)),
      stoppable_(source_->stoppable()) {}

std::string SessionLineInput::readPromptedLine(std::string_view prompt) {
  LineSession session(console_, keys_, {prompt, screen_.live, width(), stoppable_});
  LineSession::Step step = session.start();
  for (;;) {
    if (step.outcome == LineSession::Outcome::kEnter)
      return std::string(session.line());
    if (step.outcome == LineSession::Outcome::kStop) {
      console_.flush();
      source_->stop(step.stopBy);
      step = session.resume(width());
      // Resuming gives a step of its own, which may already be Enter, so it is examined before any
      // wait.
      continue;
    }
    if (screen_.live)
      session.show(screen_.width());
    console_.flush();
    // Answering into an output that is gone would last as long as the input.
    if (console_.outputLost())
      throw Failure(FailureKind::kWrite, std::string(zdxseek_messages::kCannotWriteOutput));
    step = session.handle(source_->next(session.waitMs()));
  }
}

// A short pause, keys typed meanwhile dropped, then one key.
void SessionLineInput::closingPause() {
  console_.flush();
  keys_.clear();
  if (!source_->pause(kClosingPauseMs))
    return;
  source_->discardTypedAhead();
  for (;;) {
    switch (source_->next(-1).kind) {
      case InputEvent::Kind::kBytes:
      case InputEvent::Kind::kInputEnded:
      case InputEvent::Kind::kReadError:
      case InputEvent::Kind::kInterrupt:
        return;
      case InputEvent::Kind::kStop:
        source_->stop(KeySource::StopBy::kSignal);
        break;
      default:
        break;
    }
  }
}

}  // namespace zdx
