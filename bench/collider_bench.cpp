// Point containment of the level colliders: one 200-vertex polygon test, and one frame of stroke
// following (every target circle and the allowed region tested against the finger's world point).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

using namespace engine;

namespace {

// A wobbly 200-vertex outline filling most of a 512-unit picture, like a level's allowed region.
std::vector<Vector2> RegionOutline() {
    std::vector<Vector2> out;
    for (int i = 0; i < 200; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 200.0f;
        // The radius stays between 155 and 245 (200 ± 30 ± 15), so around the centre (256, 256)
        // each vertex lies between 11 and 501 on both axes. At i = 0 the radius is 215 and the
        // vertex is (471, 256).
        const float r = 200 + 30 * std::sin(7 * a) + 15 * std::cos(13 * a);
        out.push_back({256 + r * std::cos(a), 256 + r * std::sin(a)});
    }
    return out;
}

std::vector<Vector2> Probes(int n) {
    // The fixed seed gives each benchmark the same probe points, so their figures can be compared.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> d(0, 512);
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) out.push_back({d(rng), d(rng)});
    return out;
}

// Region and circles hang under one root, and the destructor destroys only that root; the other
// pointers are not owning.
struct Level {
    GameObject* root = nullptr;
    PolygonCollider2D* region = nullptr;
    std::vector<CircleCollider2D*> targets;

    Level() {
        Log::SetConsoleEnabled(false);
        root = GameObject::Create("level");
        GameObject* regionGo = GameObject::Create("MainCollider", root->GetTransform());
        region = regionGo->AddComponent<PolygonCollider2D>();
        region->SetPaths({RegionOutline()});
        for (int i = 0; i < 10; ++i) {
            GameObject* t = GameObject::Create("circle_id" + std::to_string(i), root->GetTransform());
            // Steps of 0.6 radians put neighbouring centres about 71 units apart, so circles of
            // radius 18 don't overlap and a probe touches at most one.
            const float a = 0.6f * static_cast<float>(i);
            t->GetTransform()->SetLocalPosition({256 + 120 * std::cos(a), 256 + 120 * std::sin(a), 0});
            auto* c = t->AddComponent<CircleCollider2D>();
            c->radius = 18;
            targets.push_back(c);
        }
    }
    ~Level() { DestroyImmediate(root); }
};

void BM_PointInPolygon200(benchmark::State& state) {
    Level level;
    const auto probes = Probes(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index from 1023 back to 0, which works only while the probe count is
        // a power of two.
        benchmark::DoNotOptimize(level.region->ContainsLocal(probes[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointInPolygon200);

// The plain every-edge crossing test on the same outline, for comparison.
void BM_PointInPolygon200EveryEdge(benchmark::State& state) {
    const auto poly = RegionOutline();
    const auto probes = Probes(1024);
    std::size_t k = 0;
    for (auto _ : state) {
        const Vector2 p = probes[k++ & 1023];
        bool inside = false;
        // j starts at the last vertex and then trails i by one, so the closing edge is tested too.
        for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
            const Vector2 a = poly[i], b = poly[j];
            // An edge counts only when its ends lie on different sides of p.y, which also keeps
            // the divisor from being zero. With a = (0, 0), b = (10, 10) and p = (3, 5), the
            // crossing is at x = 5, right of p, so inside flips.
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
        }
        benchmark::DoNotOptimize(inside);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointInPolygon200EveryEdge);

void BM_PointInPolygon200World(benchmark::State& state) {
    Level level;
    const auto probes = Probes(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(level.region->OverlapPoint(probes[i++ & 1023]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointInPolygon200World);

// One frame of the stroke check: 10 target circles and the region, all through the world transform.
void BM_StrokeFollowingFrame(benchmark::State& state) {
    Level level;
    const auto probes = Probes(1024);
    std::size_t i = 0;
    for (auto _ : state) {
        const Vector2 p = probes[i++ & 1023];
        int touched = 0;
        // No early exit on a hit: the cost of a frame doesn't depend on where the probe falls.
        for (const CircleCollider2D* c : level.targets) touched += c->OverlapPoint(p);
        const bool out = !level.region->OverlapPoint(p);
        benchmark::DoNotOptimize(touched);
        benchmark::DoNotOptimize(out);
    }
    // One item here is a whole frame of eleven collider tests, not a single test.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrokeFollowingFrame);

}  // namespace

BENCHMARK_MAIN();
