// The sentences of zdxlint's findings: each names the node by its name and
// header line and says what zdxmake will do. No final period.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "list/exchange_list.h"

namespace zdx::finding_text {

std::string nodeRef(std::string_view name, std::int64_t line);  // node 'NAME' (line N)

// Lines between nodes and header lines.
std::string lookAlikeSkipped(std::int64_t line, bool blanksBefore);
std::string lookAlikeRead(std::int64_t line, const std::string& ref);
// line ends in CR CR LF: the first among a node's fields.
std::string doubledLineEnd(std::int64_t line);
// A blank, then more text, among a name's five characters.
std::string nameRunsIntoRemark(const std::string& ref);
std::string sameName(const std::string& ref, std::int64_t firstLine);
std::string droppedNode(const std::string& ref);
std::string numbersOnHeader(const std::string& ref, std::int64_t numbers);
std::string headerInLine(const std::string& ref, std::int64_t line, const std::string& before);

// The count. Quotes (quoted) are coverage/quoted_text.h's.
// What the node that read a header as its fields holds of it: fields read
// from the header on, the exchanges they set, and the lost node's area code
// when it is one of them.
std::string lostCascade(const std::string& ref, const std::string& lostRef, std::int64_t fields,
                        std::int64_t exchanges, std::optional<std::int16_t> areaCode);
std::string lostHeader(const std::string& lostRef, std::string_view lostName,
                       const std::string& ref, std::int16_t count, std::int64_t exchangeFields);
std::string headerAsFields(const std::string& lostRef, std::string_view lostName,
                           const std::string& ref, FieldRole role);
std::string moreLost(const std::string& lostRef, std::string_view lostName, const std::string& ref);
std::string endsInNode(const std::string& ref, std::int16_t count, std::int64_t exchangeFields);
std::string endsInLostNode(const std::string& ref);
std::string noFields(const std::string& ref);
// first: the first of the numbers, as LeftoverNumbers::first() shows it.
std::string skippedNumbers(const std::string& ref, std::int16_t count, std::int64_t numbers,
                           const std::string& first, std::int64_t firstLine, std::int64_t lastLine);
std::string skippedBeforeNodes(std::int64_t numbers, const std::string& first,
                               std::int64_t firstLine, std::int64_t lastLine);
std::string negativeCount(const std::string& ref, std::int16_t count);
std::string emptyCountSets(const std::string& ref, std::int16_t count, std::int64_t exchanges);

// Fields.
std::string badNumber(const std::string& quoted, const std::string& ref, bool tooLarge, bool tab,
                      std::int64_t line);
std::string emptyField(const std::string& ref, FieldRole role);
std::string noNumber(const std::string& quoted, const std::string& ref, std::int64_t fields);
std::string textAfterNumbers(const std::string& quoted, const std::string& ref, std::int64_t fields,
                             std::int64_t line);
std::string textLine(const std::string& quoted, const std::string& ref, std::int64_t fields,
                     std::int64_t line);
// fixable: plain digits before the text, which --unsafe-fixes cuts off, or
// before the range, which it writes as its exchanges.
std::string textAfterNumber(const std::string& quoted, const std::string& ref, FieldRole role,
                            std::int16_t value, const std::string& ignored, bool range,
                            bool fixable);
std::string noLeadingDigit(const std::string& quoted, const std::string& ref, FieldRole role,
                           std::int16_t value);
std::string tabInField(const std::string& quoted, const std::string& ref, std::int16_t value);
std::string unknownDialType(const std::string& ref, std::int16_t value);
std::string otherAreaCode(const std::string& ref, std::int16_t value, std::int16_t before,
                          std::int64_t beforeLine);
std::string areaCodeOutside(const std::string& ref, std::int16_t value);
std::string outsideExchanges(const std::string& ref, std::int16_t value);
std::string sameExchange(const std::string& ref, std::int16_t value, std::int64_t firstLine);
std::string notPlainDigits(const std::string& quoted, const std::string& ref, std::int16_t value);
std::string rounded(const std::string& quoted, const std::string& ref, std::int16_t value);
std::string ampersandForm(const std::string& quoted, const std::string& ref, bool hexadecimal,
                          std::int16_t value);

// The list's end.
std::string unexpectedEnd(const std::string& ref, std::int64_t line);
std::string listEndMark(std::int64_t bytes, std::int64_t lines);
std::string noCompleteNode();

}  // namespace zdx::finding_text
