// What the benchmark programs that solve on the built-in model share: building
// a request, solving it in a benchmark loop, and the list and matrix texts of
// large inputs. The documented answered questions come from
// support/documented_forms.hpp, which the test programs share.
#pragma once

#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace solve_benchmarks {

// Solves the request once per iteration (each solve includes the checked
// second run). Any answer but SOLVED stops the benchmark with the engine's
// message, so that a broken input never passes for a fast one.
inline void solve_request(benchmark::State& state, const zv::SolveRequest& request) {
    const zv::ModelPack& pack = orbista::builtin_model();
    for (auto _ : state) {
        zv::SolveResult answer = zv::solve(pack, request);
        benchmark::DoNotOptimize(answer);
        if (answer.outcome != "SOLVED") {
            state.SkipWithError(("not solved: " + answer.message).c_str());
            break;
        }
    }
}

// An input given as text, as a user types it.
inline zv::JsonValue text(std::string s) { return zv::JsonValue::string(std::move(s)); }

// The inputs object of a request, members in the order given.
inline zv::JsonValue inputs_of(std::initializer_list<std::pair<std::string_view, zv::JsonValue>> inputs) {
    zv::JsonValue object = zv::JsonValue::object();
    for (const auto& [name, value] : inputs) object.set(name, value);
    return object;
}

inline zv::SolveRequest request_of(std::string_view key, zv::JsonValue inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(std::string(key)));
    request.set("inputs", std::move(inputs));
    return zv::read_solve_request(request);
}

// A benchmark that solves one request, for inputs built at start-up.
inline benchmark::internal::Benchmark* register_solve(const std::string& name, zv::SolveRequest request) {
    return benchmark::RegisterBenchmark(
        name.c_str(), [request = std::move(request)](benchmark::State& state) { solve_request(state, request); });
}

// "[a, b, ...]": the texts item(0) .. item(n - 1).
template <class Item>
std::string list_text(int n, Item item) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i > 0) out += ", ";
        out += item(i);
    }
    return out + "]";
}

// "[[..], [..], ...]": rows of the texts cell(i, 0) .. cell(i, columns - 1).
template <class Cell>
std::string matrix_text(int rows, int columns, Cell cell) {
    return list_text(rows, [&](int i) { return list_text(columns, [&](int j) { return cell(i, j); }); });
}

// n whole-number labels (i·stride mod classes) + offset: every class occurs
// when the stride is prime to the classes, and the order is mixed.
inline std::string cyclic_labels_text(int n, int classes, int stride, int offset = 0) {
    return list_text(n, [&](int i) { return std::to_string((i * stride) % classes + offset); });
}

}  // namespace solve_benchmarks
