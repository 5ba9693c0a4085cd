// The dialogue of zdxseek over piped keys done the plain way, to check its
// fast paths against: every byte decoded alone and every key applied alone,
// every record of the table tested by the rule of coverage/reaching_nodes.h
// and every answer line printed piece by piece. plainDialogue and
// realDialogue give the output bytes and how the dialogue ended, on the
// plain path and on the real one (runDialogue over a LineReader, its
// bytes handed over in reads of the lengths given).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "coverage/node_table.h"
#include "coverage/number_reading.h"
#include "coverage/reaching_nodes.h"
#include "system/console.h"
#include "system/failure.h"
#include "terminal/key_decoder.h"
#include "terminal/key_source.h"
#include "terminal/line_editor.h"
#include "terminal/prompted_read.h"
#include "tests/support/string_sink.h"
#include "zdxseek/dialogue.h"

namespace zdx::testing {

// Typed lines from piped bytes, one byte and one key at a time, echoed as
// plain output echoes them.
class PlainLineInput final : public LineInput {
 public:
  PlainLineInput(Console& console, std::string_view bytes)
      : console_(console), bytes_(bytes), decoder_(KeyDecoder::Source::kStream) {}

  std::string readPromptedLine(std::string_view prompt) override {
    console_.print(prompt);
    LineEditor editor;
    std::vector<Key> keys = std::exchange(waiting_, {});
    for (;;) {
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const LineEditor::Result result = editor.apply(keys[k]);
        if (result.bell)
          console_.bell();
        if (result.outcome == LineEditor::Outcome::kEditing)
          continue;
        echo(editor.line());
        if (result.outcome == LineEditor::Outcome::kBreak)
          throw BreakRequested{};
        // The keys after Enter wait for the next line.
        waiting_.assign(keys.begin() + static_cast<std::ptrdiff_t>(k) + 1, keys.end());
        return std::string(editor.line());
      }
      keys.clear();
      if (next_ < bytes_.size()) {
        decoder_.feed(static_cast<unsigned char>(bytes_[next_++]), keys);
      } else if (!ended_) {
        decoder_.finish(keys);
        ended_ = true;
      } else {
        // The end on an empty line is Enter; inside a typed line, a failure.
        echo(editor.line());
        if (editor.line().empty())
          return {};
        throw Failure(FailureKind::kUnexpectedEnd);
      }
    }
  }
  bool interactive() const override { return false; }
  void closingPause() override {}

 private:
  void echo(std::string_view line) { console_.writeTyped(line, line.size()); }

  Console& console_;
  std::string_view bytes_;
  std::size_t next_ = 0;
  bool ended_ = false;
  KeyDecoder decoder_;
  std::vector<Key> waiting_;
};

// Every record visited in table order, each line that answers printed by
// printNodeLine.
inline void plainAnswer(const NodeTable& table, Console& console, std::int16_t areaCode,
                        std::int16_t exchange) {
  bool found = false;
  for (int i = 0; i < table.count; ++i) {
    const NodeRecord& record = table.records[static_cast<std::size_t>(i)];
    if (reaches(record, areaCode, exchange)) {
      printNodeLine(console, record, !found);
      found = true;
    }
  }
  if (!found)
    console.printLine("     No");
}

inline bool plainServes(const NodeTable& table, std::int16_t areaCode) {
  for (int i = 0; i < table.count; ++i) {
    if (table.records[static_cast<std::size_t>(i)].areaCode == areaCode)
      return true;
  }
  return false;
}

inline int plainLookup(const NodeTable& table, Console& console, LineInput& input) {
  const auto typed = [](const std::string& line) { return roundToInt16(parseNumber(line)); };
  for (;;) {
    console.endLine();
    console.endLine();
    std::int16_t areaCode;
    for (;;) {
      const std::string line = input.readPromptedLine("Area Code: (");
      if (line.empty()) {
        console.endLine();
        console.endLine();
        console.printLine("Normal termination");
        return 0;
      }
      areaCode = typed(line);
      if (isAnsweredAreaCode(areaCode))
        break;
      ringBell(console);
      console.endLine();
    }
    console.print(")");
    if (!plainServes(table, areaCode)) {
      console.printLine("   No");
      continue;
    }
    console.endLine();
    for (;;) {
      const std::string line = input.readPromptedLine("  Exch: ");
      if (line.empty())
        break;
      const std::int16_t exchange = typed(line);
      if (!isAnsweredExchange(exchange)) {
        ringBell(console);
        console.endLine();
        continue;
      }
      plainAnswer(table, console, areaCode, exchange);
    }
  }
}

// Piped bytes in reads of the lengths given, cycled; then the end.
class ReadsKeySource final : public KeySource {
 public:
  ReadsKeySource(std::string_view bytes, std::vector<std::size_t> reads)
      : bytes_(bytes), reads_(std::move(reads)) {}

  InputEvent next(int) override {
    if (bytes_.empty())
      return InputEvent::of(InputEvent::Kind::kInputEnded);
    const std::size_t length = reads_.empty() ? bytes_.size() : reads_[read_++ % reads_.size()];
    held_.assign(bytes_.substr(0, length == 0 ? 1 : length));
    bytes_.remove_prefix(held_.size());
    return InputEvent::of(InputEvent::Kind::kBytes, held_);
  }
  bool stoppable() const override { return false; }
  void stop(StopBy) override {}
  bool pause(int) override { return false; }
  void discardTypedAhead() override {}

 private:
  std::string_view bytes_;
  std::vector<std::size_t> reads_;
  std::size_t read_ = 0;
  std::string held_;
};

// What a dialogue wrote, and how it ended: its status, "break", or the kind
// of its failure.
struct DialogueRun {
  std::string output;
  std::string end;
  friend bool operator==(const DialogueRun&, const DialogueRun&) = default;
};

template <typename Run>
DialogueRun captureDialogue(Run run) {
  StringSink sink;
  Console console(sink);
  DialogueRun result;
  try {
    result.end = std::to_string(run(console));
  } catch (const BreakRequested&) {
    result.end = "break";
  } catch (const Failure& failure) {
    result.end = "failure " + std::to_string(static_cast<int>(failure.kind()));
  }
  result.output = sink.bytes();
  return result;
}

inline DialogueRun plainDialogue(const NodeTable& table, std::string_view keys) {
  return captureDialogue([&](Console& console) {
    PlainLineInput input(console, keys);
    return plainLookup(table, console, input);
  });
}

// The real path: runDialogue, reading piped keys through a LineReader.
inline DialogueRun realDialogue(const NodeTable& table, std::string_view keys,
                                std::vector<std::size_t> reads) {
  return captureDialogue([&](Console& console) {
    LineReader input(console, std::make_unique<ReadsKeySource>(keys, std::move(reads)),
                     KeyDecoder(KeyDecoder::Source::kStream), LineReader::Screen{}, {});
    return runDialogue(table, console, input);
  });
}

}  // namespace zdx::testing
