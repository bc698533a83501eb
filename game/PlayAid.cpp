#include "game/PlayAid.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <unordered_map>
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

    PackedPosition At(std::size_t i) const {
        PackedPosition pos;
        const Key& key = table.key(i);
        std::copy(key.w.begin(), key.w.begin() + kPackedWords, pos.words.begin());
        SetLimits(pos, key.w[kPackedWords]);
        pos.count = table.counts(i);
        return pos;
    }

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
    if (g.par.kind == Par::Kind::Unknown && g.status != AnalysisStatus::Cancelled) {
        // About 150 bytes a position kept by the solver.
        const SolveResult solved = Solve(original, {options.memoryBytes / 150, options.cancel});
        if (solved.status == SolveStatus::Solved)
            g.par = {Par::Kind::Moves, static_cast<int>(solved.moves.size())};
        else if (solved.status == SolveStatus::Unsolvable)
            g.par = {Par::Kind::NoClear, 0};
    }
    g.seconds = SecondsSince(began);
}

StageAnalysis::~StageAnalysis() = default;

AnalysisStatus StageAnalysis::status() const { return graph_->status; }

Hint StageAnalysis::HintFor(const Position& position) const {
    const Graph& g = *graph_;
    Hint hint;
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
std::size_t StageAnalysis::positions() const { return graph_->table.size(); }
std::size_t StageAnalysis::peakBytes() const { return graph_->peakBytes; }
double StageAnalysis::seconds() const { return graph_->seconds; }

AnalysisRunner::~AnalysisRunner() { Cancel(); }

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
