#include "terminal/line_session.h"

#include <cstring>
#include <string>

#include "system/failure.h"
#include "system/message_text.h"
#include "terminal/line_input.h"
#include "zdxseek/messages.h"

namespace zdx {

// The console's column counts the characters since the line's start.
void LineSession::startRenderer(std::size_t count, int width) {
  renderer_.emplace(width, terminalColumn(count, width));
}

LineSession::Step LineSession::run() {
  for (;;) {
    // Plain characters typed at the end of the line, as nearly all of a piped
    // line is, are taken as a run.
    if (const std::size_t size = editor_.line().size(); editor_.cursor() == size)
      editor_.append(keys_.nextCharacters(kMaxInputLine - size));
    const std::optional<Key> key = keys_.next();
    if (!key)
      break;
    const LineEditor::Result result = editor_.apply(*key);
    if (result.bell)
      console_.bell();
    if (result.outcome == LineEditor::Outcome::kEnter) {
      finish();
      return {Outcome::kEnter};
    }
    if (result.outcome == LineEditor::Outcome::kBreak) {
      finish();
      throw BreakRequested{};
    }
    // The stop key edits nothing. Checked last, where Enter and Ctrl-C,
    // which leave the loop, do not pass.
    if (key->code == KeyCode::kStop && setup_.stoppable)
      return suspend(KeySource::StopBy::kKey);
  }
  if (!keys_.ended())
    return {};
  // The end of the input on an empty line (nothing typed, or all of it
  // erased) is Enter: each prompt after it takes an empty line, and the
  // dialogue ends as after Enter pressed at each. Inside a typed line it is
  // no Enter.
  finish();
  if (!editor_.line().empty())
    throw Failure(FailureKind::kUnexpectedEnd, std::string(zdxseek_messages::kInputEnded));
  return {Outcome::kEnter};
}

LineSession::Step LineSession::handle(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::kBytes:
      keys_.add(event.bytes);
      break;
    case InputEvent::Kind::kQuiet:
      keys_.timeout();
      break;
    case InputEvent::Kind::kInputEnded:
      keys_.end();
      break;
    case InputEvent::Kind::kReadError:
      // Not the end of a script: an input that fails ends the dialogue.
      finish();
      throw Failure(FailureKind::kRead,
                    fillIn(zdxseek_messages::kCannotReadInput, zdxseek_messages::kReasonPlaceholder,
                           std::strerror(event.error)));
    case InputEvent::Kind::kInterrupt:
      finish();
      throw BreakRequested{};
    case InputEvent::Kind::kStop:
      if (setup_.stoppable)
        return suspend(KeySource::StopBy::kSignal);
      break;
    case InputEvent::Kind::kContinue:
      redraw(false, event.width);
      break;
    case InputEvent::Kind::kResize:
      show(event.width);
      break;
  }
  return run();
}

LineSession::Step LineSession::resume(int width) {
  redraw(true, width);
  return run();
}

void LineSession::show(int width) {
  if (!renderer_)
    return;
  if (width != renderer_->width())
    console_.writeControl(renderer_->resize(width));
  console_.writeControl(renderer_->update(editor_.line(), editor_.cursor()));
}

void LineSession::finishLive() {
  const std::string_view line = editor_.line();
  console_.writeTyped(renderer_->update(line, line.size()), line.size());
}

// The screen is left below the whole text for the shell's lines.
LineSession::Step LineSession::suspend(KeySource::StopBy by) {
  if (renderer_) {
    console_.writeControl(renderer_->update(editor_.line(), editor_.line().size()));
    console_.writeControl(kLineEnd);
  }
  return {Outcome::kStop, by};
}

// After a stop the screen is the shell's: the prompt and the line are drawn
// again on a row of their own.
void LineSession::redraw(bool onFreshRow, int width) {
  if (!renderer_)
    return;
  if (!onFreshRow)
    console_.writeControl(kLineEnd);
  console_.writeControl("\r\x1b[J");
  console_.writeControl(setup_.prompt);
  startRenderer(setup_.prompt.size(), width);
}

}  // namespace zdx
