#include "game/PlayAid.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "game/PackedPosition.h"
#include "game/SearchTable.h"
#include "game/Solver.h"

namespace vantrel2 {

using namespace search;

namespace {

constexpr std::uint16_t kNever = std::numeric_limits<std::uint16_t>::max();  // no clear
constexpr int kLimitBits = 12;
constexpr std::int16_t kLargestLimit = (1 << kLimitBits) - 1;
constexpr std::size_t kCancelEvery = 128;

// Values of the searches position by position: the fewest moves to the clear, kNoClear when
// none exists, kUnknownValue when a search reached its bound or was stopped.
constexpr int kNoClear = std::numeric_limits<int>::max();
constexpr int kUnknownValue = -1;
// Answers kept at most, so that a long play holds no more than a few megabytes of them.
constexpr std::size_t kKeptAnswers = 4096;
// The memory of the solver's searches: its table of the positions kept.
constexpr std::size_t kSolverBytes = PositionTable::kMostBytesPerPosition;
constexpr std::size_t kSolverBesides = PositionTable::kMostBytesBesides;
// The positions a solver's search may keep within this memory.
std::size_t SolverRoom(std::size_t bytes) {
    return bytes > kSolverBesides ? (bytes - kSolverBesides) / kSolverBytes : 0;
}

// The limits in the key's last word, twelve bits each: unlike the solver's, they are kept as
// they stand whenever a coin could still lower them, since スタート brings every coin back and
// a limit then plays differently after enough crossings.
std::uint64_t LimitsWord(const PackedPosition& pos) {
    std::uint64_t word = 0;
    for (int c = 0; c < kLimitCount; ++c)
        word |= static_cast<std::uint64_t>(pos.limits[static_cast<std::size_t>(c)] & kLargestLimit)
                << (kLimitBits * c);
    return word;
}

Key AidKeyOf(const PackedPosition& pos) {
    Key key;
    std::copy(pos.words.begin(), pos.words.end(), key.w.begin());
    key.w[kPackedWords] = LimitsWord(pos);
    return key;
}

void SetLimits(PackedPosition& pos, std::uint64_t word) {
    for (int c = 0; c < kLimitCount; ++c)
        pos.limits[static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>((word >> (kLimitBits * c)) & kLargestLimit);
}

bool Cancelled(const AidOptions& options) {
    return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

double SecondsSince(std::chrono::steady_clock::time_point began) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace

struct StageAnalysis::Graph {
    AidOptions options;
    AnalysisStatus status = AnalysisStatus::Complete;
    PackedPosition start;  // the stage's start, with the limits the analysis began with
    std::array<std::string, kLimitCount> originalLimits;
    Position startPosition;
    std::array<bool, kLimitCount> colourAtStart{};  // the start has gems of this colour
    bool coins = false;                             // the start has a -1 coin

    PositionTable table;
    // The positions after スタート, one for each set of limits met: limits word -> index.
    std::unordered_map<std::uint64_t, std::uint32_t> roots;
    BlockArray<std::uint16_t> distance;  // fewest moves to the clear by moves alone
    BlockArray<std::uint16_t> value;     // fewest moves when スタート may be pressed on the way

    Par par;
    std::size_t peakBytes = 0;
    double seconds = 0.0;

    // Position by position, once the whole graph did not fit: the searches below, one at a time.
    bool local = false;
    // The searches run one at a time under localMutex; the answers they keep are also guarded
    // by answersMutex, so that whether a position is answered can be asked while one runs.
    mutable std::mutex localMutex;
    mutable std::mutex answersMutex;
    std::size_t graphPositions = 0;  // positions of the graph searched as one
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return Hash(key); }
    };
    struct Answers {
        Hint hint;
        std::vector<MoveVerdict> moves;
    };
    mutable std::unordered_map<Key, Answers, KeyHash> answers;
    // The start with each set of limits met: its fewest moves (kNoClear, or kUnknownValue).
    // Written under answersMutex too.
    mutable std::unordered_map<std::uint64_t, int> startValues;
    // Positions that moves alone cannot clear: their fewest moves with スタート.
    mutable std::unordered_map<Key, int, KeyHash> restartValues;
    // Positions on a shortest way the solver found from an earlier position: their hints.
    mutable std::unordered_map<Key, Hint, KeyHash> wayHints;
    mutable std::atomic<std::size_t> localPeak{0};
    mutable bool stopped = false;  // the searches under way were stopped: keep nothing of them

    // The positions a solver's search may keep with `held` bytes already held.
    // `whole`: a search whose answer serves the whole play (the start with a set of limits), or
    // the one that gives a position its hint, may take all the memory the answers kept leave;
    // any other is bounded by searchPositions too.
    std::size_t Room(std::size_t held, bool whole = false) const {
        held += KeptBytes();
        const std::size_t bytes = options.memoryBytes > held ? options.memoryBytes - held : 0;
        return whole ? SolverRoom(bytes) : std::min(SolverRoom(bytes), options.searchPositions);
    }
    // What the answers kept take, about.
    std::size_t KeptBytes() const {
        return answers.size() * (sizeof(Key) + sizeof(Answers) + 40 * sizeof(MoveVerdict)) +
               (restartValues.size() + startValues.size()) * (sizeof(Key) + 32) +
               wayHints.size() * (sizeof(Key) + sizeof(Hint) + 32);
    }
    void Held(std::size_t bytes) const {
        bytes += KeptBytes();
        if (bytes > localPeak) localPeak = bytes;  // only under localMutex
    }
    SolveResult SolveFrom(const PackedPosition& pos, std::size_t room, std::size_t held) const;
    int MovesAlone(const PackedPosition& pos, std::size_t held, bool shared = false) const;
    int StartValue(std::uint64_t limits, std::size_t held) const;
    int RestartValue(const PackedPosition& pos, std::uint64_t skip, std::size_t held) const;
    MoveVerdict VerdictAfter(const PackedPosition& next) const;
    Answers LocalAnswers(const Position& position) const;
    const Answers* Ask(const Position& position, const std::atomic<bool>* stop) const;
    // The answers already made for the position, copied out without waiting for a search under
    // way (a question from the window must never wait for one).
    std::optional<Answers> Kept(const Position& position) const {
        PackedPosition pos = Pack(position);
        Canonicalize(pos);
        const std::lock_guard<std::mutex> kept(answersMutex);
        const auto found = answers.find(AidKeyOf(pos));
        if (found == answers.end()) return std::nullopt;
        return found->second;
    }
    mutable const std::atomic<bool>* stopFlag = nullptr;  // what stops the searches under way

    // Limits that play the same are made equal: a colour that the start lacks never reads its
    // limit, and on a stage without coins the limits never change, so any limit past a row
    // plays like a row.
    void Canonicalize(PackedPosition& pos) const {
        for (int c = 0; c < kLimitCount; ++c) {
            std::int16_t& limit = pos.limits[static_cast<std::size_t>(c)];
            if (!colourAtStart[static_cast<std::size_t>(c)])
                limit = 0;
            else if (!coins)
                limit = std::min<std::int16_t>(limit, kColumns - 1);
        }
    }

    static PackedPosition At(const PositionTable& table, std::size_t i) {
        PackedPosition pos;
        const Key& key = table.key(i);
        std::copy(key.w.begin(), key.w.begin() + kPackedWords, pos.words.begin());
        SetLimits(pos, key.w[kPackedWords]);
        pos.count = table.counts(i);
        return pos;
    }
    PackedPosition At(std::size_t i) const { return At(table, i); }

    PackedPosition StartWith(std::uint64_t limits) const {
        PackedPosition pos = start;
        SetLimits(pos, limits);
        return pos;
    }

    // A position that cannot be cleared by moves on a board without coins keeps its limits
    // whatever is played: スタート is its only way on. Such positions are not kept; they are
    // answered from the start with their limits.
    static bool OnlyRestartHelps(const PackedPosition& pos) {
        return pos.of(TileKind::MinusOne) == 0 && Dead(pos);
    }

    void Build(const Position& startPos);
    bool Settle(BlockArray<std::uint32_t>& firstEdge, BlockArray<std::uint32_t>& edges,
                const BlockArray<std::uint8_t>& clears);
    // Memory about to be held: past the bound the search stops before taking it.
    void Note(std::size_t bytes) {
        if (bytes > options.memoryBytes)
            status = AnalysisStatus::BoundReached;
        else
            peakBytes = std::max(peakBytes, bytes);
    }

    struct Value {
        bool known = false;
        std::uint16_t distance = kNever;
        std::uint16_t value = kNever;
    };
    // What the search found for a position (its limits as they stand).
    Value ValueOf(PackedPosition pos) const {
        Canonicalize(pos);
        // Limits beyond the key's bits are never reached from the start searched.
        for (std::int16_t limit : pos.limits)
            if (limit > kLargestLimit) return {};
        const Key key = AidKeyOf(pos);
        const std::uint32_t i = table.Find(key, Hash(key));
        if (i != PositionTable::kNone) return {true, distance[i], value[i]};
        if (!OnlyRestartHelps(pos)) return {};
        const auto root = roots.find(key.w[kPackedWords]);
        if (root == roots.end()) return {};
        return {true, kNever, value[root->second]};
    }
};

void StageAnalysis::Graph::Build(const Position& startPos) {
    start = Pack(startPos);
    for (int c = 0; c < kLimitCount; ++c) colourAtStart[c] = start.gems(c) > 0;
    coins = start.of(TileKind::MinusOne) > 0;
    Canonicalize(start);
    for (int c = 0; c < kLimitCount; ++c)
        if (start.limits[c] > kLargestLimit) {
            status = AnalysisStatus::TooLarge;
            return;
        }

    // Breadth first over every position reachable by moves and by スタート. Each kept position
    // lists the positions its moves lead to; a move that clears leads nowhere.
    BlockArray<std::uint32_t> firstEdge;
    BlockArray<std::uint32_t> edges;
    BlockArray<std::uint8_t> clears;
    const SolveOptions tableOptions{std::numeric_limits<std::size_t>::max(), options.cancel};
    // The memory is looked at before each position is played. Its moves (four a piece at most)
    // add less than a block to each array, so one more block of every array and a grown index
    // are all that the position may take on top.
    constexpr std::size_t kBlock = std::size_t{1} << 14;
    static_assert(4 * kCellCount < kBlock);
    constexpr std::size_t kSlack = kBlock * (sizeof(Key) + sizeof(Counts) + 4 + 2 + 4 + 4 + 1);
    auto bytes = [&] {
        return table.bytes() + table.bytesToGrow(kBlock) + firstEdge.bytes() + edges.bytes() +
               clears.bytes() + kSlack;
    };
    auto rootFor = [&](std::uint64_t limits) {
        if (roots.count(limits) != 0) return true;
        const PackedPosition root = StartWith(limits);
        const Key key = AidKeyOf(root);
        const auto inserted = table.Insert(root, key, Hash(key), kNoParent, 0, tableOptions);
        if (inserted.cancelled) return false;
        roots.emplace(limits, inserted.index);
        return true;
    };
    if (!rootFor(LimitsWord(start))) {
        status = AnalysisStatus::Cancelled;
        return;
    }
    for (std::size_t head = 0; head < table.size(); ++head) {
        if (head % kCancelEvery == 0 && Cancelled(options)) {
            status = AnalysisStatus::Cancelled;
            return;
        }
        if (table.size() > options.wholePositions) status = AnalysisStatus::BoundReached;
        Note(bytes() + roots.size() * 32);
        if (status != AnalysisStatus::Complete) return;
        const PackedPosition pos = At(head);
        firstEdge.push_back(static_cast<std::uint32_t>(edges.size()));
        std::uint8_t clearing = 0;
        if (!OnlyRestartHelps(pos)) {
            bool stopped = false;
            ForEachMove(pos, [&](std::uint16_t, PackedPosition& next, bool cleared) {
                if (cleared) {
                    clearing = 1;
                    return true;
                }
                Canonicalize(next);
                const Key key = AidKeyOf(next);
                if (!rootFor(key.w[kPackedWords])) {
                    stopped = true;
                    return false;
                }
                if (OnlyRestartHelps(next)) return true;
                const auto inserted =
                    table.Insert(next, key, Hash(key), kNoParent, 0, tableOptions);
                if (inserted.cancelled) {
                    stopped = true;
                    return false;
                }
                edges.push_back(inserted.index);
                return true;
            });
            if (stopped) {
                status = AnalysisStatus::Cancelled;
                return;
            }
        }
        clears.push_back(clearing);
    }
    firstEdge.push_back(static_cast<std::uint32_t>(edges.size()));
    Note(bytes() + roots.size() * 32);
    if (status != AnalysisStatus::Complete) return;
    if (!Settle(firstEdge, edges, clears)) return;
}

// The moves to the clear, counted backwards from the positions with a clearing move over the
// moves turned round: first by moves alone, then with スタート, which costs no move and leads
// from every position to the start with that position's limits.
bool StageAnalysis::Graph::Settle(BlockArray<std::uint32_t>& firstEdge,
                                  BlockArray<std::uint32_t>& edges,
                                  const BlockArray<std::uint8_t>& clears) {
    const std::size_t n = table.size();
    const std::size_t m = edges.size();
    constexpr std::size_t kWord = sizeof(std::uint32_t);
    // The moves turned round, beside the moves as they were found while they are turned.
    Note(table.bytes() + firstEdge.bytes() + edges.bytes() + clears.bytes() +
         (n + 1 + m + n) * kWord);
    if (status != AnalysisStatus::Complete) return false;
    std::vector<std::uint32_t> into(n + 1, 0);
    std::vector<std::uint32_t> from(m);
    for (std::size_t e = 0; e < m; ++e) ++into[edges[e] + 1];
    for (std::size_t v = 0; v < n; ++v) into[v + 1] += into[v];
    {
        std::vector<std::uint32_t> fill(into.begin(), into.end() - 1);
        for (std::size_t v = 0; v < n; ++v)
            for (std::uint32_t e = firstEdge[v]; e < firstEdge[v + 1]; ++e)
                from[fill[edges[e]]++] = static_cast<std::uint32_t>(v);
    }
    firstEdge = {};
    edges = {};
    // Then the two counts, the queue, the positions by limits and by value (each position in
    // one list at a time, a few twice).
    Note(table.bytes() + clears.bytes() + (n + 1 + m) * kWord + 2 * n * sizeof(std::uint16_t) +
         4 * n * kWord);
    if (status != AnalysisStatus::Complete) return false;
    auto cancelled = [&](std::size_t i) {
        if (i % (kCancelEvery * 64) == 0 && Cancelled(options)) {
            status = AnalysisStatus::Cancelled;
            return true;
        }
        return false;
    };

    // By moves alone: breadth first backwards from the positions one move from the clear.
    std::vector<std::uint32_t> queue;
    queue.reserve(n);
    for (std::size_t v = 0; v < n; ++v) {
        distance.push_back(clears[v] ? 1 : kNever);
        if (clears[v]) queue.push_back(static_cast<std::uint32_t>(v));
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        if (cancelled(q)) return false;
        const std::uint32_t u = queue[q];
        const std::uint16_t next =
            static_cast<std::uint16_t>(std::min<int>(distance[u] + 1, kNever - 1));
        for (std::uint32_t e = into[u]; e < into[u + 1]; ++e)
            if (distance[from[e]] == kNever) {
                distance[from[e]] = next;
                queue.push_back(from[e]);
            }
    }

    // With スタート: a position that moves alone cannot clear takes the fewest of its moves'
    // values plus one and of its start's value. Settled in order of value, smallest first.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> waiting;  // by limits
    for (std::size_t v = 0; v < n; ++v) {
        value.push_back(distance[v]);
        if (distance[v] == kNever)
            waiting[table.key(v).w[kPackedWords]].push_back(static_cast<std::uint32_t>(v));
    }
    std::vector<std::vector<std::uint32_t>> buckets;
    for (std::uint32_t u : queue) {
        if (buckets.size() <= distance[u]) buckets.resize(distance[u] + 1u);
        buckets[distance[u]].push_back(u);
    }
    queue = {};
    std::size_t settled = 0;
    for (std::size_t v = 1; v < buckets.size(); ++v) {
        for (std::size_t i = 0; i < buckets[v].size(); ++i) {
            if (cancelled(settled++)) return false;
            const std::uint32_t u = buckets[v][i];
            if (value[u] != v) continue;
            if (v + 1 < kNever) {
                for (std::uint32_t e = into[u]; e < into[u + 1]; ++e) {
                    const std::uint32_t p = from[e];
                    if (distance[p] == kNever && value[p] > v + 1) {
                        value[p] = static_cast<std::uint16_t>(v + 1);
                        if (buckets.size() <= v + 1) buckets.resize(v + 2);
                        buckets[v + 1].push_back(p);
                    }
                }
            }
            const std::uint64_t limits = table.key(u).w[kPackedWords];
            const auto root = roots.find(limits);
            if (root == roots.end() || root->second != u) continue;
            const auto group = waiting.find(limits);
            if (group == waiting.end()) continue;
            for (std::uint32_t w : group->second)
                if (value[w] > v) {
                    value[w] = static_cast<std::uint16_t>(v);
                    buckets[v].push_back(w);
                }
        }
        std::vector<std::uint32_t>().swap(buckets[v]);
    }
    return true;
}

// The solver from the position, within `room` positions. Each position along the shortest way it
// finds, the first included, lies on a shortest way: its hint is remembered.
SolveResult StageAnalysis::Graph::SolveFrom(const PackedPosition& pos, std::size_t room,
                                            std::size_t held) const {
    const SolveResult solved = Solve(Unpack(pos), {room, stopFlag});
    Held(held + PositionTable::MostBytes(std::min(solved.positionsExplored, room)));
    if (solved.status == SolveStatus::Cancelled) stopped = true;
    if (solved.status != SolveStatus::Solved) return solved;
    if (wayHints.size() >= kKeptAnswers * 4) wayHints.clear();
    const int d = static_cast<int>(solved.moves.size());
    PackedPosition along = pos;
    Canonicalize(along);
    for (int i = 0; i < d; ++i) {
        const SolverMove& m = solved.moves[static_cast<std::size_t>(i)];
        wayHints.emplace(AidKeyOf(along), Hint{Hint::Kind::Move, m.cell, m.direction, d - i});
        PlayPacked(along, m.cell, m.direction);
        Canonicalize(along);
    }
    return solved;
}

// Position by position. Moves alone: the solver's fewest moves from the position.
int StageAnalysis::Graph::MovesAlone(const PackedPosition& pos, std::size_t held,
                                     bool shared) const {
    const std::size_t room = Room(held, shared);
    if (room == 0) return kUnknownValue;
    const SolveResult solved = SolveFrom(pos, room, held);
    switch (solved.status) {
        case SolveStatus::Solved:
            return static_cast<int>(solved.moves.size());
        case SolveStatus::Unsolvable:
            return kNoClear;
        case SolveStatus::BoundReached:
            break;
        case SolveStatus::Cancelled:
            stopped = true;
            break;
    }
    return kUnknownValue;
}

// The start with these limits: by moves alone while they can clear it, otherwise by the
// positions they reach and スタート from there. Kept for the stage's whole play.
int StageAnalysis::Graph::StartValue(std::uint64_t limits, std::size_t held) const {
    const auto known = startValues.find(limits);
    if (known != startValues.end()) return known->second;
    const PackedPosition restarted = StartWith(limits);
    int value = kNoClear;
    // A start that cannot be cleared on its face stays so with any lower limits: a colour
    // stuck at 0 stays stuck, and the start's counts do not change.
    if (!Dead(restarted)) {
        value = MovesAlone(restarted, held, true);
        if (value == kNoClear) value = RestartValue(restarted, limits, held);
    }
    if (!stopped) {
        const std::lock_guard<std::mutex> kept(answersMutex);
        startValues.emplace(limits, value);
    }
    return value;
}

// A position that moves alone cannot clear: the fewest moves with スタート, the least over the
// positions its moves reach of the moves there and the start's value with the limits there.
// Breadth first, so each set of limits is first met the fewest moves away, and no deeper than
// the best found (the start's value is at least one move). `skip`: limits whose start is the
// one being valued.
int StageAnalysis::Graph::RestartValue(const PackedPosition& first, std::uint64_t skip,
                                       std::size_t held) const {
    const Key firstKey = AidKeyOf(first);
    const auto known = restartValues.find(firstKey);
    if (known != restartValues.end()) return known->second;
    const SolveOptions tableOptions{std::numeric_limits<std::size_t>::max(), stopFlag};
    PositionTable reached;
    if (held + reached.bytes() > options.memoryBytes) return kUnknownValue;
    if (reached.Insert(first, firstKey, Hash(firstKey), kNoParent, 0, tableOptions).cancelled) {
        stopped = true;
        return kUnknownValue;
    }
    std::unordered_set<std::uint64_t> met{skip};
    int best = kNoClear;
    auto finish = [&](int value) {
        if (!stopped) restartValues.emplace(firstKey, value);
        return value;
    };
    int depth = 0;
    std::size_t layerEnd = 1;
    for (std::size_t head = 0; head < reached.size(); ++head) {
        if (head == layerEnd) {
            ++depth;
            layerEnd = reached.size();
        }
        if (best != kNoClear && depth + 1 >= best) break;
        if (head % kCancelEvery == 0 && stopFlag != nullptr &&
            stopFlag->load(std::memory_order_relaxed)) {
            stopped = true;
            return kUnknownValue;
        }
        const PackedPosition pos = At(reached, head);
        const std::uint64_t limits = AidKeyOf(pos).w[kPackedWords];
        // Every position on from here has these limits or lower ones: none of them can be
        // cleared from the start either.
        if (Dead(StartWith(limits))) continue;
        if (met.insert(limits).second) {
            const int restart = StartValue(limits, held + reached.bytes());
            if (restart == kUnknownValue) return stopped ? kUnknownValue : finish(kUnknownValue);
            if (restart != kNoClear) best = std::min(best, depth + restart);
        }
        if (pos.of(TileKind::MinusOne) == 0) continue;  // its limits stay as they are
        bool failed = false;
        ForEachMove(pos, [&](std::uint16_t, PackedPosition& next, bool cleared) {
            if (cleared) {  // moves alone clear it after all: not a position for this count
                failed = true;
                return false;
            }
            Canonicalize(next);
            const Key key = AidKeyOf(next);
            failed = reached.Insert(next, key, Hash(key), kNoParent, 0, tableOptions).cancelled;
            return !failed;
        });
        if (failed) {
            if (stopFlag != nullptr && stopFlag->load()) stopped = true;
            return stopped ? kUnknownValue : finish(kUnknownValue);
        }
        const std::size_t bytes = held + reached.bytes() + reached.bytesToGrow(4 * kCellCount);
        Held(bytes);
        if (bytes > options.memoryBytes || reached.size() > options.searchPositions)
            return finish(kUnknownValue);
    }
    return finish(best);
}

// A move's verdict where it leaves a position that moves alone may still clear. スタート from
// there plays the start with that position's limits: when that start is known to clear, so can
// the position, and nothing more is searched (the count is left uncounted, 0). Otherwise the
// position itself is solved, and valued with スタート where moves alone clear nothing. A start
// not searched yet (a coin crossing has just lowered the limits) is searched only where the
// position's own search reaches its bound: with lowered limits the start is often the longer
// search of the two.
MoveVerdict StageAnalysis::Graph::VerdictAfter(const PackedPosition& next) const {
    MoveVerdict verdict;
    const std::uint64_t limits = LimitsWord(next);
    bool startKnown = false;
    {
        const std::lock_guard<std::mutex> kept(answersMutex);
        startKnown = startValues.count(limits) != 0;
    }
    auto clearsFromStart = [&] {
        const int restart = StartValue(limits, 0);
        return restart != kUnknownValue && restart != kNoClear;
    };
    if (startKnown && clearsFromStart()) {
        verdict.kind = MoveVerdict::Kind::Clearable;
        return verdict;
    }
    int value = MovesAlone(next, 0);
    if (stopped) return verdict;
    if (value == kUnknownValue) {
        if (!startKnown && clearsFromStart()) verdict.kind = MoveVerdict::Kind::Clearable;
        return verdict;
    }
    if (value == kNoClear) value = RestartValue(next, ~std::uint64_t{0}, 0);
    if (stopped || value == kUnknownValue) return verdict;
    if (value == kNoClear) {
        verdict.kind = MoveVerdict::Kind::Ruins;
    } else {
        verdict.kind = MoveVerdict::Kind::Clearable;
        verdict.moves = value + 1;
    }
    return verdict;
}

// The hint and every move's verdict for one position, from searches of its own. The hint is the
// solver's from the position, which stops at the nearest clear; where moves alone clear nothing,
// the value with スタート of the position and of each move. A move on the shortest way is
// counted; any other is judged as VerdictAfter does.
StageAnalysis::Graph::Answers StageAnalysis::Graph::LocalAnswers(const Position& position) const {
    Answers out;
    PackedPosition pos = Pack(position);
    Canonicalize(pos);
    struct Next {
        PackedPosition pos;
        bool cleared = false;
    };
    std::vector<Next> nexts;
    ForEachMove(pos, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
        MoveVerdict& verdict = out.moves.emplace_back();
        verdict.cell = code / 4;
        verdict.direction = code % 4;
        Canonicalize(next);
        nexts.push_back({next, cleared});
        return true;
    });
    bool limitsKept = true;
    for (std::int16_t limit : pos.limits) limitsKept = limitsKept && limit <= kLargestLimit;
    if (!limitsKept || Room(0) == 0) return out;

    // By moves alone first: while they can clear the position, the hint is the solver's. A
    // position on a shortest way found before has its hint already.
    const Key key = AidKeyOf(pos);
    std::optional<Hint> onWay;
    if (const auto found = wayHints.find(key); found != wayHints.end()) onWay = found->second;
    if (!onWay) {
        // The hint's own search may take the whole memory bound: there is one per position.
        const SolveResult solved = SolveFrom(pos, Room(0, true), 0);
        if (stopped) return out;
        if (solved.status == SolveStatus::Solved) {
            const int d = static_cast<int>(solved.moves.size());
            onWay = Hint{Hint::Kind::Move, solved.moves.front().cell,
                         solved.moves.front().direction, d};
            if (pos.words == start.words) {
                const std::lock_guard<std::mutex> kept(answersMutex);
                startValues.emplace(LimitsWord(pos), d);
            }
        } else if (solved.status == SolveStatus::BoundReached) {
            // No hint, but the moves that keep the start within reach are still known.
            for (std::size_t i = 0; i < nexts.size(); ++i) {
                if (nexts[i].cleared) {
                    out.moves[i].kind = MoveVerdict::Kind::Clearable;
                    out.moves[i].moves = 1;
                    continue;
                }
                const int restart = StartValue(LimitsWord(nexts[i].pos), 0);
                if (stopped) return out;
                if (restart != kUnknownValue && restart != kNoClear)
                    out.moves[i].kind = MoveVerdict::Kind::Clearable;
            }
            return out;
        }
    }
    if (onWay) {
        out.hint = *onWay;
        for (std::size_t i = 0; i < nexts.size(); ++i) {
            MoveVerdict& verdict = out.moves[i];
            if (nexts[i].cleared) {
                verdict.kind = MoveVerdict::Kind::Clearable;
                verdict.moves = 1;
            } else if (verdict.cell == onWay->cell && verdict.direction == onWay->direction) {
                verdict.kind = MoveVerdict::Kind::Clearable;
                verdict.moves = onWay->moves;
            } else {
                const MoveVerdict judged = VerdictAfter(nexts[i].pos);
                if (stopped) return out;
                verdict.kind = judged.kind;
                verdict.moves = judged.moves;
            }
        }
        return out;
    }

    // Moves alone clear nothing from here, nor after any move from here: スタート now, or moves
    // to a position from which it comes sooner.
    std::vector<int> after(nexts.size(), kUnknownValue);  // the value after each move
    for (std::size_t i = 0; i < nexts.size(); ++i) {
        after[i] = RestartValue(nexts[i].pos, ~std::uint64_t{0}, 0);
        if (stopped) return out;
        MoveVerdict& verdict = out.moves[i];
        if (after[i] == kNoClear) {
            verdict.kind = MoveVerdict::Kind::Ruins;
        } else if (after[i] != kUnknownValue) {
            verdict.kind = MoveVerdict::Kind::Clearable;
            verdict.moves = after[i] + 1;
        }
    }
    const int restart = StartValue(LimitsWord(pos), 0);
    if (restart == kUnknownValue) return out;
    int value = restart;
    for (int v : after) {
        if (v == kUnknownValue) return out;
        if (v != kNoClear) value = std::min(value, v + 1);
    }
    if (value == kNoClear) {
        out.hint.kind = Hint::Kind::ReloadStage;
        return out;
    }
    out.hint.moves = value;
    if (restart == value) {
        out.hint.kind = Hint::Kind::RestartFromStart;
        return out;
    }
    for (std::size_t i = 0; i < nexts.size(); ++i) {
        if (after[i] != kNoClear && after[i] + 1 == value) {
            out.hint.kind = Hint::Kind::Move;
            out.hint.cell = out.moves[i].cell;
            out.hint.direction = out.moves[i].direction;
            break;
        }
    }
    return out;
}

StageAnalysis::StageAnalysis(const Position& start,
                             const std::array<std::string, kLimitCount>& originalLimits,
                             const AidOptions& options)
    : graph_(std::make_unique<Graph>()) {
    const auto began = std::chrono::steady_clock::now();
    Graph& g = *graph_;
    g.options = options;
    g.originalLimits = originalLimits;
    g.startPosition = start;
    if (Cancelled(options))
        g.status = AnalysisStatus::Cancelled;
    else
        g.Build(start);

    // The par: the solver's answer from the start with the original limits, which the search
    // has already when it began with them.
    Position original = start;
    original.limits = originalLimits;
    if (g.status == AnalysisStatus::Complete) {
        PackedPosition packed = Pack(original);
        g.Canonicalize(packed);
        if (LimitsWord(packed) == LimitsWord(g.start)) {
            const std::uint16_t d = g.distance[g.roots.at(LimitsWord(g.start))];
            g.par = d == kNever ? Par{Par::Kind::NoClear, 0} : Par{Par::Kind::Moves, d};
        }
    }
    if (g.status == AnalysisStatus::BoundReached) {
        // Too many positions for one graph: the stage is answered position by position, and
        // the graph's memory is given back first.
        g.graphPositions = g.table.size();
        g.table = PositionTable{};
        g.roots = {};
        g.distance = {};
        g.value = {};
        g.local = true;
    }
    if (g.par.kind == Par::Kind::Unknown && g.status != AnalysisStatus::Cancelled) {
        const SolveResult solved =
            Solve(original, {SolverRoom(options.memoryBytes), options.cancel});
        if (solved.status == SolveStatus::Solved)
            g.par = {Par::Kind::Moves, static_cast<int>(solved.moves.size())};
        else if (solved.status == SolveStatus::Unsolvable)
            g.par = {Par::Kind::NoClear, 0};
        else if (solved.status == SolveStatus::Cancelled)
            g.status = AnalysisStatus::Cancelled;
    }
    if (g.local && g.status == AnalysisStatus::BoundReached) {
        // The start's answers, the first the player asks for.
        const std::lock_guard<std::mutex> lock(g.localMutex);
        g.stopFlag = options.cancel;
        g.stopped = false;
        Graph::Answers first = g.LocalAnswers(start);
        if (g.stopped)
            g.status = AnalysisStatus::Cancelled;
        else {
            const std::lock_guard<std::mutex> kept(g.answersMutex);
            g.answers.emplace(AidKeyOf(g.start), std::move(first));
        }
        g.stopFlag = nullptr;
    }
    if (!g.local) g.graphPositions = g.table.size();
    g.seconds = SecondsSince(began);
}

// The answers for a position of a stage answered position by position: those kept, or a
// search made now. Nothing when its limits are beyond the key's bits.
const StageAnalysis::Graph::Answers* StageAnalysis::Graph::Ask(
    const Position& position, const std::atomic<bool>* stop) const {
    PackedPosition pos = Pack(position);
    Canonicalize(pos);
    for (std::int16_t limit : pos.limits)
        if (limit > kLargestLimit) return nullptr;
    const Key key = AidKeyOf(pos);
    {
        const std::lock_guard<std::mutex> kept(answersMutex);
        const auto found = answers.find(key);
        if (found != answers.end()) return &found->second;
    }
    stopFlag = stop;
    stopped = false;
    Answers made = LocalAnswers(position);
    stopFlag = nullptr;
    if (stopped) return nullptr;
    if (restartValues.size() >= kKeptAnswers * 16) restartValues.clear();
    const std::lock_guard<std::mutex> kept(answersMutex);
    if (answers.size() >= kKeptAnswers) answers.clear();
    return &answers.emplace(key, std::move(made)).first->second;
}

StageAnalysis::~StageAnalysis() = default;

AnalysisStatus StageAnalysis::status() const { return graph_->status; }

Hint StageAnalysis::HintFor(const Position& position) const {
    const Graph& g = *graph_;
    Hint hint;
    if (g.local && g.status == AnalysisStatus::BoundReached) {
        if (auto kept = g.Kept(position)) return kept->hint;
        const std::lock_guard<std::mutex> lock(g.localMutex);
        const Graph::Answers* answers = g.Ask(position, nullptr);
        return answers ? answers->hint : hint;
    }
    if (g.status != AnalysisStatus::Complete) return hint;
    const PackedPosition pos = Pack(position);
    const Graph::Value here = g.ValueOf(pos);
    if (!here.known) return hint;
    if (here.value == kNever) {
        hint.kind = Hint::Kind::ReloadStage;
        return hint;
    }
    if (here.distance == kNever) {
        PackedPosition restarted = g.start;
        restarted.limits = pos.limits;
        const Graph::Value restart = g.ValueOf(restarted);
        if (restart.known && restart.value == here.value) {
            hint.kind = Hint::Kind::RestartFromStart;
            hint.moves = here.value;
            return hint;
        }
    }
    // A move to a position one move nearer, by moves alone while that is the way.
    const bool alone = here.distance != kNever;
    ForEachMove(pos, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
        bool nearer = false;
        if (cleared) {
            nearer = here.value == 1;
        } else {
            const Graph::Value there = g.ValueOf(next);
            nearer = there.known && (alone ? there.distance : there.value) + 1 == here.value;
        }
        if (!nearer) return true;
        hint.kind = Hint::Kind::Move;
        hint.cell = code / 4;
        hint.direction = code % 4;
        hint.moves = here.value;
        return false;
    });
    return hint;
}

std::vector<MoveVerdict> StageAnalysis::MovesFrom(const Position& position) const {
    const Graph& g = *graph_;
    std::vector<MoveVerdict> verdicts;
    if (g.local && g.status == AnalysisStatus::BoundReached) {
        if (auto kept = g.Kept(position)) return std::move(kept->moves);
        const std::lock_guard<std::mutex> lock(g.localMutex);
        if (const Graph::Answers* answers = g.Ask(position, nullptr)) return answers->moves;
    }
    const PackedPosition pos = Pack(position);
    ForEachMove(pos, [&](std::uint16_t code, PackedPosition& next, bool cleared) {
        MoveVerdict& verdict = verdicts.emplace_back();
        verdict.cell = code / 4;
        verdict.direction = code % 4;
        if (g.status != AnalysisStatus::Complete) return true;
        if (cleared) {
            verdict.kind = MoveVerdict::Kind::Clearable;
            verdict.moves = 1;
            return true;
        }
        const Graph::Value there = g.ValueOf(next);
        if (!there.known) return true;
        if (there.value == kNever) {
            verdict.kind = MoveVerdict::Kind::Ruins;
        } else {
            verdict.kind = MoveVerdict::Kind::Clearable;
            verdict.moves = there.value + 1;
        }
        return true;
    });
    return verdicts;
}

Par StageAnalysis::par() const { return graph_->par; }

const Position& StageAnalysis::start() const { return graph_->startPosition; }

bool StageAnalysis::Answered(const Position& position) const {
    const Graph& g = *graph_;
    if (!g.local || g.status != AnalysisStatus::BoundReached) return true;
    PackedPosition pos = Pack(position);
    g.Canonicalize(pos);
    for (std::int16_t limit : pos.limits)
        if (limit > kLargestLimit) return true;  // nothing to search: Unknown at once
    const std::lock_guard<std::mutex> kept(g.answersMutex);
    return g.answers.count(AidKeyOf(pos)) != 0;
}

void StageAnalysis::Prepare(const Position& position, const std::atomic<bool>* stop) const {
    const Graph& g = *graph_;
    if (!g.local || g.status != AnalysisStatus::BoundReached) return;
    const std::lock_guard<std::mutex> lock(g.localMutex);
    g.Ask(position, stop);
}

std::size_t StageAnalysis::positions() const { return graph_->graphPositions; }
std::size_t StageAnalysis::peakBytes() const {
    return std::max(graph_->peakBytes, graph_->localPeak.load());
}
double StageAnalysis::seconds() const { return graph_->seconds; }

AnalysisRunner::~AnalysisRunner() { Cancel(); }

namespace {

bool SamePosition(const Position& a, const Position& b) {
    return a.cells == b.cells && a.limits == b.limits;
}

}  // namespace

std::vector<AheadItem> StageAnalysis::WorkAhead(const Position& pos) const {
    const Graph& g = *graph_;
    std::vector<AheadItem> ahead;
    if (!g.local || g.status != AnalysisStatus::BoundReached || !Answered(pos)) return ahead;
    const Hint hint = HintFor(pos);
    std::vector<std::pair<int, Position>> nexts;  // rank, position
    for (const MoveVerdict& m : MovesFrom(pos)) {
        Position next = pos;
        if (PlayOneMove(next, m.cell, m.direction).cleared) continue;
        const bool hinted =
            hint.kind == Hint::Kind::Move && m.cell == hint.cell && m.direction == hint.direction;
        // Moves that keep the limits first: their answers mostly take the shorter searches.
        const int rank = hinted ? 0 : next.limits == pos.limits ? 1 : 2;
        nexts.emplace_back(rank, std::move(next));
    }
    std::stable_sort(nexts.begin(), nexts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // The limits after a move over a coin from here and from each of those positions: their
    // answers may need the start with them. And how far a crossing lowered the limits, to guess
    // those a crossing further still.
    std::unordered_set<std::uint64_t> met;
    std::vector<std::uint64_t> starts;  // in the order met
    std::vector<std::array<int, kLimitCount>> drops;
    auto lowered = [&](std::uint64_t from, std::uint64_t to) {
        std::array<int, kLimitCount> drop{};
        for (int c = 0; c < kLimitCount; ++c)
            drop[c] = static_cast<int>((from >> (kLimitBits * c)) & kLargestLimit) -
                      static_cast<int>((to >> (kLimitBits * c)) & kLargestLimit);
        if (std::find(drops.begin(), drops.end(), drop) == drops.end()) drops.push_back(drop);
    };
    auto meet = [&](std::uint64_t limits) {
        if (!met.insert(limits).second) return;
        const std::lock_guard<std::mutex> kept(g.answersMutex);
        if (g.startValues.count(limits) == 0) starts.push_back(limits);
    };
    PackedPosition here = Pack(pos);
    g.Canonicalize(here);
    bool limitsKept = true;
    for (std::int16_t limit : here.limits) limitsKept = limitsKept && limit <= kLargestLimit;
    if (g.coins && limitsKept) {
        met.insert(LimitsWord(here));
        for (const auto& [rank, next] : nexts) {
            PackedPosition packed = Pack(next);
            g.Canonicalize(packed);
            const std::uint64_t limits = LimitsWord(packed);
            if (rank == 2) {
                lowered(LimitsWord(here), limits);
                meet(limits);
            }
            ForEachMove(packed, [&](std::uint16_t, PackedPosition& after, bool cleared) {
                if (cleared) return true;
                g.Canonicalize(after);
                const std::uint64_t further = LimitsWord(after);
                if (further == limits) return true;
                lowered(limits, further);
                meet(further);
                return true;
            });
        }
    }
    const std::size_t near = starts.size();
    for (std::size_t i = 0; i < near; ++i)
        for (const auto& drop : drops) {
            std::uint64_t limits = 0;
            bool possible = true;
            for (int c = 0; c < kLimitCount; ++c) {
                const int limit =
                    static_cast<int>((starts[i] >> (kLimitBits * c)) & kLargestLimit) - drop[c];
                possible = possible && limit >= 0;
                limits |= static_cast<std::uint64_t>(std::max(limit, 0)) << (kLimitBits * c);
            }
            if (possible) meet(limits);
        }
    auto startWith = [&](std::uint64_t limits) {
        return AheadItem{Unpack(g.StartWith(limits)), true};
    };

    for (auto& next : nexts) ahead.push_back({std::move(next.second)});
    Position restarted = start();
    restarted.limits = pos.limits;
    if (!SamePosition(restarted, pos)) ahead.push_back({std::move(restarted)});
    for (const std::uint64_t limits : starts) ahead.push_back(startWith(limits));
    return ahead;
}

bool StageAnalysis::Answered(const AheadItem& item) const {
    if (!item.startOnly) return Answered(item.position);
    const Graph& g = *graph_;
    if (!g.local || g.status != AnalysisStatus::BoundReached) return true;
    PackedPosition pos = Pack(item.position);
    g.Canonicalize(pos);
    const std::lock_guard<std::mutex> kept(g.answersMutex);
    return g.startValues.count(LimitsWord(pos)) != 0;
}

void StageAnalysis::Prepare(const AheadItem& item, const std::atomic<bool>* stop) const {
    if (!item.startOnly) return Prepare(item.position, stop);
    const Graph& g = *graph_;
    if (!g.local || g.status != AnalysisStatus::BoundReached) return;
    PackedPosition pos = Pack(item.position);
    g.Canonicalize(pos);
    for (std::int16_t limit : pos.limits)
        if (limit > kLargestLimit) return;
    const std::lock_guard<std::mutex> lock(g.localMutex);
    g.stopFlag = stop;
    g.stopped = false;
    g.StartValue(LimitsWord(pos), 0);
    g.stopFlag = nullptr;
}

bool StageAnalysis::NeedsStart(const Position& position, const Position& start) const {
    const Graph& g = *graph_;
    PackedPosition limitsOf = Pack(start);
    g.Canonicalize(limitsOf);
    const std::uint64_t limits = LimitsWord(limitsOf);
    PackedPosition pos = Pack(position);
    g.Canonicalize(pos);
    if (LimitsWord(pos) == limits) return true;
    bool needed = false;
    ForEachMove(pos, [&](std::uint16_t, PackedPosition& next, bool cleared) {
        if (cleared) return true;
        g.Canonicalize(next);
        needed = LimitsWord(next) == limits;
        return !needed;
    });
    return needed;
}

void AnalysisRunner::StopFollowing() {
    stopFollowing_ = true;
    if (follower_.joinable()) follower_.join();
    stopFollowing_ = false;
    const std::lock_guard<std::mutex> lock(followMutex_);
    following_ = false;
    preparing_.reset();
    nextFollow_.reset();
}

void AnalysisRunner::Follow(const Position& pos) {
    {
        // The position moved to is the one being made ready, or needs the start being made
        // ready: let that search finish rather than begin it again, and go on from there.
        const std::lock_guard<std::mutex> lock(followMutex_);
        if (following_ && preparing_) {
            const std::shared_ptr<const StageAnalysis> analysis = Result();
            if (preparing_->startOnly ? analysis && analysis->NeedsStart(pos, preparing_->position)
                                      : SamePosition(preparing_->position, pos)) {
                nextFollow_ = pos;
                return;
            }
        }
    }
    StopFollowing();
    std::shared_ptr<const StageAnalysis> analysis = Result();
    // Every answer of a graph searched as one is in already.
    if (!analysis || analysis->status() != AnalysisStatus::BoundReached) return;
    {
        const std::lock_guard<std::mutex> lock(followMutex_);
        following_ = true;
    }
    follower_ = std::thread([this, analysis, pos] {
        // Makes one position ready unless the position on screen changed first: then false.
        auto prepare = [&](const AheadItem& at) {
            {
                const std::lock_guard<std::mutex> lock(followMutex_);
                if (nextFollow_) return false;
                preparing_ = at;
            }
            analysis->Prepare(at, &stopFollowing_);
            const std::lock_guard<std::mutex> lock(followMutex_);
            preparing_.reset();
            return !stopFollowing_.load();
        };
        Position here = pos;
        for (;;) {
            if (prepare({here}) && analysis->Answered(here)) {
                // While the player thinks: the positions the next move or スタート leads to,
                // and the starts those after a move over a coin need.
                for (const AheadItem& next : analysis->WorkAhead(here))
                    if (!analysis->Answered(next) && !prepare(next)) break;
            }
            if (stopFollowing_) return;
            const std::lock_guard<std::mutex> lock(followMutex_);
            if (!nextFollow_) {
                following_ = false;
                return;
            }
            here = *nextFollow_;
            nextFollow_.reset();
        }
    });
}

void AnalysisRunner::Start(const Position& start,
                           const std::array<std::string, kLimitCount>& originalLimits,
                           std::size_t memoryBytes) {
    Cancel();
    worker_ = std::thread([this, start, originalLimits, memoryBytes] {
        auto analysis = std::make_shared<const StageAnalysis>(start, originalLimits,
                                                              AidOptions{memoryBytes, &cancel_});
        if (analysis->status() == AnalysisStatus::Cancelled) return;
        const std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(analysis);
    });
}

void AnalysisRunner::Cancel() {
    StopFollowing();
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    cancel_ = false;
    const std::lock_guard<std::mutex> lock(mutex_);
    result_.reset();
}

std::shared_ptr<const StageAnalysis> AnalysisRunner::Result() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return result_;
}

}  // namespace vantrel2
