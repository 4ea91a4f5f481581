// Runs independent pieces of work on several threads; results keep their
// order, so the output does not depend on the scheduling.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace art {

inline void ParallelFor(int n, const std::function<void(int)>& fn) {
    int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    threads = std::min(threads, n);
    if (threads <= 1) {
        for (int i = 0; i < n; ++i) fn(i);
        return;
    }
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < n; i = next++) fn(i);
        });
    for (auto& th : pool) th.join();
}

template <class T>
std::vector<T> ParallelMap(int n, const std::function<T(int)>& fn) {
    std::vector<T> out(static_cast<size_t>(std::max(n, 0)));
    ParallelFor(n, [&](int i) { out[static_cast<size_t>(i)] = fn(i); });
    return out;
}

}  // namespace art
