// A search allocates nothing but the new route: the open heap, the stamps and the order
// buffer are sized when the nodes are built and reused. Counted with a replaced global
// operator new, switched on only around the calls under test (in a test program of its own,
// so that nothing else runs on the replaced allocator).

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "navigation/RouteSearch.hpp"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace av {
namespace {

int allocationsDuring(const auto& call) {
    allocations = 0;
    counting = true;
    call();
    counting = false;
    return allocations;
}

TEST(RouteSearchAllocations, OnlyTheRouteIsAllocated) {
    // A 12 x 12 two-way grid with one node that only leads out (unreachable).
    const int side = 12;
    std::vector<Point> points(side * side + 1);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            Point& p = points[static_cast<std::size_t>(r * side + c)];
            p.position = {c * 10.0f, 0.0f, r * 10.0f};
            if (c + 1 < side) p.neighbours.push_back(r * side + c + 1);
            if (c > 0) p.neighbours.push_back(r * side + c - 1);
            if (r + 1 < side) p.neighbours.push_back((r + 1) * side + c);
            if (r > 0) p.neighbours.push_back((r - 1) * side + c);
        }
    }
    points.back().position = {-10.0f, 0.0f, -10.0f};
    points.back().neighbours = {0};
    const int unreachable = side * side;

    RouteSearch search(points);
    int calls = 0;
    search.setRouteFound([&calls](const glm::vec3&) { ++calls; });
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(allocationsDuring([&] { EXPECT_TRUE(search.FindRoute(0, side * side - 1)); }), 1);
        EXPECT_EQ(allocationsDuring([&] { EXPECT_TRUE(search.FindRoute(side * side - 1, 5)); }), 1);
        EXPECT_EQ(allocationsDuring([&] { EXPECT_FALSE(search.FindRoute(7, unreachable)); }), 0);
        EXPECT_EQ(allocationsDuring([&] { EXPECT_TRUE(search.FindRoute(unreachable, 3)); }), 1);
        EXPECT_EQ(allocationsDuring([&] { (void)search.FindNearestPoint({55.0f, 0.0f, 31.0f}); }), 0);
    }
    EXPECT_EQ(calls, 9);
}

}  // namespace
}  // namespace av
