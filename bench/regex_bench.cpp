// One regular-expression call at its worst: patterns whose work the engine's
// step counts miss, over subjects up to 64 KB, must end (answer or fail with
// the backtracking limit) within 100 ms of processor time; ordinary scans of
// the same subjects must stay as cheap as they were. Run pinned to one core
// (taskset -c N) and read the processor times.
#include <zv/py/value.hpp>
#include <zv/pyre/regex.hpp>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

namespace {

using zv::RuntimeValue;

// Selects which of the four pattern calls run_call makes on each iteration.
enum class Call { Search, Findall, Split, Sub };

// The pattern is compiled and the subject built before the timed loop, so only the call itself is
// measured. A pattern that fails to compile marks the benchmark as errored instead of timing
// nothing.
void run_call(benchmark::State& state, const char* pattern_text, const std::string& subject_text, Call call) {
    const auto pattern = zv::compile_pattern(pattern_text);
    if (!pattern) {
        state.SkipWithError("the pattern does not compile");
        return;
    }
    // On success `pattern` holds a value, so dereferencing it twice gives the compiled pattern the
    // loop reuses.
    const zv::CompiledPattern& p = **pattern;
    const RuntimeValue subject = zv::str_value(subject_text);
    std::string outcome;
    for (auto _ : state) {
        zv::Result<RuntimeValue> r = [&] {
            switch (call) {
                case Call::Search: return zv::pattern_match(p, zv::MatchMode::Search, subject);
                case Call::Findall: return zv::pattern_findall(p, subject);
                case Call::Split: return zv::pattern_split(p, subject, 0);
                case Call::Sub: return zv::pattern_sub(p, zv::str_value("-"), subject, 0);
            }
            // Reached only when `call` holds a value outside the four enumerators. It keeps every
            // path of the lambda returning the same result type.
            return zv::pattern_match(p, zv::MatchMode::Search, subject);
        }();
        // Only the last iteration's outcome reaches the label. A failure whose message mentions
        // "stack" is reported as the stack limit, and any other failure as the backtracking limit.
        outcome = r ? "answered" : r.error().message.contains("stack") ? "stack limit" : "backtracking limit";
        // Keeps the result live so the call is not optimised away.
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(outcome);
}

// Concatenates `unit` `times` times. For example, repeated("word ", 13108) gives 65540 bytes, just
// over 64 KB.
std::string repeated(const char* unit, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += unit;
    return text;
}

void register_all() {
    const struct {
        const char* name;
        const char* pattern;
        std::string subject;
    } runaway[] = {
        {"two_repeats/1500", "\\w*\\w*!|z", std::string(1500, 'a')},
        {"two_repeats/2000", "\\w*\\w*!|z", std::string(2000, 'a')},
        {"two_repeats/4000", "\\w*\\w*!|z", std::string(4000, 'a')},
        {"two_repeats/65536", "\\w*\\w*!|z", std::string(65536, 'a')},
        {"literal_repeats/4000", "a*a*c|z", std::string(4000, 'a')},
        {"lazy_repeats/1000", "\\w*?\\w*?!|z", std::string(1000, 'a')},
        {"written_possessive/2000", "\\w*\\w*+!|z", std::string(2000, 'a')},
        {"look_ahead/2000", "(?:(?=\\w*)a)*!|z", std::string(2000, 'a')},
        {"deep_stack/65536", "(?:a|b)*!|z", std::string(65536, 'a')},
    };
    // Each runaway case is registered once per call kind, under names such as
    // BM_Runaway_search/two_repeats/1500: 9 cases by 4 calls gives 36 benchmarks.
    for (const auto& c : runaway) {
        for (const auto& [call_name, call] :
             {std::pair{"search", Call::Search}, {"findall", Call::Findall}, {"split", Call::Split}, {"sub", Call::Sub}}) {
            // Times are reported in milliseconds of the whole process's processor time, the
            // measure the 100 ms budget above is stated in.
            benchmark::RegisterBenchmark((std::string("BM_Runaway_") + call_name + "/" + c.name).c_str(),
                                         [pattern = c.pattern, subject = c.subject, call](benchmark::State& s) {
                                             run_call(s, pattern, subject, call);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->MeasureProcessCPUTime();
        }
    }
    // Unlike the runaway cases, each ordinary case names its own call and is registered once.
    const struct {
        const char* name;
        const char* pattern;
        std::string subject;
        Call call;
    } ordinary[] = {
        {"words_findall/64KB", "\\w+", repeated("word ", 13108), Call::Findall},
        {"pairs_findall/64KB", "(\\w+)\\s*=\\s*(\\d+)", repeated("abc = 12, ", 6554), Call::Findall},
        {"needle_search/64KB", "ne+dle", std::string(65536, 'x') + "needle", Call::Search},
        {"comma_split/64KB", "\\s*,\\s*", repeated("12 , 3,", 9362), Call::Split},
        {"ill_formed_findall/64KB", "\\w", std::string(65535, 'a') + "\xff", Call::Findall},
        {"edge_list_sub/64KB", "(\\w+)-(\\w+)", repeated("A-B, ", 13108), Call::Sub},
        {"heavy_first_position_search", "(?:a+)+b|", repeated("aaaaaaaaaaaaaaaaaa-", 200), Call::Search},
        // Linear work grows the time a call may take: a match per character.
        {"letters_findall/1MB", "\\w", std::string(1 << 20, 'a'), Call::Findall},
        {"letter_pairs_findall/1MB", "(\\w)(\\w)?", std::string(1 << 20, 'a'), Call::Findall},
        {"empty_matches_split/1MB", "x*", std::string(1 << 20, 'a'), Call::Split},
    };
    for (const auto& c : ordinary) {
        benchmark::RegisterBenchmark((std::string("BM_Ordinary_") + c.name).c_str(),
                                     [pattern = c.pattern, subject = c.subject, call = c.call](benchmark::State& s) {
                                         run_call(s, pattern, subject, call);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
}

// The comma expression runs register_all during static initialisation, before the benchmark
// library's main lists the benchmarks. The bool itself is never read.
const bool registered = (register_all(), true);

}  // namespace
