// The numbers of a line between nodes, for the node whose count left them
// out. A line whose first field holds a number is taken for numbers however
// it goes on (words after them, empty fields, any length); any other line is
// a remark, decided at its first field. Its bytes are shown a run at a time,
// as the list input holds them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "list/field_text.h"

namespace zdx {

class LeftoverNumbers {
 public:
  void operator()(std::string_view run);

  // The fields that hold a number, at the end of the line; 0 for a remark.
  std::int64_t finish();

  // The first of them as they stand, for quoting ("977", "'97x'").
  const std::string& first() const { return first_; }

 private:
  void endField();

  FieldText field_;  // bounded however long the field
  bool inField_ = false;
  bool decided_ = false;
  bool numbersLine_ = false;
  std::int64_t numbers_ = 0;
  std::string first_;
};

}  // namespace zdx
