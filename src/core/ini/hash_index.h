#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorkel::ini::internal {

// Open addressing with linear probing over positions in a vector. A slot holds the hash in its
// high half and position + 1 in its low half (0 is empty), so that probes compare hashes
// without touching the entries. Removed positions stay in the table and are skipped by the
// caller's match test until the next rebuild.
class HashIndex {
  public:
    template <class Match>
    std::int64_t Find(std::uint32_t hash, Match&& match) const {
        if (slots_.empty()) {
            return -1;
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                return -1;
            }
            if (HashOf(slot) == hash && match(PositionOf(slot))) {
                return PositionOf(slot);
            }
        }
    }
    // Returns the matching position, or -1 after inserting `position`.
    template <class Match>
    std::int64_t FindOrInsert(std::uint32_t hash, std::uint32_t position, Match&& match) {
        if ((used_ + 1) * 2 > slots_.size()) {
            Resize(slots_.empty() ? 8 : slots_.size() * 2);
        }
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) {
                slots_[i] = Slot(hash, position);
                ++used_;
                return -1;
            }
            if (HashOf(slot) == hash && match(PositionOf(slot))) {
                return PositionOf(slot);
            }
        }
    }
    // The caller has made sure that the key is not present.
    void Insert(std::uint32_t hash, std::uint32_t position) {
        if ((used_ + 1) * 2 > slots_.size()) {
            Resize(slots_.empty() ? 8 : slots_.size() * 2);
        }
        Place(Slot(hash, position));
        ++used_;
    }
    // Refills the table from positions 0 to count - 1 that keep(position) accepts.
    template <class HashAt, class Keep>
    void Rebuild(std::size_t count, HashAt&& hashAt, Keep&& keep) {
        slots_.assign(CapacityFor(count), 0);
        used_ = 0;
        for (std::size_t p = 0; p < count; ++p) {
            if (keep(p)) {
                Place(Slot(hashAt(p), static_cast<std::uint32_t>(p)));
                ++used_;
            }
        }
    }
    void Clear() {
        slots_.clear();
        used_ = 0;
    }
    // Sizes an empty index for `count` positions.
    void ReserveEmpty(std::size_t count) { slots_.assign(CapacityFor(count), 0); }

  private:
    static std::uint64_t Slot(std::uint32_t hash, std::uint32_t position) {
        return (std::uint64_t{hash} << 32) | (std::uint64_t{position} + 1);
    }
    static std::uint32_t HashOf(std::uint64_t slot) {
        return static_cast<std::uint32_t>(slot >> 32);
    }
    static std::uint32_t PositionOf(std::uint64_t slot) {
        return static_cast<std::uint32_t>(slot) - 1;
    }
    static std::size_t CapacityFor(std::size_t count) {
        std::size_t capacity = 8;
        while (capacity < count * 2 + 2) {
            capacity *= 2;
        }
        return capacity;
    }
    void Place(std::uint64_t slot) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = HashOf(slot) & mask;
        while (slots_[i] != 0) {
            i = (i + 1) & mask;
        }
        slots_[i] = slot;
    }
    void Resize(std::size_t capacity) {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(capacity, 0);
        for (const std::uint64_t slot : old) {
            if (slot != 0) {
                Place(slot);
            }
        }
    }

    std::vector<std::uint64_t> slots_;
    std::size_t used_ = 0;
};

}  // namespace vorkel::ini::internal
