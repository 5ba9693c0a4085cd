// Fixes as edits of the list's bytes, and the list they make: each edit
// replaces a byte range of the original list, so that every byte no fix
// touches stays as it was.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zdx {

// The bytes [start, end) of the original list replaced by replacement; an
// insertion where start == end.
struct ListEdit {
  std::size_t start = 0;
  std::size_t end = 0;
  std::string replacement;

  bool operator==(const ListEdit&) const = default;
};

// The edits in list order: overlapping deletions joined into one, an
// insertion before a deletion that starts where it stands, and any other
// edit that overlaps the one before it left out.
std::vector<ListEdit> orderedEdits(std::vector<ListEdit> edits);

// The list with edits, which orderedEdits returned, made.
std::string applyEdits(std::string_view list, std::span<const ListEdit> edits);

}  // namespace zdx
