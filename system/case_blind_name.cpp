/*
 * Tries the name as given, and lists the current directory only when that fails, folding ASCII
 * letters alone.
 */
#include "system/case_blind_name.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zdx {

namespace {

char toLowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  // Sizes are compared first, as std::equal reads as far into b as a is long.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return toLowerAscii(x) == toLowerAscii(y);
         });
}

bool exists(FileSystem& files, const std::string& path) {
  struct stat st;
  // lstat does not follow a final link, so a dangling one counts as existing.
  return files.lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::string findFileIgnoringCase(FileSystem& files, std::string_view name) {
  std::string exact(name);
  if (exists(files, exact))
    return exact;
  const std::optional<std::vector<std::string>> names = files.directoryNames(".");
  if (!names)
    return exact;
  const std::string* first = nullptr;
  for (const std::string& entry : *names) {
    // The listing's order does not matter: of Data and DATA, DATA is kept, as 'A' sorts before
    // 'a'.
    if (equalIgnoringCase(entry, name) && (first == nullptr || entry < *first))
      first = &entry;
  }
  return first == nullptr ? exact : *first;
}

}  // namespace zdx
