// Writes the inputs of bench/run to standard output, the same bytes on every
// run:
//
//   make_inputs remarks BYTES   a list of four small nodes with about BYTES of
//                               remark lines between them
//   make_inputs blanks BYTES    the same with empty lines
//   make_inputs findings        one node of 32767 exchange fields, all 220
//   make_inputs dense           76 nodes, each with a count of 32767 and all
//                               its exchange fields, 15 to a line
//   make_inputs table           76 nodes over 19 area codes, four to each,
//                               each reaching about a quarter of the exchanges
//   make_inputs heavy           76 nodes all of area code 201, each reaching
//                               about half of the exchanges
//   make_inputs queries N       zdxseek's keys: area code 201, N exchanges,
//                               then the two empty lines that end the run
//   make_inputs numbers N       N telephone numbers for zdxseek -, one a line
//                               ending LF, written in the forms people use;
//                               mostly of the table's area codes
//   make_inputs pasted N        the same numbers as pasted: each with Unicode
//                               look-alikes or an extension (UTF-8)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "coverage/node_table.h"
#include "list/list_format.h"

namespace {

using zdx::kDialAreaCodeAndNumber;
using zdx::kDialNumber;
using zdx::kDialOneAreaCodeAndNumber;
using zdx::kFirstExchange;
using zdx::kLastExchange;

constexpr int kNodes = zdx::kMaxNodes;
constexpr int kAreaCodes = 19;
constexpr int kExchanges = kLastExchange - kFirstExchange + 1;
constexpr int kPerGroup = zdx::kExchangesPerGroup;
constexpr int kDialTypes[] = {kDialNumber, kDialAreaCodeAndNumber, kDialOneAreaCodeAndNumber};

std::string out;

void emit(std::string_view text) {
  out.append(text);
  if (out.size() >= (1u << 20)) {
    std::fwrite(out.data(), 1, out.size(), stdout);
    out.clear();
  }
}

void emitNumber(int value) {
  emit(std::to_string(value));
}

void emitHeader(std::string_view prefix, int index, std::string_view remark) {
  char name[8];
  std::snprintf(name, sizeof name, "%.2s%03d", prefix.data(), index);
  emit("*");
  emit(name);
  emit(remark);
  emit("\r\n");
}

int areaCodeOf(int node) {
  return 201 + 37 * (node % kAreaCodes);
}

// Whether the node reaches the exchange: a hash, so that about a quarter of
// the exchanges have each node and a third of the queries have none.
bool reaches(int node, int exchange) {
  const std::uint32_t h = static_cast<std::uint32_t>(exchange) * 2654435761u;
  return ((h >> (8 + 4 * (node / kAreaCodes))) & 3) == 0;
}

// Whether a node of the heavy table reaches the exchange: a hash of both, so
// that about half of the nodes answer each query.
bool reachesHalf(int node, int exchange) {
  std::uint32_t h = static_cast<std::uint32_t>(exchange) * 2654435761u ^
                    static_cast<std::uint32_t>(node) * 2246822519u;
  h ^= h >> 15;
  h *= 2654435761u;
  return (h >> 31) != 0;
}

// Every node of the heavy table is in the area code that the queries ask for.
int heavyAreaCodeOf(int) {
  return areaCodeOf(0);
}

// A node with its exchanges given in groups, the area code before each.
void emitNode(std::string_view prefix, int index, int dialType, int areaCode,
              const std::string& countField, int count, int firstExchange) {
  emitHeader(prefix, index, "  generated node");
  emitNumber(dialType);
  emit(",");
  emit(countField);
  emit("\r\n");
  for (int done = 0; done < count;) {
    emitNumber(areaCode);
    emit("\r\n");
    for (int k = 0; k < kPerGroup && done < count; ++k, ++done) {
      if (k > 0)
        emit(",");
      emitNumber(kFirstExchange + (firstExchange + done) % kExchanges);
    }
    emit("\r\n");
  }
}

// Four small nodes with about bytes of the line between them.
void gaps(long long bytes, std::string_view line) {
  const long long perGap = bytes / 3 / static_cast<long long>(line.size());
  for (int node = 0; node < 4; ++node) {
    emitNode("RM", node, kDialTypes[node % 3], 303 + node, "20", 20, 20 * node);
    if (node < 3) {
      for (long long i = 0; i < perGap; ++i)
        emit(line);
    }
  }
}

// One node whose 32767 exchange fields all name 220: a finding for each
// but the first.
void findings() {
  emit("*FN000\r\n7,32767");
  for (int field = 0; field < 32767; ++field)
    emit(field % kPerGroup == 0 ? "\r\n201\r\n220" : ",220");
  emit("\r\n");
}

void dense() {
  for (int node = 0; node < kNodes; ++node)
    emitNode("DN", node, kDialTypes[node % 3], 201 + 9 * node, "32767", 32767, 0);
}

// Nodes whose exchanges are given 15 to a group, in rising order.
void emitTable(std::string_view prefix, int (*areaCodeOfNode)(int), bool (*nodeReaches)(int, int)) {
  for (int node = 0; node < kNodes; ++node) {
    int count = 0;
    for (int e = kFirstExchange; e < kFirstExchange + kExchanges; ++e) {
      if (nodeReaches(node, e)) {
        ++count;
      }
    }
    emitHeader(prefix, node, "");
    emitNumber(kDialTypes[node % 3]);
    emit(",");
    emitNumber(count);
    emit("\r\n");
    int place = 0;
    for (int e = kFirstExchange; e < kFirstExchange + kExchanges; ++e) {
      if (!nodeReaches(node, e))
        continue;
      if (place % kPerGroup == 0) {
        if (place > 0)
          emit("\r\n");
        emitNumber(areaCodeOfNode(node));
        emit("\r\n");
      } else {
        emit(",");
      }
      emitNumber(e);
      ++place;
    }
    emit("\r\n");
  }
}

void table() {
  emitTable("TB", areaCodeOf, reaches);
}

void heavy() {
  emitTable("HV", heavyAreaCodeOf, reachesHalf);
}

void queries(long long n) {
  emitNumber(areaCodeOf(0));
  emit("\r");
  std::uint32_t state = 12345;
  for (long long i = 0; i < n; ++i) {
    state = state * 1103515245u + 12345u;
    emitNumber(kFirstExchange + static_cast<int>((state >> 8) % kExchanges));
    emit("\r");
  }
  emit("\r\r");
}

void numbers(long long n) {
  std::uint32_t state = 54321;
  const auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  char line[32];
  for (long long i = 0; i < n; ++i) {
    int areaCode = next(8) != 0 ? areaCodeOf(static_cast<int>(next(kAreaCodes)))
                                : kFirstExchange + static_cast<int>(next(kExchanges));
    if (areaCode % 100 == 11)
      ++areaCode;  // no area code is N11: such a number is refused
    const int exchange = kFirstExchange + static_cast<int>(next(kExchanges));
    const int last = static_cast<int>(next(10000));
    switch (next(6)) {
      case 0:
        std::snprintf(line, sizeof line, "%03d-%03d\n", areaCode, exchange);
        break;
      case 1:
        std::snprintf(line, sizeof line, "(%03d) %03d-%04d\n", areaCode, exchange, last);
        break;
      case 2:
        std::snprintf(line, sizeof line, "%03d.%03d.%04d\n", areaCode, exchange, last);
        break;
      case 3:
        std::snprintf(line, sizeof line, "%03d%03d%04d\n", areaCode, exchange, last);
        break;
      case 4:
        std::snprintf(line, sizeof line, "1-%03d-%03d-%04d\n", areaCode, exchange, last);
        break;
      default:
        std::snprintf(line, sizeof line, "+1 %03d %03d %04d\n", areaCode, exchange, last);
        break;
    }
    emit(line);
  }
}

// The numbers of numbers(), each in a form of the general reading.
void pasted(long long n) {
  std::uint32_t state = 12345;
  const auto next = [&state](std::uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  };
  constexpr const char* kForms[] = {
      "%03d\u2011%03d\u2011%04d x%d\n",          // non-breaking hyphens, an extension
      "Tel: (%03d) %03d-%04d ext. %d\n",         // a label and an extension
      "+1\u00A0%03d\u00A0%03d\u00A0%04d #%d\n",  // no-break spaces
      "%03d-%03d-%04d;ext=%d\n",
      "\uFEFF%03d.%03d.%04d,,%d\n",        // a byte-order mark, pauses
      "(%03d)\u2009%03d\u2013%04d x%d\n",  // a thin space, an en dash
  };
  char line[64];
  for (long long i = 0; i < n; ++i) {
    int areaCode = next(8) != 0 ? areaCodeOf(static_cast<int>(next(kAreaCodes)))
                                : kFirstExchange + static_cast<int>(next(kExchanges));
    if (areaCode % 100 == 11)
      ++areaCode;
    const int exchange = kFirstExchange + static_cast<int>(next(kExchanges));
    const int last = static_cast<int>(next(10000));
    const int extension = 1 + static_cast<int>(next(9999));
    std::snprintf(line, sizeof line, kForms[next(6)], areaCode, exchange, last, extension);
    emit(line);
  }
}

int usage() {
  std::fputs(
      "usage: make_inputs remarks BYTES | blanks BYTES | findings | dense | table | heavy | "
      "queries N | numbers N | pasted N\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return usage();
  const std::string_view kind = argv[1];
  const long long size = argc > 2 ? std::atoll(argv[2]) : 0;
  if (kind == "remarks" && argc == 3) {
    gaps(size, "Remarks between the nodes: opening hours, history and the like.\r\n");
  } else if (kind == "blanks" && argc == 3) {
    gaps(size, "\r\n");
  } else if (kind == "findings" && argc == 2) {
    findings();
  } else if (kind == "dense" && argc == 2) {
    dense();
  } else if (kind == "table" && argc == 2) {
    table();
  } else if (kind == "heavy" && argc == 2) {
    heavy();
  } else if (kind == "queries" && argc == 3) {
    queries(size);
  } else if (kind == "numbers" && argc == 3) {
    numbers(size);
  } else if (kind == "pasted" && argc == 3) {
    pasted(size);
  } else {
    return usage();
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
