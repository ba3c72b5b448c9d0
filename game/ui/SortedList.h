#pragma once

// Sorted list: a list kept in a comparer's order.

#include <cstddef>
#include <memory>
#include <vector>

namespace Tolvane::Scripts::UI {

// Orders two items: negative when x goes first, positive when y does, 0 when equal.
template <class T> class IComparer {
public:
    virtual ~IComparer() = default;
    virtual int Compare(const T& x, const T& y) const = 0;
};

template <class T> class DefaultComparer final : public IComparer<T> {
public:
    int Compare(const T& x, const T& y) const override { return x < y ? -1 : (y < x ? 1 : 0); }
};

// A list kept sorted by a comparer. Insertion finds its place by binary
// search and goes in front of the equal element the search meets; Contains
// asks the comparer (any equal item counts), Remove looks for the item itself.
template <class T> class SortedList {
public:
    // Ordered by T's own operator<.
    SortedList() requires requires(const T& a) { a < a; } : comparer(std::make_shared<DefaultComparer<T>>()) {
    }
    explicit SortedList(std::shared_ptr<const IComparer<T>> comparer) : comparer(std::move(comparer)) {}

    std::size_t Count() const { return memory.size(); }
    const T& operator[](std::size_t i) const { return memory[i]; }

    void Add(const T& item) {
        const Search found = Find(item);
        memory.insert(memory.begin() + static_cast<std::ptrdiff_t>(found.position), item);
    }
    bool Remove(const T& item) {
        for (auto it = memory.begin(); it != memory.end(); ++it) {
            if (*it == item) {
                memory.erase(it);
                return true;
            }
        }
        return false;
    }
    bool Contains(const T& item) const { return Find(item).found; }
    void Clear() { memory.clear(); }

    auto begin() const { return memory.begin(); }
    auto end() const { return memory.end(); }

    // Drops every item the predicate holds for (dead references), keeping the order.
    template <class Pred> void RemoveWhere(Pred pred) { std::erase_if(memory, pred); }

private:
    struct Search {
        bool found;
        std::size_t position;
    };
    Search Find(const T& item) const {
        std::size_t lo = 0;
        std::size_t hi = memory.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            const int c = comparer->Compare(item, memory[mid]);
            if (c > 0) {
                lo = mid + 1;
            } else if (c < 0) {
                hi = mid;
            } else {
                return {true, mid};
            }
        }
        return {false, lo};
    }

    std::shared_ptr<const IComparer<T>> comparer;
    std::vector<T> memory;
};

} // namespace Tolvane::Scripts::UI
