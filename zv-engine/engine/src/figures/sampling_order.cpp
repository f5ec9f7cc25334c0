/*
 * Orders the indices 0 to n-1 coarse to fine: both ends first, then the midpoint of each interval,
 * breadth first, until every index appears once. For n = 5 the order is 0, 4, 2, 1, 3.
 */
#include "zv/figures/sampling_order.hpp"

#include <deque>

namespace zv {

std::vector<std::size_t> bisection_order(std::size_t n) {
    std::vector<std::size_t> order;
    if (n == 0) return order;
    order.reserve(n);
    order.push_back(0);
    if (n == 1) return order;
    order.push_back(n - 1);
    std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
    while (!queue.empty()) {
        const auto [a, b] = queue.front();
        queue.pop_front();
        const std::size_t m = a + (b - a) / 2;
        if (m == a || m == b) continue;
        order.push_back(m);
        queue.emplace_back(a, m);
        queue.emplace_back(m, b);
    }
    return order;
}

}  // namespace zv
