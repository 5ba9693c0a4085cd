#include "checker/line_session.h"

namespace zdx {

// The console's column counts the characters since the line's start.
void LineSession::startRenderer(std::size_t count, int width) {
  renderer_.emplace(width, terminalColumn(count, width));
}

LineSession::Step LineSession::run(std::string& out) {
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
      out.push_back(kBell);
    if (result.outcome == LineEditor::Outcome::kEnter)
      return finish(Outcome::kEnter, out);
    if (result.outcome == LineEditor::Outcome::kBreak)
      return finish(Outcome::kBreak, out);
    // The stop key edits nothing. Checked last, where Enter and Ctrl-C,
    // which leave the loop, do not pass.
    if (key->code == KeyCode::kStop && setup_.stoppable)
      return suspend(KeySource::StopBy::kKey, out);
  }
  // The end of the input on an empty line (nothing typed, or all of it
  // erased) is Enter: each prompt after it takes an empty line, and the
  // dialogue ends as after Enter pressed at each. Inside a typed line it is
  // no Enter.
  if (keys_.ended())
    return finish(editor_.line().empty() ? Outcome::kEnter : Outcome::kEnded, out);
  return {};
}

LineSession::Step LineSession::handle(const InputEvent& event, std::string& out) {
  switch (event.kind) {
    case InputEvent::Kind::kBytes:
      keys_.add(event.bytes);
      break;
    case InputEvent::Kind::kQuiet:
      keys_.timeout();
      break;
    case InputEvent::Kind::kEnd:
      keys_.end();
      break;
    case InputEvent::Kind::kReadError: {
      // Not the end of a script: an input that fails ends the dialogue.
      Step failed = finish(Outcome::kFailed, out);
      failed.error = event.error;
      return failed;
    }
    case InputEvent::Kind::kInterrupt:
      return finish(Outcome::kBreak, out);
    case InputEvent::Kind::kStop:
      if (setup_.stoppable)
        return suspend(KeySource::StopBy::kSignal, out);
      break;
    case InputEvent::Kind::kContinue:
      redraw(false, event.width, out);
      break;
    case InputEvent::Kind::kResize:
      show(event.width, out);
      break;
  }
  return run(out);
}

LineSession::Step LineSession::resume(int width, std::string& out) {
  redraw(true, width, out);
  return run(out);
}

void LineSession::show(int width, std::string& out) {
  if (!renderer_)
    return;
  if (width != renderer_->width())
    out.append(renderer_->resize(width));
  out.append(renderer_->update(editor_.line(), editor_.cursor()));
}

LineSession::Step LineSession::finishLive(Outcome outcome, std::string& out) {
  out.append(renderer_->update(editor_.line(), editor_.line().size()));
  return {outcome, KeySource::StopBy::kSignal, endColumn(), false};
}

// The screen is left below the whole text for the shell's lines.
LineSession::Step LineSession::suspend(KeySource::StopBy by, std::string& out) {
  if (renderer_) {
    out.append(renderer_->update(editor_.line(), editor_.line().size()));
    out.append(kLineEnd);
  }
  return {Outcome::kStop, by, 0, false};
}

// After a stop the screen is the shell's: the prompt and the line are drawn
// again on a row of their own.
void LineSession::redraw(bool onFreshRow, int width, std::string& out) {
  if (!renderer_)
    return;
  if (!onFreshRow)
    out.append(kLineEnd);
  out.append("\r\x1b[J");
  out.append(setup_.prompt);
  startRenderer(setup_.prompt.size(), width);
}

}  // namespace zdx
