// The sentences of zdxlint's findings: each names the node by its name and
// header line and says what zdxmake will do. No final period.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "builder/exchange_list.h"

namespace zdx::finding_text {

// Characters of a field's text shown, with tabs written as "\t".
inline constexpr std::size_t kTextShown = 24;

// The result is meant for the ref and lostRef parameters below, which are set into their sentences
// unchanged.
std::string nodeRef(std::string_view name, std::int64_t line);  // node 'NAME' (line N)

// Lines between nodes and header lines.
std::string lookAlikeSkipped(std::int64_t line, bool blanksBefore);
std::string lookAlikeRead(std::int64_t line, const std::string& ref);
std::string sameName(const std::string& ref, std::int64_t firstLine);
std::string droppedNode(const std::string& ref);

// The count.
std::string lostNode(const std::string& ref, std::int16_t count, std::int64_t exchangeFields,
                     const std::string& lostRef, std::int64_t moreLost, bool listEnds);
std::string lostForFields(const std::string& ref, const std::string& lostRef, std::int64_t moreLost,
                          bool listEnds);
std::string endsInNode(const std::string& ref, std::int16_t count, std::int64_t exchangeFields);
std::string noFields(const std::string& ref);
std::string skippedNumbers(const std::string& ref, std::int16_t count, std::int64_t numbers,
                           std::int64_t firstLine, std::int64_t lastLine);
std::string emptyCountSets(const std::string& ref, std::int16_t count, std::int64_t exchanges);

// Fields.
std::string badNumber(std::string_view text, const std::string& ref, bool tooLarge, bool tab,
                      std::int64_t line);
std::string emptyField(const std::string& ref, FieldRole role);
std::string noNumber(std::string_view text, const std::string& ref);
std::string textAfterNumbers(std::string_view text, const std::string& ref, std::int64_t fields,
                             std::int64_t line);
std::string textLine(std::string_view text, const std::string& ref, std::int64_t fields,
                     std::int64_t line);
std::string tabInField(std::string_view text, const std::string& ref, std::int16_t value);
std::string unknownDialType(const std::string& ref, std::int16_t value);
std::string otherAreaCode(const std::string& ref, std::int16_t value, std::int16_t kept);
std::string outsideExchanges(const std::string& ref, std::int16_t value);
std::string sameExchange(const std::string& ref, std::int16_t value, std::int64_t firstLine);
std::string rounded(std::string_view text, const std::string& ref, std::int16_t value);
std::string ampersandForm(std::string_view text, const std::string& ref, bool hexadecimal,
                          std::int16_t value);

// The list's end.
std::string unexpectedEnd(const std::string& ref, std::int64_t line);
// Both numbers describe what comes after the Ctrl-Z, not the whole list.
std::string listEndMark(std::int64_t bytes, std::int64_t lines);
std::string noCompleteNode();

}  // namespace zdx::finding_text
