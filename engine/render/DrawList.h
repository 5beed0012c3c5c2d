#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/DrawCommand.h"

namespace engine {

/// A frame's drawing, in order. Commands that are cleared stay allocated and are handed out again, with
/// the memory of their texts and point lists, so a steady frame builds its list without touching the heap.
class DrawList {
public:
    using iterator = DrawCommand*;
    using const_iterator = const DrawCommand*;

    DrawList() = default;
    /// A list holding copies of `other`'s commands.
    DrawList(const DrawList& other) { Assign(other); }
    DrawList& operator=(const DrawList& other) {
        if (this != &other) Assign(other);
        return *this;
    }
    DrawList(DrawList&&) noexcept = default;
    DrawList& operator=(DrawList&&) noexcept = default;

    /// Appends a default command and returns it.
    DrawCommand& emplace_back();
    /// Appends a copy of `command`.
    void push_back(const DrawCommand& command) { emplace_back() = command; }
    /// Removes every command (their memory is kept for the next ones).
    void clear() { mSize = 0; }
    /// Keeps the first `count` commands.
    void Truncate(std::size_t count);
    /// Keeps, in order, the commands from `from` on for which `keep` is true.
    template <class Pred>
    void KeepFrom(std::size_t from, Pred keep) {
        std::size_t w = from;
        for (std::size_t i = from; i < mSize; ++i) {
            if (!keep(mItems[i])) continue;
            if (w != i) std::swap(mItems[w], mItems[i]);
            ++w;
        }
        Truncate(w);
    }
    /// Makes this list a copy of `other`, reusing this list's memory.
    void Assign(const DrawList& other);

    /// Number of commands.
    std::size_t size() const { return mSize; }
    /// True without commands.
    bool empty() const { return mSize == 0; }
    DrawCommand& operator[](std::size_t i) { return mItems[i]; }
    const DrawCommand& operator[](std::size_t i) const { return mItems[i]; }
    DrawCommand& front() { return mItems.front(); }
    const DrawCommand& front() const { return mItems.front(); }
    DrawCommand& back() { return mItems[mSize - 1]; }
    const DrawCommand& back() const { return mItems[mSize - 1]; }
    iterator begin() { return mItems.data(); }
    iterator end() { return mItems.data() + mSize; }
    const_iterator begin() const { return mItems.data(); }
    const_iterator end() const { return mItems.data() + mSize; }

    /// True when both lists draw the same pixels, command by command.
    bool DrawsSameAs(const DrawList& other) const;

private:
    std::vector<DrawCommand> mItems;
    std::size_t mSize = 0;
};

}  // namespace engine
