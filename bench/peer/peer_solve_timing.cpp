// Times solve on the built-in model for the requests of the peer comparison:
// one JSON request {"key": ..., "inputs": {...}} per line of the file named
// by the first argument. Prints one line per request, "<median µs per call>
// <outcome>", the median taken over repeated batches of warm calls, as the
// Python side times its calls. A request that is not SOLVED prints its
// message, so that a broken input never passes for a fast one.
#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>

#include <zv/solve/outcome.hpp>

#include <algorithm>
#include <ctime>
#include <cstddef>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace peer_solve_timing {

constexpr int batches = 15;

// Keeps the answers observable, so that no call is optimised away.
volatile std::size_t sink = 0;

// Batch size so that one batch takes about 20 ms.
// CPU time of the process, in microseconds.
double cpu_micros() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

int batch_size(const zv::ModelPack& pack, const zv::SolveRequest& request) {
    const double start = cpu_micros();
    int calls = 0;
    while (cpu_micros() - start < 20000.0) {
        zv::SolveResult answer = zv::solve(pack, request);
        sink = sink + answer.values.size();
        ++calls;
    }
    return std::max(calls, 1);
}

double median_micros(const zv::ModelPack& pack, const zv::SolveRequest& request) {
    const int calls = batch_size(pack, request);
    std::vector<double> per_call;
    for (int b = 0; b < batches; ++b) {
        const double start = cpu_micros();
        for (int i = 0; i < calls; ++i) {
            zv::SolveResult answer = zv::solve(pack, request);
            sink = sink + answer.values.size();
        }
        per_call.push_back((cpu_micros() - start) / calls);
    }
    std::sort(per_call.begin(), per_call.end());
    return per_call[per_call.size() / 2];
}

int run(const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "cannot read " << path << '\n';
        return 2;
    }
    const zv::ModelPack& pack = orbista::builtin_model();
    std::string line;
    int status = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto parsed = zv::parse_json(line);
        if (!parsed) {
            std::cerr << "not JSON: " << line << '\n';
            return 2;
        }
        const zv::SolveRequest request = zv::read_solve_request(*parsed);
        const zv::SolveResult answer = zv::solve(pack, request);
        if (answer.outcome != "SOLVED") {
            std::printf("nan %s %s\n", std::string(zv::outcome_text(answer.outcome)).c_str(), answer.message.c_str());
            status = 1;
            continue;
        }
        std::printf("%.3f SOLVED\n", median_micros(pack, request));
        std::fflush(stdout);
    }
    return status;
}

}  // namespace peer_solve_timing

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: peer_solve_timing REQUESTS.jsonl\n";
        return 2;
    }
    return peer_solve_timing::run(argv[1]);
}
