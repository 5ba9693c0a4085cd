// A table difference written out, in the order of its changes.
//
// Text, for people, lines ending LF, the node's name (its five bytes) first:
//
//   CASFR added: area code 415, dial type 11, +280 +392-399
//   CAOAK removed: area code 415, dial type 10, no exchanges
//   CODEN dial type: 7 -> 10
//   CODEN area code: 303 -> 720
//   CODEN 303: -220-221
//   NYNYC 212: +392-399 +451 -220
//   2 nodes added, 1 removed, 3 changed: +41 exchanges, -17
//
// CSV (RFC 4180, rows ending CR LF, names as coverage/csv_field.h writes
// them), one row per change:
//
//   node,change,area_code,old,new,exchanges
//   CASFR,added,415,,11,+280 +392-399
//   CODEN,dial_type,,7,10,
//   CODEN,area_code,,303,720,
//   NYNYC,exchanges,212,,,+392-399 +451 -220
//
// JSON Lines, one object per change, names as coverage/json_name.h writes
// them, numbers absent from a change null:
//
//   {"node":"NYNYC","change":"exchanges","area_code":212,"old":null,"new":null,
//    "gained":[392,393,394,395,396,397,398,399,451],"lost":[220]}
//
// Exchanges in the text and the CSV are ranges: gained ones with "+", then
// lost ones with "-", a run of neighbours as its first and last.
#pragma once

#include <string>
#include <vector>

#include "zdxdiff/table_difference.h"

namespace zdx {

// "+392-399 +451 -220".
std::string exchangeRanges(const std::vector<int>& gained, const std::vector<int>& lost);

std::string textOfDifference(const TableDifference& difference);
std::string csvOfDifference(const TableDifference& difference);
std::string jsonOfDifference(const TableDifference& difference);

}  // namespace zdx
