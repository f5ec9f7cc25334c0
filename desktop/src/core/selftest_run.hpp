// One self-test run over a set of models: the header, the workers on threads
// of their own, the ordered records, the two checks of the calling thread,
// the report and the exit code. Everything it reaches outside is a parameter,
// so a test can run it over fixture models, checks and threads.
#pragma once

#include "core/selftest_checks.hpp"
#include "core/selftest_worker.hpp"

#include <zv/descriptor/catalogue_index.hpp>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace desktop {

struct SelftestRun {
    std::span<const SelftestModel> models;
    std::span<const zv::IndexModel> catalogue;
    std::string title;  // the window title
    unsigned threads = 2;
    bool verbose = false;
    // Runs `body` on `count` threads of their own, each with a stack of
    // worker_stack_bytes, and waits for all of them; the number started.
    std::function<unsigned(unsigned count, const std::function<void()>& body)> run_threads;
    std::function<AskCheck()> ask;
    std::function<MathCheck()> math;
    std::function<void(std::string_view text)> out;  // standard output
    std::function<void(std::string_view text)> err;  // standard error
};

// 0 for PASS, 1 for FAIL. A thread that cannot start or a worker that stops
// outside its guarded work ends the run with a message on `err` and 1.
int run_selftest_on(const SelftestRun& run);

}  // namespace desktop
