/*
 * Turns the events of one list reading into progress and end lines on the console and warnings on
 * the report's sink. readListShowingProgress hands a ListProgress to the reading, which calls back
 * as it goes. nodeFound keeps the name and header line of the latest node, and the warnings about
 * an unfinished or overrun node cite them, so a node has to be announced before such a warning.
 */
#include "zdxmake/list_progress.h"

#include "system/message_text.h"
#include "system/quoted_text.h"
#include "system/standard_error.h"
#include "zdxmake/messages.h"

namespace zdx {

namespace {

namespace messages = zdxmake_messages;
// The message texts spell these limits out as digits, so a changed constant stops the build here
// instead of leaving a wrong number in print.
static_assert(kMaxNodes == 76, "kTooManyNodes names the limit");
static_assert(kExchangesPerGroup == 15, "kHeaderAsGroup names the group's size");

}  // namespace

void ListProgress::nodeFound(std::string_view name, std::int64_t headerLine) {
  console_.print(messages::kProgress);
  console_.print(name);
  console_.endLine();
  nodeName_ = name;
  nodeLine_ = headerLine;
}

void ListProgress::endedInNode(std::int64_t lastLine) {
  console_.printLine(messages::kFormatError);
  // All values go in through one call, so that a node whose own name is LINE or COUNT is printed
  // as it stands.
  warn(fillIn(messages::kEndsInsideNode,
              {{messages::kFilePlaceholder, report_.name},
               {messages::kLineNumberPlaceholder, std::to_string(lastLine)},
               {messages::kNodePlaceholder, quotedText(nodeName_)},
               {messages::kNodeLinePlaceholder, std::to_string(nodeLine_)}}));
}

void ListProgress::tooManyNodes(std::string_view firstName, std::int64_t firstLine,
                                std::int64_t dropped) {
  console_.printLine(messages::kTooManyNodes);
  warn(fillIn(messages::kNodesDropped,
              {{messages::kFilePlaceholder, report_.name},
               {messages::kLineNumberPlaceholder, std::to_string(firstLine)},
               {messages::kCountPlaceholder, std::to_string(dropped)},
               {messages::kLostPlaceholder, quotedText(firstName)}}));
}

void ListProgress::headerReadAsField(std::int64_t line, std::string_view lostName, FieldRole role,
                                     std::int16_t count) {
  // This text serves the remaining roles while the count is above 0. With "7 0 303 220" the count
  // is 0, and kHeaderAsGroup is chosen instead.
  std::string_view message = messages::kHeaderAsExchanges;
  if (role == FieldRole::kDialType)
    message = messages::kHeaderAsDialType;
  else if (role == FieldRole::kCount)
    message = messages::kHeaderAsCount;
  else if (count <= 0)
    message = messages::kHeaderAsGroup;
  warn(fillIn(message, {{messages::kFilePlaceholder, report_.name},
                        {messages::kLineNumberPlaceholder, std::to_string(line)},
                        {messages::kLostPlaceholder, quotedText(lostName)},
                        {messages::kNodePlaceholder, quotedText(nodeName_)},
                        {messages::kNodeLinePlaceholder, std::to_string(nodeLine_)},
                        {messages::kCountPlaceholder, std::to_string(count)}}));
}

// The console first, so that the lines come in order where both go to one
// terminal.
void ListProgress::warn(std::string_view line) {
  // Set before the sink is looked at, so a caller that passes none still learns that a node was
  // lost.
  report_.warned = true;
  if (report_.warnings == nullptr)
    return;
  console_.flush();
  writeErrorLine(*report_.warnings, line);
}

void readListShowingProgress(ByteSource& list, NodeTable& table, Console& console,
                             ListReport& report, std::size_t bufferSize) {
  ListProgress progress(console, report);
  readExchangeList(list, table, progress, report.name, bufferSize);
}

}  // namespace zdx
