/*
 * Finds the shortest polyline through a set of targets inside a polygon. The constructor does the
 * work that depends on the area alone: it collects the reflex corners and links those that see one
 * another. Plan then adds the targets to that graph, runs Dijkstra from each, chooses the visiting
 * order from the resulting distances and turns the predecessor tables back into points. Plan
 * leaves the planner unchanged, so one planner can serve many target sets. When Ok is false, Order
 * and Points are empty.
 */
#include "content/levelgen/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace levelgen {

RoutePlanner::RoutePlanner(const Polygon& walkable) : mWalkable(walkable), mSight(walkable.Offset(0.05, 0.5)) {
    // Shortest paths inside a polygon bend only at reflex corners; outer rings run counter-clockwise and holes
    // clockwise, so a right turn marks a reflex corner on either kind of ring.
    for (const Path& ring : walkable.Paths()) {
        size_t n = ring.size();
        for (size_t i = 0; i < n; ++i) {
            // Adding n before the modulo keeps i = 0 from wrapping below zero in size_t; its
            // neighbour is the last vertex.
            Vec2 a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if ((b - a).Cross(c - b) < 0.0) mCorners.push_back(b);
        }
    }
    mCornerLinks.resize(mCorners.size());
    for (size_t i = 0; i < mCorners.size(); ++i) {
        for (size_t j = i + 1; j < mCorners.size(); ++j) {
            if (mSight.SegmentInside(mCorners[i], mCorners[j])) {
                mCornerLinks[i].push_back(static_cast<int>(j));
                mCornerLinks[j].push_back(static_cast<int>(i));
            }
        }
    }
}

Route RoutePlanner::Plan(const std::vector<Vec2>& targets) const {
    Route route;
    const int t = static_cast<int>(targets.size());
    // The subset tables grow as 2^t * t: 12 targets already need 4096 * 12 = 49152 entries.
    if (t == 0 || t > 12) return route;
    const int c = static_cast<int>(mCorners.size());
    const int n = c + t;
    // Corners take nodes 0 to c - 1 and targets follow: with 5 corners, node 6 is targets[1].
    auto node = [&](int i) { return i < c ? mCorners[static_cast<size_t>(i)] : targets[static_cast<size_t>(i - c)]; };

    // Graph: corner links plus every target's sight lines to corners and other targets.
    std::vector<std::vector<int>> links(static_cast<size_t>(n));
    // Copied because the target links below are added to the corners' lists, and mCornerLinks has
    // to stay free of them for the next call.
    for (int i = 0; i < c; ++i) links[static_cast<size_t>(i)] = mCornerLinks[static_cast<size_t>(i)];
    for (int a = 0; a < t; ++a) {
        int ia = c + a;
        for (int j = 0; j < c; ++j) {
            if (mSight.SegmentInside(targets[static_cast<size_t>(a)], mCorners[static_cast<size_t>(j)])) {
                links[static_cast<size_t>(ia)].push_back(j);
                links[static_cast<size_t>(j)].push_back(ia);
            }
        }
        for (int b = a + 1; b < t; ++b) {
            if (mSight.SegmentInside(targets[static_cast<size_t>(a)], targets[static_cast<size_t>(b)])) {
                links[static_cast<size_t>(ia)].push_back(c + b);
                links[static_cast<size_t>(c + b)].push_back(ia);
            }
        }
    }

    // Dijkstra from every target.
    std::vector<std::vector<double>> dist(static_cast<size_t>(t));
    // prev[a][v] is the node before v on the shortest path from target a; -1 marks the start and
    // unreached nodes.
    std::vector<std::vector<int>> prev(static_cast<size_t>(t));
    for (int a = 0; a < t; ++a) {
        auto& d = dist[static_cast<size_t>(a)];
        auto& p = prev[static_cast<size_t>(a)];
        d.assign(static_cast<size_t>(n), INFINITY);
        p.assign(static_cast<size_t>(n), -1);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> queue;
        d[static_cast<size_t>(c + a)] = 0.0;
        queue.push({0.0, c + a});
        while (!queue.empty()) {
            auto [du, u] = queue.top();
            queue.pop();
            // A shorter way to u was found after this entry was queued; the queue cannot update
            // entries, so old ones are dropped here.
            if (du > d[static_cast<size_t>(u)]) continue;
            for (int v : links[static_cast<size_t>(u)]) {
                double nd = du + (node(v) - node(u)).Length();
                if (nd < d[static_cast<size_t>(v)]) {
                    d[static_cast<size_t>(v)] = nd;
                    p[static_cast<size_t>(v)] = u;
                    queue.push({nd, v});
                }
            }
        }
    }
    for (int a = 0; a < t; ++a) {
        for (int b = 0; b < t; ++b) {
            // A single unreachable pair ends the planning, so the order search below works with
            // finite leg lengths only.
            if (!std::isfinite(dist[static_cast<size_t>(a)][static_cast<size_t>(c + b)])) return route;
        }
    }

    // Held-Karp over subsets with a free start: best[mask][last].
    const int full = (1 << t) - 1;
    std::vector<double> best(static_cast<size_t>((full + 1) * t), INFINITY);
    std::vector<int> from(static_cast<size_t>((full + 1) * t), -1);
    auto at = [&](int mask, int last) { return static_cast<size_t>(mask * t + last); };
    for (int a = 0; a < t; ++a) best[at(1 << a, a)] = 0.0;
    // Adding a target always gives a larger mask, so counting upwards finishes each subset before
    // it is extended.
    for (int mask = 1; mask <= full; ++mask) {
        for (int last = 0; last < t; ++last) {
            double cur = best[at(mask, last)];
            if (!(mask & (1 << last)) || !std::isfinite(cur)) continue;
            for (int next = 0; next < t; ++next) {
                if (mask & (1 << next)) continue;
                double nd = cur + dist[static_cast<size_t>(last)][static_cast<size_t>(c + next)];
                int nm = mask | (1 << next);
                // The margin keeps the first of two equally long orders, so rounding noise does
                // not swap them.
                if (nd < best[at(nm, next)] - 1e-9) {
                    best[at(nm, next)] = nd;
                    from[at(nm, next)] = last;
                }
            }
        }
    }
    int last = 0;
    for (int a = 1; a < t; ++a) {
        if (best[at(full, a)] < best[at(full, last)] - 1e-9) last = a;
    }
    route.Length = best[at(full, last)];
    // Walks back from the last target, removing each from the mask, until from gives -1 at the
    // start. With three targets, from[111][2] = 0 and from[011][0] = 1 yield 2, 0, 1, which is
    // reversed to 1, 0, 2.
    for (int mask = full, cur = last; cur >= 0;) {
        route.Order.push_back(cur);
        int before = from[at(mask, cur)];
        mask &= ~(1 << cur);
        cur = before;
    }
    std::reverse(route.Order.begin(), route.Order.end());

    route.Points.push_back(targets[static_cast<size_t>(route.Order[0])]);
    for (size_t k = 1; k < route.Order.size(); ++k) {
        int a = route.Order[k - 1], b = route.Order[k];
        std::vector<Vec2> leg;
        // Follows target a's predecessors back from b. Node a itself is left out, as the previous
        // leg already ended there.
        for (int v = c + b; v != c + a && v >= 0; v = prev[static_cast<size_t>(a)][static_cast<size_t>(v)]) {
            leg.push_back(node(v));
        }
        std::reverse(leg.begin(), leg.end());
        for (Vec2 p : leg) {
            // A target lying exactly on a corner or on another target would otherwise put the same
            // point in twice.
            if (!(p == route.Points.back())) route.Points.push_back(p);
        }
    }
    route.Ok = true;
    return route;
}

Path RoutePlanner::SampleHints(const Path& stroke, double spacing) {
    Path out;
    if (stroke.empty()) return out;
    out.push_back(stroke[0]);
    for (size_t i = 1; i < stroke.size(); ++i) {
        Vec2 a = stroke[i - 1], b = stroke[i];
        double len = (b - a).Length();
        if (len < 1e-6) continue;
        // Rounding up keeps the gaps within spacing: a length of 25 at spacing 10 gives 3 pieces
        // of 8.33. The last piece ends on b, so the corner itself is included.
        int pieces = std::max(1, static_cast<int>(std::ceil(len / spacing)));
        for (int k = 1; k <= pieces; ++k) out.push_back(a + (b - a) * (static_cast<double>(k) / pieces));
    }
    return out;
}

}  // namespace levelgen
