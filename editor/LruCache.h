// A bounded store of answers that keeps those used last: past its capacity the one used longest
// ago goes, so that a long session stays small and what is on view is never made again.
#pragma once

#include <cstddef>
#include <list>
#include <map>
#include <utility>

namespace vantrel2::editor {

template <typename Key, typename Value>
class LruCache {
  public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    // The value kept for the key, which counts as a use of it; nothing when none is kept.
    const Value* Find(const Key& key) const {
        const auto at = index_.find(key);
        if (at == index_.end()) return nullptr;
        items_.splice(items_.begin(), items_, at->second);
        return &at->second->second;
    }
    bool Contains(const Key& key) const { return index_.count(key) > 0; }

    // Keeps the value for the key as the one used last; past the capacity the one used longest
    // ago goes.
    void Put(const Key& key, Value value) {
        if (const auto at = index_.find(key); at != index_.end()) {
            at->second->second = std::move(value);
            items_.splice(items_.begin(), items_, at->second);
            return;
        }
        items_.emplace_front(key, std::move(value));
        index_.emplace(key, items_.begin());
        if (items_.size() > capacity_) {
            index_.erase(items_.back().first);
            items_.pop_back();
        }
    }

    std::size_t size() const { return items_.size(); }
    std::size_t capacity() const { return capacity_; }

  private:
    using Items = std::list<std::pair<Key, Value>>;
    std::size_t capacity_;
    // Used last first. A look-up is a use, so both change under a const Find.
    mutable Items items_;
    mutable std::map<Key, typename Items::iterator> index_;
};

}  // namespace vantrel2::editor
