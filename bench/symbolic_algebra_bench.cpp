// The cost of the symbolic algebra's main roads: reading expression text and
// building a canonical sum of 200 terms, a text near the reader's limits,
// expanding (x + y + 1)**20, and the differentiation and integration
// examples of the algebra's documentation.
#include <zv/py/call_method.hpp>
#include <zv/py/value.hpp>
#include <zv/sym/canonical.hpp>
#include <zv/sym/differentiate.hpp>
#include <zv/sym/expand.hpp>
#include <zv/sym/operators.hpp>
#include <zv/symparse/expression_reader.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace symbolic_algebra_bench {

// Reads the text or aborts, printing the text and the reader's message, so a benchmark never times
// a failed read.
zv::Ref<zv::Expr> read(const std::string& text) {
    zv::TextResult<zv::Ref<zv::Expr>> e = zv::read_expression_text(text);
    if (!e) {
        std::fprintf(stderr, "cannot read %s: %s\n", text.c_str(), e.error().c_str());
        std::abort();
    }
    return *e;
}

// 200 monomials c*x**i*y**j*z**k in no particular order, a quarter of them
// like terms of others, so that collecting and sorting both have work.
std::vector<std::string> term_texts() {
    std::vector<std::string> texts;
    for (int n = 0; n < 200; ++n) {
        // 37 is prime to 150, so n = 0..149 gives every seed 0..149 once, and n = 150..199 repeat
        // the seeds of n = 0..49: 50 like terms. For example, seed 37 gives
        // "3/3*x^1*y^4*sin(z)^1".
        const int seed = (n * 37) % 150;
        texts.push_back(std::to_string(seed % 7 + 1) + "/" + std::to_string(seed % 5 + 1) + "*x^" +
                        std::to_string(seed % 4) + "*y^" + std::to_string(seed / 4 % 5) + "*sin(z)^" +
                        std::to_string(seed / 20 % 3));
    }
    return texts;
}

void BM_ReadAndCanonicalise200Terms(benchmark::State& state) {
    const std::vector<std::string> texts = term_texts();
    for (auto _ : state) {
        zv::ExprList terms;
        terms.reserve(texts.size());
        // Each iteration reads the texts afresh, so the time covers both reading and
        // canonicalising.
        for (const std::string& t : texts) terms.push_back(read(t));
        // make_sum receives the whole list by move, the collecting and sorting being its work.
        zv::Ref<zv::Expr> sum = zv::make_sum(std::move(terms));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ReadAndCanonicalise200Terms)->Unit(benchmark::kMicrosecond);

// A text near the reader's limit on the parse tree (151 of its 160 nodes).
void BM_ReadLongestExpression(benchmark::State& state) {
    // The text uses implicit products ("3x^2y", "(x + 1)(x - 1)", "2xy") and a power written on a
    // function name ("sin^2"), so those reader paths are timed as well.
    const std::string text = "3x^2y - sin^2(2x + pi/4) + sqrt(12)*cos(x - y) + (x + 1)(x - 1)/(y^2 + 1) + "
                             "exp(-x/2)*ln(1 + z^2) - 0.25*t^3 + 2xy(z - t) + atan(x/3) - 7/(1 + e^x)";
    for (auto _ : state) {
        zv::Ref<zv::Expr> e = read(text);
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_ReadLongestExpression)->Unit(benchmark::kMicrosecond);

void BM_ExpandPowerOfTrinomial(benchmark::State& state) {
    // Read once outside the loop, so only the expansion is timed.
    const zv::Ref<zv::Expr> power = read("(x + y + 1)**20");
    for (auto _ : state) {
        zv::Ref<zv::Expr> expanded = zv::expand_expr(power);
        benchmark::DoNotOptimize(expanded);
    }
}
BENCHMARK(BM_ExpandPowerOfTrinomial)->Unit(benchmark::kMillisecond);

void BM_DifferentiateExamples(benchmark::State& state) {
    std::vector<zv::Ref<zv::Expr>> examples;
    for (const char* text : {"x**3", "x**x", "2**x", "(x + 1)**(-1)", "log(x)", "asin(x)", "tan(x)",
                             "x*sin(x)", "sin(x**2)*exp(2x)", "sec(x) + csc(x) + cot(x)"}) {
        examples.push_back(read(text));
    }
    for (auto _ : state) {
        for (const auto& e : examples) {
            // Each example is differentiated with respect to x.
            zv::Ref<zv::Expr> d = zv::differentiate_expr(e, "x");
            benchmark::DoNotOptimize(d);
        }
    }
}
BENCHMARK(BM_DifferentiateExamples)->Unit(benchmark::kMicrosecond);

void BM_IntegrateExamples(benchmark::State& state) {
    const zv::RuntimeValue x = zv::expr_value(zv::symbol_expr("x"));
    const zv::RuntimeValue y = zv::expr_value(zv::symbol_expr("y"));
    // The tuple (x, 0, 1) is passed as the integrate argument in the limits form: x from 0 to 1.
    const zv::RuntimeValue unit = zv::tuple_value({x, zv::int_value(0), zv::int_value(1)});
    struct Example {
        zv::RuntimeValue e;
        std::vector<zv::RuntimeValue> args;
    };
    std::vector<Example> examples;
    // Each is integrated in x alone. "5", "y" and "sin(y)" contain no x at all.
    for (const char* text : {"x**2", "5", "y", "sin(y)", "sin(x)", "3*cos(2*x + 1)", "exp(x*y)"}) {
        examples.push_back({zv::expr_value(read(text)), {x}});
    }
    examples.push_back({zv::expr_value(read("x**2")), {unit}});
    // x*y is integrated over x from 0 to 1 and then in y.
    examples.push_back({zv::expr_value(read("x*y")), {unit, y}});
    for (auto _ : state) {
        for (const auto& ex : examples) {
            auto r = zv::call_method(ex.e, "integrate", ex.args);
            // A failed integration aborts, so an error path is never timed as a result.
            if (!r) std::abort();
            benchmark::DoNotOptimize(r);
        }
    }
}
BENCHMARK(BM_IntegrateExamples)->Unit(benchmark::kMicrosecond);

}  // namespace symbolic_algebra_bench
