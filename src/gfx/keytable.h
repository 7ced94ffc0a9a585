#pragma once
// An open-addressed table from 32-bit keys (hashes already) to indices, for
// lookups only: its order never shows in a result. Sized once for a known
// number of entries and kept at most two thirds full.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

class KeyTable {
 public:
  KeyTable() = default;
  explicit KeyTable(size_t entries) { Reset(entries); }

  // Empties the table for up to `entries` keys, reusing its storage.
  void Reset(size_t entries) {
    bits_ = 4;
    while ((size_t{1} << bits_) < entries + entries / 2) bits_++;
    slots_.assign(size_t{1} << bits_, Slot{0, -1});
  }

  // The index stored under k; when there is none, stores v (not negative)
  // and returns -1.
  int FindOrAdd(uint32_t k, int v) {
    const size_t mask = slots_.size() - 1;
    // The multiply spreads the key to the top bits.
    size_t i = static_cast<size_t>((k * uint64_t{0x9e3779b97f4a7c15}) >> (64 - bits_));
    while (slots_[i].index >= 0) {
      if (slots_[i].key == k) return slots_[i].index;
      i = (i + 1) & mask;
    }
    slots_[i] = {k, v};
    return -1;
  }

 private:
  struct Slot {
    uint32_t key;
    int index;  // -1 free
  };
  int bits_ = 4;
  std::vector<Slot> slots_;
};

}  // namespace gfx
