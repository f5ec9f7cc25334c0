// The native dispatcher: from a procedure key to its computation and its
// checked run.
//
// Adding a procedure takes three files, all named after its key:
//   - orbista/data/procedures/<topic>/<key>.json, its model data fragment (see
//     orbista/data/README.md);
//   - orbista/src/procedures/<topic>/<key>.cpp, which defines the computation
//     and one entry function that describes it:
//
//         zv::Result<zv::RuntimeValue> ml_pca(std::vector<zv::RuntimeValue> args) { ... }
//
//         orbista::DispatchEntry ml_pca_entry() {
//             return {.key = "ml_pca", .computation = &ml_pca, .inputs = {"X"}};
//         }
//
//   - its test in orbista/tests.
//
// The build writes, from the fragments, the header
// <orbista/framework/procedure_entries.hpp> that declares both functions of
// every key (each procedure source includes it, so the compiler checks the
// definitions, and a test that calls a computation directly includes it too)
// and the built-in table that lists every entry, so nothing registers itself
// at start-up and a fragment without its source fails to link. The checked
// run of every entry is run_checked (checked_run.hpp) over that entry.
#pragma once

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orbista {

// A procedure computation: one runtime value per declared input, in declared
// order (then one per trailing optional input), owned by the computation. It
// returns the ProcedureOutputs dict finished by finalise_outputs, or a runtime
// error: kind Value for a rejection (raised through ensure), any other kind
// for a defect.
using Computation = zv::Result<zv::RuntimeValue> (*)(std::vector<zv::RuntimeValue> args);

// One row of the dispatch table. The texts are literals of the procedure file.
struct DispatchEntry {
    // The procedure key, exactly as the model data writes it.
    std::string_view key;
    Computation computation = nullptr;
    // The declared input symbols, in the model data's order.
    std::vector<std::string_view> inputs{};
    // Extra arguments after the declared ones that the model data does not
    // declare: the dispatcher passes None for each, and the checked run looks
    // each up among the inputs with None as the default. ml_adam_step lists
    // "weight_decay" here (its computation is shared with ml_adamw_step).
    std::vector<std::string_view> optional_inputs{};
    // Output symbols that may legitimately be +inf or -inf. Any other output
    // that is not a finite number (also inside a list) turns the answer into a
    // rejection "{symbol} is too large to represent" instead of an answer
    // holding null. A NaN is never accepted.
    std::vector<std::string_view> unbounded_outputs{};
};

// Entries grouped by key length, so that finding a key costs a few byte
// comparisons and no allocation.
class DispatchTable {
public:
    // Keys longer than this never match.
    static constexpr std::size_t kMaxKeyLength = 64;

    DispatchTable() = default;
    // An entry whose key repeats an earlier one, is empty, is longer than
    // kMaxKeyLength or has no computation is left out (the model data test
    // catches such entries).
    explicit DispatchTable(std::vector<DispatchEntry> entries);

    // The entry whose key equals `key` byte for byte, or nullptr.
    const DispatchEntry* find(std::string_view key) const;
    // Every entry, in the order given.
    std::span<const DispatchEntry> entries() const { return entries_; }

private:
    std::vector<DispatchEntry> entries_;
    // Indexes into entries_ per key length.
    std::array<std::vector<std::size_t>, kMaxKeyLength + 1> by_length_{};
};

// The entry of every procedure fragment of orbista/data/procedures, in the
// model data's procedure order (generated at build time).
std::vector<DispatchEntry> builtin_dispatch_entries();

// The table of every procedure of the model, built on first use and shared
// read-only by every thread.
const DispatchTable& builtin_dispatch_table();

// Dispatch through a given table: the entry of the key (else NotHandled), its
// declared inputs looked up in order (the first missing one gives NotHandled
// and nothing runs), converted with value_from_arg, None for each optional
// input, the computation run once and its result handed to run_checked.
zv::NativeResult dispatch_procedure(const DispatchTable& table, std::string_view key, const zv::ArgMap& args);

// The model's native entry: dispatch_procedure over builtin_dispatch_table().
zv::NativeResult solve_native(std::string_view key, const zv::ArgMap& args);

}  // namespace orbista
