// play_frame_timer: the play frame of bench_game (bench/support/play_frame.h), timed
// without Google Benchmark so that the same program runs natively and in the browser
// (web/ builds it as bench.html). Prints one JSON line:
//   {"frames":N,"median_us":M,"runs":[...]}: medians of runs of N frames each.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/play_frame.h"

int main()
{
    constexpr int runs = 9;
    constexpr int frames_per_run = 300;
    reef_bench::start_display();
    reef_bench::ReefFrame frame;
    for (int i = 0; i < 100; ++i) {
        frame.run(i);  // warm up: caches, and the browser's optimizing compiler
    }
    std::vector<double> run_us;
    int n = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames_per_run; ++i) {
            frame.run(++n);
        }
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        run_us.push_back(spent.count() / frames_per_run);
    }
    std::vector<double> sorted = run_us;
    std::sort(sorted.begin(), sorted.end());
    std::printf("{\"frames\":%d,\"median_us\":%.2f,\"hits\":%d,\"runs\":[", frames_per_run, sorted[runs / 2], frame.hits);
    for (int run = 0; run < runs; ++run) {
        std::printf("%s%.2f", run > 0 ? "," : "", run_us[static_cast<size_t>(run)]);
    }
    std::printf("]}\n");
    return 0;
}
