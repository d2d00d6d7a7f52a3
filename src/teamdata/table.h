#pragma once
// A table indexed from a fixed first index (1 for most shared tables), as the program's
// arrays are. Its size is independent of the counts the state keeps beside it.
#include <QtGlobal>
#include <vector>

namespace kv {

template <class T, int First = 1>
class Table {
public:
    T& operator()(int i) { return items_.at(static_cast<std::size_t>(i - First)); }
    const T& operator()(int i) const { return items_.at(static_cast<std::size_t>(i - First)); }
    int size() const { return static_cast<int>(items_.size()); }
    void resize(int n) { items_.resize(static_cast<std::size_t>(std::max(0, n))); }
    void clear() { items_.clear(); }
    void push_back(const T& v) { items_.push_back(v); }
    void erase(int i) { items_.erase(items_.begin() + (i - First)); }
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }

private:
    std::vector<T> items_;
};

}  // namespace kv
