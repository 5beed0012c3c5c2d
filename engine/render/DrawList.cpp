#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

DrawCommand& DrawList::emplace_back() {
    if (mSize < mItems.size()) {
        DrawCommand& c = mItems[mSize++];
        c.Reset();
        return c;
    }
    mItems.emplace_back();
    ++mSize;
    return mItems.back();
}

void DrawList::Truncate(std::size_t count) {
    if (count < mSize) mSize = count;
}

namespace {

// Room for `n` entries that grows in large steps: a line growing by a point a frame is copied every frame,
// and an exact fit would reallocate every time.
template <class V>
void Room(V& v, std::size_t n) {
    if (v.capacity() < n) v.reserve(std::max<std::size_t>(n * 2, 16));
}

}  // namespace

void DrawList::Assign(const DrawList& other) {
    if (mItems.size() < other.mSize) mItems.resize(other.mSize);
    for (std::size_t i = 0; i < other.mSize; ++i) {
        DrawCommand& to = mItems[i];
        const DrawCommand& from = other.mItems[i];
        Room(to.points, from.points.size());
        Room(to.widths, from.widths.size());
        Room(to.colors, from.colors.size());
        to = from;
    }
    mSize = other.mSize;
}

bool DrawList::DrawsSameAs(const DrawList& other) const {
    if (mSize != other.mSize) return false;
    for (std::size_t i = 0; i < mSize; ++i) {
        if (!mItems[i].DrawsSameAs(other.mItems[i])) return false;
    }
    return true;
}

}  // namespace engine
