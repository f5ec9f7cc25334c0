/*
 * Drives one self-test run. It writes the header, fills a SelftestShared from the run's spans and
 * runs run.threads workers on it through run_threads. After they return, it orders the records,
 * writes the table, runs the ask and math checks on the calling thread, and writes the summary. A
 * thread that does not start, or a worker fault, ends the run with 1 before any table is written.
 * WorkerFault keeps the first such fault under its lock.
 */
#include "core/selftest_run.hpp"

#include "core/selftest_report.hpp"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

namespace selftest_run_impl {

// The first fault of a worker outside its guarded work.
struct WorkerFault {
    std::mutex lock;
    std::string message;
    bool happened = false;

    // Several workers may fail at once; only the first message is kept and later ones are dropped.
    void note(std::string text) {
        const std::lock_guard<std::mutex> hold(lock);
        if (happened) return;
        happened = true;
        message = std::move(text);
    }
};

}  // namespace selftest_run_impl

int run_selftest_on(const SelftestRun& run) {
    const auto start = std::chrono::steady_clock::now();
    run.out(selftest_header(run.title, run.models.size()));

    SelftestShared shared;
    shared.models = run.models;
    shared.catalogue = run.catalogue;
    shared.verbose = run.verbose;
    shared.diagnostics = run.err;
    selftest_run_impl::WorkerFault fault;
    // The body captures shared and fault by reference. They can be read below only because
    // run_threads waits for every thread before returning.
    const unsigned started = run.run_threads(run.threads, [&] {
        // Faults of the work are caught per capability; what reaches here
        // is a defect of the self-test itself.
        try {
            selftest_worker(shared);
        } catch (const std::exception& e) {
            fault.note(e.what());
        } catch (...) {
            fault.note("a fault that is not an exception");
        }
    });
    if (started < run.threads) {
        run.err("self-test stopped: a self-test thread starts\n");
        return 1;
    }
    if (fault.happened) {
        run.err("self-test stopped: a self-test worker failed: " + fault.message + "\n");
        return 1;
    }

    // Workers append records in the order they finish. Sorting by index makes the table follow the
    // order of run.models.
    order_results(shared.results);
    std::vector<std::string_view> ids;
    for (const SelftestModel& model : run.models) ids.push_back(model.id);
    SelftestTotals totals;
    run.out(selftest_table(shared.results, ids, totals));
    run.out(ask_line(run.ask()));
    const MathCheck math = run.math();
    run.out(math_lines(math));
    const bool passed = selftest_passed(totals, math);
    // The measured time covers the workers, both checks and the report.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.out(summary_line(run.models.size(), totals, seconds, run.threads, passed));
    return passed ? 0 : 1;
}

}  // namespace desktop
