/*
 * Finds a procedure by key, runs it once on its named arguments and passes the outcome to
 * run_checked, which judges it by a second run. The table keeps its entries in insertion order
 * and, per key length, the indices of the entries with that length, so a lookup compares only keys
 * of equal length. solve_native goes through one process-wide table built on its first call.
 */
#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/dispatch.hpp>

#include <zv/py/boundary.hpp>
#include <zv/native/procedure_arg.hpp>

#include <utility>

namespace orbista {

DispatchTable::DispatchTable(std::vector<DispatchEntry> entries) {
    entries_.reserve(entries.size());
    for (DispatchEntry& entry : entries) {
        // An entry with an empty key, a key longer than kMaxKeyLength or no computation is
        // dropped, and a later entry with an already stored key is skipped, so the first one wins.
        if (entry.key.empty() || entry.key.size() > kMaxKeyLength || entry.computation == nullptr) continue;
        if (find(entry.key) != nullptr) continue;
        by_length_[entry.key.size()].push_back(entries_.size());
        entries_.push_back(std::move(entry));
    }
}

const DispatchEntry* DispatchTable::find(std::string_view key) const {
    if (key.size() > kMaxKeyLength) return nullptr;
    for (std::size_t index : by_length_[key.size()]) {
        if (entries_[index].key == key) return &entries_[index];
    }
    return nullptr;
}

zv::NativeResult dispatch_procedure(const DispatchTable& table, std::string_view key, const zv::ArgMap& args) {
    zv::NativeResult not_handled{zv::NativeResult::NotHandled{}};
    const DispatchEntry* entry = table.find(key);
    if (entry == nullptr) return not_handled;
    std::vector<zv::RuntimeValue> values;
    values.reserve(entry->inputs.size() + entry->optional_inputs.size());
    for (std::string_view symbol : entry->inputs) {
        const auto found = args.find(symbol);
        // A required input missing from the map means the procedure is not handled here, not an
        // error.
        if (found == args.end()) return not_handled;
        values.push_back(zv::value_from_arg(found->second));
    }
    values.resize(entry->inputs.size() + entry->optional_inputs.size());  // None for each optional input
    // Success or failure, the first result goes to run_checked, which turns a Value error into a
    // rejection and reruns the computation from args for the residual.
    zv::Result<zv::RuntimeValue> first = entry->computation(std::move(values));
    return run_checked(*entry, std::move(first), args);
}

const DispatchTable& builtin_dispatch_table() {
    // Built once, on first use, and never destroyed: detached workers may
    // still dispatch while the process ends.
    static const DispatchTable* const table = new DispatchTable(builtin_dispatch_entries());
    return *table;
}

zv::NativeResult solve_native(std::string_view key, const zv::ArgMap& args) {
    return dispatch_procedure(builtin_dispatch_table(), key, args);
}

}  // namespace orbista
