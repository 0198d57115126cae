#pragma once
// A list of components in creation order, as the world keeps them for each
// per-frame hook and for each type looked up by FindObjectsOfType. Taking a
// component out leaves a hole (so that a list being walked does not shift, and
// so that it costs no move of the others); Compact() closes the holes at a
// quiet point of the frame once they make up half the list, so a removal costs
// O(1) amortised besides finding the entry. A walk that may see Insert()
// compares version() and finds its place again with After().
#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

class Component;

class ComponentList {
  public:
    struct Entry {
        uint64_t seq;          // the component's creation number: the list is sorted by it
        Component* component;  // null: taken out
    };

    /// Appends; `seq` must be above every seq in the list.
    void Add(uint64_t seq, Component* c) { entries_.push_back({seq, c}); }
    /// Takes out the component with this creation number, if listed.
    void Remove(uint64_t seq) {
        auto it = Find(seq);
        if (it != entries_.end() && it->seq == seq && it->component) {
            it->component = nullptr;
            ++holes_;
        }
    }
    /// Puts a component at its place by creation number (enabled or activated
    /// again, a sleeper woken). Shifting the entries after it bumps version();
    /// appending or filling its own hole does not.
    void Insert(uint64_t seq, Component* c) {
        if (entries_.empty() || entries_.back().seq < seq) {
            entries_.push_back({seq, c});
            return;
        }
        auto it = Find(seq);
        if (it != entries_.end() && it->seq == seq) {
            if (!it->component) --holes_;
            it->component = c;  // its hole is still there
            return;
        }
        entries_.insert(it, {seq, c});
        ++version_;
    }
    /// Closes the holes once they are half the list (`always`: any hole).
    void Compact(bool always = false) {
        if (holes_ == 0 || (!always && holes_ * 2 < entries_.size())) return;
        std::erase_if(entries_, [](const Entry& e) { return e.component == nullptr; });
        holes_ = 0;
        ++version_;
    }
    /// Index of the first entry created after `seq`.
    size_t After(uint64_t seq) const {
        return static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), seq,
                                                    [](uint64_t s, const Entry& e) { return s < e.seq; }) -
                                   entries_.begin());
    }
    /// Changes whenever entries move to other indices.
    uint64_t version() const { return version_; }
    /// Entries, holes included.
    size_t size() const { return entries_.size(); }
    /// Components listed (holes left out).
    size_t count() const { return entries_.size() - holes_; }
    Component* operator[](size_t i) const { return entries_[i].component; }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry>::iterator Find(uint64_t seq) {
        return std::lower_bound(entries_.begin(), entries_.end(), seq,
                                [](const Entry& e, uint64_t s) { return e.seq < s; });
    }
    std::vector<Entry> entries_;
    size_t holes_ = 0;
    uint64_t version_ = 0;
};

}  // namespace platform
