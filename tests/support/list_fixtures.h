// Exchange lists written out in tests.
#pragma once

#include <string>

namespace zdx::testing {

// N1000, N1001, ...: five characters each.
inline std::string numberedName(int i) {
  std::string name(1, 'N');
  name += std::to_string(1000 + i);
  return name;
}

// count complete nodes of one exchange each (200 + i), in area code 303.
inline std::string numberedNodes(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) {
    list += '*';
    list += numberedName(i);
    list += "\r\n7 1 303 ";
    list += std::to_string(200 + i);
    list += "\r\n";
  }
  return list;
}

}  // namespace zdx::testing
