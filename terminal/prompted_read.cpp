#include "terminal/prompted_read.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "system/failure.h"
#include "system/message_text.h"
#include "terminal/key_table.h"
#include "terminal/terminal.h"

namespace zdx {

// The console's column counts the characters since the line's start.
void PromptedLine::startRenderer(std::size_t count, int width) {
  renderer_.emplace(width, terminalColumn(count, width));
}

PromptedLine::Step PromptedLine::run() {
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
    throw Failure(FailureKind::kUnexpectedEnd, std::string(setup_.failures->inputEnded));
  return {Outcome::kEnter};
}

PromptedLine::Step PromptedLine::handle(const InputEvent& event) {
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
                    fillIn(setup_.failures->cannotRead, setup_.failures->reasonPlaceholder,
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

PromptedLine::Step PromptedLine::resume(int width) {
  redraw(true, width);
  return run();
}

void PromptedLine::show(int width) {
  if (!renderer_)
    return;
  if (width != renderer_->width())
    console_.writeControl(renderer_->resize(width));
  console_.writeControl(renderer_->update(editor_.line(), editor_.cursor()));
}

void PromptedLine::finishLive() {
  const std::string_view line = editor_.line();
  console_.writeTyped(renderer_->update(line, line.size()), line.size());
}

// The screen is left below the whole text for the shell's lines.
PromptedLine::Step PromptedLine::suspend(KeySource::StopBy by) {
  if (renderer_) {
    console_.writeControl(renderer_->update(editor_.line(), editor_.line().size()));
    console_.writeControl(kLineEnd);
  }
  return {Outcome::kStop, by};
}

// After a stop the screen is the shell's: the prompt and the line are drawn
// again on a row of their own.
void PromptedLine::redraw(bool onFreshRow, int width) {
  if (!renderer_)
    return;
  if (!onFreshRow)
    console_.writeControl(kLineEnd);
  console_.writeControl("\r\x1b[J");
  console_.writeControl(setup_.prompt);
  startRenderer(setup_.prompt.size(), width);
}

LineReader::LineReader(Console& console, std::unique_ptr<KeySource> source, KeyDecoder decoder,
                       Screen screen, ReadFailureTexts failures)
    : console_(console),
      source_(std::move(source)),
      keys_(std::move(decoder)),
      screen_(std::move(screen)),
      failures_(failures),
      stoppable_(source_->stoppable()) {}

std::string LineReader::readPromptedLine(std::string_view prompt) {
  PromptedLine prompted(console_, keys_, {prompt, screen_.live, width(), stoppable_, &failures_});
  PromptedLine::Step step = prompted.start();
  for (;;) {
    if (step.outcome == PromptedLine::Outcome::kEnter)
      return std::string(prompted.line());
    if (step.outcome == PromptedLine::Outcome::kStop) {
      console_.flush();
      source_->stop(step.stopBy);
      step = prompted.resume(width());
      continue;
    }
    if (screen_.live)
      prompted.show(screen_.width());
    console_.flush();
    // Answering into an output that is gone would last as long as the input.
    if (console_.outputLost())
      throw Failure(FailureKind::kWrite, std::string(failures_.outputLost));
    step = prompted.handle(source_->next(prompted.waitMs()));
  }
}

// A short pause, keys typed meanwhile dropped, then one key.
void LineReader::closingPause() {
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

namespace {

constexpr int kInputFd = 0;
constexpr int kOutputFd = 1;

int outputWidth() {
  return terminalWidth(kOutputFd);
}

std::unique_ptr<RawTerminal> openRawTerminal() {
  if (!isTerminal(kInputFd))
    return nullptr;
  auto terminal = std::make_unique<RawTerminal>(kInputFd, outputWidth);
  if (!terminal->active())
    return nullptr;
  return terminal;
}

}  // namespace

std::unique_ptr<LineInput> openStandardLineInput(Console& console,
                                                 const ReadFailureTexts& failures) {
  std::unique_ptr<RawTerminal> terminal = openRawTerminal();
  // Only the keyboard reads the terminal's description: a pipe gets the built-in keys.
  KeyDecoder decoder = terminal ? KeyDecoder(KeyDecoder::Source::kKeyboard,
                                             terminalKeySequences(std::getenv("TERM")))
                                : KeyDecoder(KeyDecoder::Source::kStream);
  std::unique_ptr<KeySource> source;
  if (terminal) {
    source = std::move(terminal);
  } else {
    source = std::make_unique<StreamKeySource>(kInputFd);
  }
  LineReader::Screen screen{isTerminal(kInputFd) && isTerminal(kOutputFd),
                            isTerminal(kOutputFd) && terminalMovesCursor(), outputWidth};
  return std::make_unique<LineReader>(console, std::move(source), std::move(decoder),
                                      std::move(screen), failures);
}

}  // namespace zdx
