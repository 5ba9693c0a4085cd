// The findings about one field that holds a number, by the part it plays:
// its form (empty, a tab inside, text after the number, a fraction, another
// base), its value (dial type, count, area code, exchange) and the node's
// fields before it (the area code of the group before, an exchange twice).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "coverage/node_table.h"
#include "coverage/number_reading.h"
#include "list/exchange_list.h"
#include "zdxlint/findings.h"

namespace zdx {

// A field as read: where it stands, its text as the number reading sees it,
// and its bytes as they stand in the list, for quoting.
struct SeenField {
  FieldPlace place;
  std::string_view text;
  std::string_view head;
  std::int64_t length = 0;
  bool whole = false;  // text is the field's bytes, not a shortened form
  // An empty line between the two line ends of a CR CR LF, told once for the
  // list (doubledLineEnd) rather than as an empty field.
  bool inDoubledLineEnd = false;

  std::string quoted() const;
};

// A tab with something on either side joins two fields into one.
bool hasInnerTab(std::string_view text);
std::string_view withoutLeadingTabs(std::string_view text);

// One node's fields, checked as they come.
class FieldChecks {
 public:
  explicit FieldChecks(Findings& findings) : findings_(findings) {}

  // A new node: nothing of the one before counts.
  void startNode() {
    areaCode_.reset();
    seen_.fill(0);
    exchangesSet_ = 0;
  }

  // For the node ref, whose count is count; value is reading's, rounded.
  void check(const SeenField& seen, FieldRole role, const NumberReading& reading,
             std::int16_t value, const std::string& ref, std::int16_t count);

  // The exchanges that the node's fields set so far.
  std::int64_t exchangesSet() const { return exchangesSet_; }

 private:
  // A group's area code and the line it stands on.
  struct AreaCodeSeen {
    std::int16_t value = 0;
    std::int64_t line = 0;
  };

  void checkAreaCode(FieldPlace place, std::int16_t value, const std::string& ref);

  Findings& findings_;
  std::optional<AreaCodeSeen> areaCode_;  // of the group before
  // The line where each exchange was first seen, 0 for none yet.
  std::array<std::int64_t, kLastExchange - kFirstExchange + 1> seen_{};
  std::int64_t exchangesSet_ = 0;
};

}  // namespace zdx
