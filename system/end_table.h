// A program's table of ends: one row for each end of a run, found by the end
// it stands for. The rows stand in the order of their enum, which the table
// checks as it is made: built as a constant, a row out of place does not
// compile.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace zdx {

// Row has a member end, of an enum whose values count from 0.
template <typename Row, std::size_t N>
class EndTable {
 public:
  using End = std::remove_cvref_t<decltype(Row::end)>;

  consteval explicit EndTable(const std::array<Row, N>& rows) : rows_(rows) {
    for (std::size_t i = 0; i < N; ++i) {
      if (static_cast<std::size_t>(rows_[i].end) != i)
        throw "the rows of an end table stand in the order of their ends";
    }
  }

  constexpr const Row& operator[](End end) const { return rows_[static_cast<std::size_t>(end)]; }

 private:
  std::array<Row, N> rows_;
};

}  // namespace zdx
