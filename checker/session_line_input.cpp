/*
 * Reads a prompted line by passing events from a key source to a LineSession and acting on the
 * outcome of each step. Output collected in out_ is written and flushed before the next wait, so
 * the screen is up to date while the program blocks. Enter returns the line; a break, the end of
 * input and a read error write the line's end first and then throw.
 */
#include "checker/session_line_input.h"

#include <cstring>
#include <utility>

#include "checker/line_session.h"
#include "checker/messages.h"
#include "coverage/failure.h"
#include "coverage/message_text.h"

namespace zdx {

// stoppable_ asks source_, not the parameter, which has been moved from; source_ must therefore be
// declared before stoppable_.
SessionLineInput::SessionLineInput(Console& console, std::unique_ptr<KeySource> source,
                                   KeyDecoder decoder, Screen screen)
    : console_(console),
      source_(std::move(source)),
      keys_(std::move(decoder)),
      screen_(std::move(screen)),
      stoppable_(source_->stoppable()) {}

std::string SessionLineInput::readPromptedLine(std::string_view prompt) {
  console_.print(prompt);
  const int width = screen_.live ? screen_.width() : 0;
  // The column is taken after the prompt is printed, so it is where the typed text begins.
  LineSession session(keys_, {prompt, console_.column(), screen_.live, width, stoppable_});
  LineSession::Step step = session.start(out_);
  for (;;) {
    switch (step.outcome) {
      case LineSession::Outcome::kEditing:
        break;
      case LineSession::Outcome::kEnter:
        writeEnd(out_, step, session.line());
        return std::string(session.line());
      case LineSession::Outcome::kBreak:
        writeEnd(out_, step, session.line());
        throw BreakRequested{};
      case LineSession::Outcome::kEnded:
        writeEnd(out_, step, session.line());
        throw Failure(FailureKind::kUnexpectedEnd, std::string(zdxseek_messages::kInputEnded));
      case LineSession::Outcome::kFailed:
        writeEnd(out_, step, session.line());
        throw Failure(FailureKind::kRead,
                      fillIn(zdxseek_messages::kCannotReadInput,
                             zdxseek_messages::kReasonPlaceholder, std::strerror(step.error)));
      case LineSession::Outcome::kStop:
        write(out_);
        // Flushed before stopping, or the output would stay unseen while the program is stopped.
        console_.flush();
        source_->stop(step.stopBy);
        // The width is asked again, as it may have changed meanwhile; the step that resume()
        // returns is then handled before any new key is awaited.
        step = session.resume(screen_.live ? screen_.width() : 0, out_);
        continue;
    }
    if (screen_.live)
      session.show(screen_.width(), out_);
    write(out_);
    console_.flush();
    // Answering into an output that is gone would last as long as the input.
    if (console_.outputLost())
      throw Failure(FailureKind::kWrite, std::string(zdxseek_messages::kCannotWriteOutput));
    step = session.handle(source_->next(session.waitMs()), out_);
  }
}

// A short pause, keys typed meanwhile dropped, then one key.
void SessionLineInput::closingPause() {
  console_.flush();
  keys_.clear();
  // False means there is nothing to wait for, as with a source that is no terminal, so no key is
  // asked for.
  if (!source_->pause(kClosingPauseMs))
    return;
  source_->discardTypedAhead();
  for (;;) {
    switch (source_->next(-1).kind) {
      case InputEvent::Kind::kBytes:
      case InputEvent::Kind::kEnd:
      case InputEvent::Kind::kReadError:
      case InputEvent::Kind::kInterrupt:
        return;
      case InputEvent::Kind::kStop:
        // Once continued, it goes on waiting: a stop does not count as the key.
        source_->stop(KeySource::StopBy::kSignal);
        break;
      default:
        break;
    }
  }
}

}  // namespace zdx
