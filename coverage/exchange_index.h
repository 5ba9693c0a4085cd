// Which nodes reach each exchange, built once from a node table, so that an
// answer visits only the nodes that give it a line.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "coverage/node_table.h"

namespace zdx {

// A set of positions in a node table, 0 to kMaxNodes - 1.
class NodeSet {
 public:
  void add(int node) {
    words_[static_cast<std::size_t>(node) / 64] |= std::uint64_t{1} << (node % 64);
  }
  bool empty() const { return (words_[0] | words_[1]) == 0; }
  friend NodeSet operator&(const NodeSet& a, const NodeSet& b) {
    NodeSet both;
    both.words_ = {a.words_[0] & b.words_[0], a.words_[1] & b.words_[1]};
    return both;
  }
  friend bool operator==(const NodeSet&, const NodeSet&) = default;

  // Calls visit(node) for every node of the set, in table order.
  template <typename Visit>
  void forEach(Visit visit) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
        visit(static_cast<int>(64 * w) + std::countr_zero(bits));
    }
  }

 private:
  static_assert(kMaxNodes <= 128);
  std::array<std::uint64_t, 2> words_{};
};

class ExchangeIndex {
 public:
  // Records 0 to table.count - 1.
  explicit ExchangeIndex(const NodeTable& table);

  // The nodes, of any area code, whose bitmap has the exchange (kFirstExchange
  // to kLastExchange).
  const NodeSet& reaching(std::int16_t exchange) const {
    return reaching_[static_cast<std::size_t>(exchange - kFirstExchange)];
  }

 private:
  std::array<NodeSet, kLastExchange - kFirstExchange + 1> reaching_;
};

}  // namespace zdx
