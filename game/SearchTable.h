// The pieces every search over packed positions shares: the position as a key of nine words,
// its hash, a table of the positions found with an index over them, and every move from a
// position played through the slide engine. The solver and the play aid both search with them.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <vector>

#include "game/DeadEnds.h"
#include "game/PackedPosition.h"
#include "game/SlideEngine.h"
#include "game/Solver.h"

namespace vantrel2::search {

inline bool Dead(const PackedPosition& pos) {
    return FindDeadEnds(pos.count, pos.limits, [](DeadEnd, TileKind) { return true; });
}

// A canonical position in 72 bytes: the packed cells, then one byte for each limit (a canonical
// limit is at most a row plus 121 coins).
inline constexpr int kKeyWords = kPackedWords + 1;
struct Key {
    std::array<std::uint64_t, kKeyWords> w;
    bool operator==(const Key& other) const {
        std::uint64_t differ = 0;  // all words at once, without a call to memcmp
        for (int i = 0; i < kKeyWords; ++i) differ |= w[i] ^ other.w[i];
        return differ == 0;
    }
};

inline Key KeyOf(const PackedPosition& pos) {
    Key key;
    std::copy(pos.words.begin(), pos.words.end(), key.w.begin());
    std::uint64_t limits = 0;
    for (int c = 0; c < kLimitCount; ++c)
        limits |= static_cast<std::uint64_t>(pos.limits[static_cast<std::size_t>(c)] & 0xFF)
                  << (8 * c);
    key.w[kPackedWords] = limits;
    return key;
}

using Counts = decltype(PackedPosition::count);

inline PackedPosition PositionOf(const Key& key, const Counts& count) {
    PackedPosition pos;
    std::copy(key.w.begin(), key.w.begin() + kPackedWords, pos.words.begin());
    for (int c = 0; c < kLimitCount; ++c)
        pos.limits[static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>((key.w[kPackedWords] >> (8 * c)) & 0xFF);
    pos.count = count;
    return pos;
}

inline std::uint32_t Hash(const Key& key) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t word : key.w) {
        h ^= word;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    }
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 32;
    return static_cast<std::uint32_t>(h);
}

// A hint to the processor to fetch memory that will be read soon; no effect on any result.
inline void PrefetchLine(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

inline bool IsCancelled(const SolveOptions& options) {
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// A growing array in blocks that never move: growing it copies nothing, so it takes no longer
// at five million positions than at fifty.
template <class T>
class BlockArray {
  public:
    std::size_t size() const { return size_; }
    std::size_t bytes() const { return blocks_.size() * kBlock * sizeof(T); }
    T& operator[](std::size_t i) { return blocks_[i >> kShift][i & kMask]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> kShift][i & kMask]; }
    void push_back(const T& value) {
        if ((size_ >> kShift) == blocks_.size())
            // Left uninitialised, as every slot is written before it is read (a plain new[], as
            // not every standard library has make_unique_for_overwrite yet).
            blocks_.push_back(std::unique_ptr<T[]>(new T[kBlock]));
        (*this)[size_++] = value;
    }

    static constexpr unsigned kShift = 14;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kShift;  // entries a block

  private:
    static constexpr std::size_t kBlock = kBlockSize;
    static constexpr std::size_t kMask = kBlock - 1;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t size_ = 0;
};

// Every position found, in the order found (which is also the breadth-first queue), with the
// move that first reached it, and an open-addressing index over them.
class PositionTable {
  public:
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::size_t kFirstCapacity = std::size_t{1} << 12;  // slots of the index

    PositionTable() { Allocate(kFirstCapacity); }

    std::size_t size() const { return keys_.size(); }
    // The position again, with its counts of kinds kept beside it rather than counted anew.
    PackedPosition position(std::size_t i) const { return PositionOf(keys_[i], counts_[i]); }
    std::uint32_t parent(std::size_t i) const { return parents_[i]; }
    std::uint16_t move(std::size_t i) const { return moves_[i]; }
    const Key& key(std::size_t i) const { return keys_[i]; }
    const Counts& counts(std::size_t i) const { return counts_[i]; }

    // The index of a position already kept under this key, or kNone.
    std::uint32_t Find(const Key& key, std::uint32_t h) const {
        for (std::size_t slot = h & mask_;; slot = (slot + 1) & mask_) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) return kNone;
            if (static_cast<std::uint32_t>(entry >> 32) == h &&
                keys_[static_cast<std::uint32_t>(entry) - 1] == key)
                return static_cast<std::uint32_t>(entry) - 1;
        }
    }

    // The memory the table holds, its index included.
    std::size_t bytes() const {
        return keys_.bytes() + counts_.bytes() + parents_.bytes() + moves_.bytes() +
               capacity_ * sizeof(std::uint64_t);
    }
    // The most memory a table of `positions` may hold at any time, growing included: its
    // arrays, a block of each begun, and an index of at most four slots a position (six while
    // it grows, the old one and the new held together).
    static constexpr std::size_t MostBytes(std::size_t positions) {
        return positions * kMostBytesPerPosition + kMostBytesBesides;
    }
    static constexpr std::size_t kMostBytesPerPosition = sizeof(Key) + sizeof(Counts) +
                                                         sizeof(std::uint32_t) +
                                                         sizeof(std::uint16_t) +
                                                         6 * sizeof(std::uint64_t);
    static constexpr std::size_t kMostBytesBesides =
        BlockArray<Key>::kBlockSize * (kMostBytesPerPosition - 6 * sizeof(std::uint64_t)) +
        6 * kFirstCapacity * sizeof(std::uint64_t);

    // What the index may take on top within the next `more` insertions: when it grows, the
    // old and the new one are held together while the entries move.
    std::size_t bytesToGrow(std::size_t more) const {
        return (keys_.size() + more) * 2 > capacity_ ? capacity_ * 2 * sizeof(std::uint64_t) : 0;
    }

    // Adds the position unless it is known; gives its index and whether it was new. Fails only
    // when a cancel arrived while the index was growing.
    struct Inserted {
        std::uint32_t index;
        bool isNew;
        bool cancelled;
    };
    Inserted Insert(const PackedPosition& pos, std::uint32_t parent, std::uint16_t move,
                    const SolveOptions& options) {
        const Key key = KeyOf(pos);
        return Insert(pos, key, Hash(key), parent, move, options);
    }
    Inserted Insert(const PackedPosition& pos, const Key& key, std::uint32_t h,
                    std::uint32_t parent, std::uint16_t move, const SolveOptions& options) {
        if ((keys_.size() + 1) * 2 > capacity_ && !Grow(options)) return {kNone, false, true};
        std::size_t slot = h & mask_;
        for (;; slot = (slot + 1) & mask_) {
            const std::uint64_t entry = slots_[slot];
            if (entry == 0) break;
            if (static_cast<std::uint32_t>(entry >> 32) == h &&
                keys_[static_cast<std::uint32_t>(entry) - 1] == key)
                return {static_cast<std::uint32_t>(entry) - 1, false, false};
        }
        keys_.push_back(key);
        counts_.push_back(pos.count);
        parents_.push_back(parent);
        moves_.push_back(move);
        slots_[slot] = (static_cast<std::uint64_t>(h) << 32) | keys_.size();
        return {static_cast<std::uint32_t>(keys_.size() - 1), true, false};
    }

    // Asks memory for the slot where a position of this hash is looked for first.
    void Prefetch(std::uint32_t h) const { PrefetchLine(&slots_[h & mask_]); }
    // Then, once that slot has come, for the key it names when the hash there matches: the key
    // to compare with.
    void PrefetchKey(std::uint32_t h) const {
        const std::uint64_t entry = slots_[h & mask_];
        if (entry != 0 && static_cast<std::uint32_t>(entry >> 32) == h)
            PrefetchLine(&keys_[static_cast<std::uint32_t>(entry) - 1]);
    }

  private:
    struct Free {
        void operator()(std::uint64_t* p) const { std::free(p); }
    };

    // Zeroed memory from calloc: a large block comes straight from the system, already zero,
    // so a big index costs nothing until it is written.
    void Allocate(std::size_t capacity) {
        auto* p = static_cast<std::uint64_t*>(std::calloc(capacity, sizeof(std::uint64_t)));
        if (p == nullptr) throw std::bad_alloc();
        slots_.reset(p);
        capacity_ = capacity;
        mask_ = capacity - 1;
    }

    // Each slot keeps the hash beside the index, so growing reads no key. A cancel is looked at
    // as the entries move, since growing a big index takes longer than a cancel may wait; a
    // table whose growing was cancelled is of no more use.
    bool Grow(const SolveOptions& options) {
        std::unique_ptr<std::uint64_t[], Free> old = std::move(slots_);
        const std::size_t oldCapacity = capacity_;
        Allocate(capacity_ * 2);
        for (std::size_t i = 0; i < oldCapacity; ++i) {
            if ((i & 0x3FF) == 0 && IsCancelled(options)) return false;
            const std::uint64_t entry = old[i];
            if (entry == 0) continue;
            std::size_t slot = (entry >> 32) & mask_;
            while (slots_[slot] != 0) slot = (slot + 1) & mask_;
            slots_[slot] = entry;
        }
        return true;
    }

    BlockArray<Key> keys_;
    BlockArray<Counts> counts_;
    BlockArray<std::uint32_t> parents_;
    BlockArray<std::uint16_t> moves_;               // cell * 4 + direction
    std::unique_ptr<std::uint64_t[], Free> slots_;  // hash << 32 | (index + 1); 0 is free
    std::size_t capacity_ = 0;
    std::size_t mask_ = 0;
};

inline constexpr std::uint32_t kNoParent = PositionTable::kNone;

inline std::uint16_t MoveCode(int cell, int direction) {
    return static_cast<std::uint16_t>(cell * 4 + direction);
}

// Plays one move that changes the position through the engine, as PlayOneMove does for the
// game's position; true when it clears the stage.
inline bool PlayPacked(PackedPosition& pos, int cell, int direction) {
    MoveState move;
    ArrowMoving(move, cell);
    engine::StartMove(pos, move, direction);
    bool cleared = false;
    auto onPair = [&] {
        // The clear check runs at the pair removal, before the move stops.
        cleared = pos.Cleared();
        return true;
    };
    // Once a step is blocked, every later tick tries the same step on the same cells and only
    // counts the budget down: the move is over as far as the position goes.
    while (move.timerEnabled)
        if (engine::MoveTick(pos, move, onPair) == Step::Blocked) break;
    return cleared;
}

// Whether four bits of packed cells hold a movable kind (codes past the last kind never occur).
constexpr bool MovableCode(int code) {
    return code < kTileKindCount && IsMovable(static_cast<TileKind>(code));
}

// For each byte of packed cells, which of its two cells hold a piece that can move: bit 0 for
// the low four bits, bit 1 for the high four.
inline constexpr std::array<std::uint8_t, 256> kMovablePairs = [] {
    std::array<std::uint8_t, 256> pairs{};
    for (int b = 0; b < 256; ++b)
        pairs[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(
            (MovableCode(b & 0xF) ? 1 : 0) | (MovableCode(b >> 4) ? 2 : 0));
    return pairs;
}();

// Calls f(cell) for each cell that holds a piece that can move, in cell order, reading the cells
// a byte at a time; the unused cells past the last are empty.
template <class F>
void ForEachPiece(const PackedPosition& pos, F&& f) {
    for (int w = 0; w < kPackedWords; ++w) {
        std::uint64_t word = pos.words[static_cast<std::size_t>(w)];
        unsigned pieces = 0;
        for (int b = 0; word != 0; ++b, word >>= 8)
            pieces |= static_cast<unsigned>(kMovablePairs[word & 0xFF]) << (2 * b);
        for (; pieces != 0; pieces &= pieces - 1) f(w * 16 + std::countr_zero(pieces));
    }
}

// Every move from the position that changes it, by cell and then direction: visit(code, next,
// cleared) sees the position after it and returns false to stop.
template <class Visit>
bool ForEachMove(const PackedPosition& pos, Visit&& visit) {
    bool going = true;
    ForEachPiece(pos, [&](int cell) {
        for (int dir = Up; dir <= Right && going; ++dir) {
            if (engine::MoveChangesNothing(pos, cell, dir)) continue;
            PackedPosition next = pos;
            const bool cleared = PlayPacked(next, cell, dir);
            going = visit(MoveCode(cell, dir), next, cleared);
        }
    });
    return going;
}

}  // namespace vantrel2::search
