// Planning the sweeps: probing each candidate with a few re-solves around its
// value, coarse kinds of change first, and keeping those that move the answer.
#include "zv/figures/sweep_plans.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/input_rewriting.hpp"
#include "zv/figures/value_texts.hpp"

namespace zv::sweep_plans {

// A group's kind becomes flags on the plan in planned(): TwoSided sets two_sided, Logarithmic sets
// logarithmic and WalkOutward sets walk_outward. Near sets none of them.
enum class GroupKind { Near, TwoSided, Logarithmic, WalkOutward };

// One batch of probe values. When stepped is set, step is copied onto the plan.
struct ProbeGroup {
    bool stepped = false;
    double step = 0.0;
    std::vector<double> values;
    GroupKind kind = GroupKind::Near;
};

// What one recorded probe gave, per probe output and per probe text.
struct ProbeRecord {
    // Indexed like ProbeContext::outputs and ProbeContext::texts, with nullopt where the value is
    // missing.
    std::vector<std::optional<double>> numbers;
    std::vector<std::optional<std::string>> texts;
};

// Probing stops once fewer than 3 evaluations remain. After 14 probes of one candidate only a walk
// group may still run. A walk records at most 8 answers. Changes at or below 1e-9 count as none.
constexpr std::uint64_t least_evaluations_to_probe = 3;
constexpr std::size_t probes_before_walk = 14;
constexpr std::size_t recorded_walk_probes = 8;
constexpr double no_change = 1e-9;

std::optional<std::string> output_text(std::span<const AnswerOutput> outputs, const std::string& symbol) {
    const AnswerOutput* output = find_answer_output(outputs, symbol);
    return output == nullptr ? std::nullopt : short_value_text(output->value);
}

std::vector<OutputSelector> probe_outputs(const FigureContext& context) {
    // Plotted outputs that start with an entry selector are probed exactly. Otherwise up to 12
    // outputs holding a finite number are probed, in output order.
    if (!context.plotted_outputs.empty() && context.plotted_outputs.front().is_entry()) return context.plotted_outputs;
    std::vector<OutputSelector> selectors;
    for (const AnswerOutput& output : context.outputs) {
        if (selectors.size() >= 12) break;
        if (finite_json_number(output.value)) selectors.push_back(OutputSelector{output.symbol, std::nullopt});
    }
    return selectors;
}

std::vector<std::string> probe_texts(const FigureContext& context) {
    std::vector<std::string> symbols;
    // The shade output comes first. The list then fills to at most 4 symbols that have a short
    // value text, skipping names ending in "_exact" and duplicates.
    if (context.shade_output) symbols.push_back(*context.shade_output);
    for (const AnswerOutput& output : context.outputs) {
        if (symbols.size() >= 4) break;
        if (!short_value_text(output.value) || output.symbol.ends_with("_exact")) continue;
        if (std::find(symbols.begin(), symbols.end(), output.symbol) != symbols.end()) continue;
        symbols.push_back(output.symbol);
    }
    return symbols;
}

ProbeRecord record_of(std::span<const AnswerOutput> outputs, std::span<const OutputSelector> selectors,
                      std::span<const std::string> texts) {
    ProbeRecord record;
    // Keeps the selector and symbol order, so record indices line up with the baseline.
    for (const OutputSelector& selector : selectors) record.numbers.push_back(output_number(outputs, selector));
    for (const std::string& symbol : texts) record.texts.push_back(output_text(outputs, symbol));
    return record;
}

// The probe range of an integer candidate, within which its near probes lie.
std::pair<double, double> probe_range(const VariedInput& c) {
    // Used only to filter the Near probes of integer candidates. Examples: integer 25 gives [5,
    // 45]; integer 3 gives d = max(ceil(2.25), 4) = 4, so [0, 7]; integer -3 gives [-7, 1]; real
    // -2 gives [-3.5, -0.5].
    const double v = c.value;
    double lo = 0.0;
    double hi = 0.0;
    if (c.integer && v >= 10.0) {
        lo = v - 20.0;
        hi = v + 20.0;
    } else if (c.integer) {
        const double d = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
        lo = v < 0.0 ? v - d : std::max(v - d, 0.0);
        hi = v + d;
    } else if (v != 0.0) {
        lo = std::min(0.25 * v, 1.75 * v);
        hi = std::max(0.25 * v, 1.75 * v);
    } else {
        lo = -1.0;
        hi = 1.0;
    }
    if (c.minimum && *c.minimum > lo) lo = *c.minimum;
    if (c.maximum && *c.maximum < hi) hi = *c.maximum;
    // When the bounds leave no room, for example a minimum above the range, the range becomes 4
    // wide (integer) or 1 wide from lo.
    if (!(lo < hi)) hi = lo + (c.integer ? 4.0 : 1.0);
    return {lo, hi};
}

std::vector<ProbeGroup> probe_groups(const VariedInput& c) {
    const double v = c.value;
    std::vector<ProbeGroup> groups;
    if (!c.integer) {
        if (v != 0.0) {
            // Real values are probed coarse to fine: ±40 %, then ±10 %, then ±1 %.
            groups.push_back({false, 0.0, {0.6 * v, 1.4 * v}, GroupKind::Near});
            groups.push_back({false, 0.0, {0.9 * v, 1.1 * v}, GroupKind::Near});
            groups.push_back({false, 0.0, {0.99 * v, 1.01 * v}, GroupKind::Near});
        } else {
            groups.push_back({false, 0.0, {-0.5, 0.5}, GroupKind::Near});
            groups.push_back({false, 0.0, {-0.05, 0.05}, GroupKind::Near});
        }
        // A value within ±50 that is a multiple of 0.5 also gets half and whole steps. For
        // example, 2.5 gives {2, 3} with step 0.5 and {1.5, 3.5} with step 1.
        if (std::fabs(v) <= 50.0 && 2.0 * v == std::trunc(2.0 * v) && c.is_scalar() && !c.in_text()) {
            groups.push_back({true, 0.5, {v - 0.5, v + 0.5}, GroupKind::Near});
            groups.push_back({true, 1.0, {v - 1.0, v + 1.0}, GroupKind::Near});
        }
        // Example: 4 gives {-4, 12}; 0 gives {-3, 3}.
        const double d = v == 0.0 ? 3.0 : 2.0 * std::fabs(v);
        groups.push_back({false, 0.0, {v - d, v + d}, GroupKind::TwoSided});
        // Only positive values get the logarithmic group. For example, 2 gives 0.2, 20, about
        // 0.667 and 6.
        if (v > 0.0 && !c.in_text() && !c.matrix_entry)
            groups.push_back({false, 0.0, {v / 10.0, 10.0 * v, v / 3.0, 3.0 * v}, GroupKind::Logarithmic});
        return groups;
    }
    // Example: 25 gives h = 10, so the pairs are ±10, ±1, ±2, ±3, ±4 and ±6. Probes outside
    // probe_range, or equal to the value, are skipped when probing.
    const double h = std::max(std::round(0.4 * std::fabs(v)), 1.0);
    for (const double d : {h, 1.0, 2.0, 3.0, 4.0, 6.0}) groups.push_back({false, 0.0, {v - d, v + d}, GroupKind::Near});
    if (std::fabs(v) >= 10.0 && c.is_scalar() && !c.in_text()) {
        ProbeGroup walk{false, 0.0, {}, GroupKind::WalkOutward};
        // The walk alternates v-1, v+1, v-2, ... out to ±40. It is cut short by the record and
        // budget limits in probe_candidate.
        for (int k = 1; k <= 40; ++k) {
            walk.values.push_back(v - k);
            walk.values.push_back(v + k);
        }
        groups.push_back(std::move(walk));
    }
    return groups;
}

// Symmetric and between 0 and 1: 2 to 3 gives 0.2, and 1 to -1 gives 1. The tiny term keeps 0 to 0
// at 0 instead of 0/0.
double relative_change(double b, double p) { return std::fabs(p - b) / (std::fabs(b) + std::fabs(p) + 1e-300); }

// Per probe output, the largest change over the recorded probes.
std::vector<double> output_changes(const ProbeRecord& baseline, std::span<const ProbeRecord> records) {
    // A value missing in either record adds nothing for that output.
    std::vector<double> changes(baseline.numbers.size(), 0.0);
    for (const ProbeRecord& record : records)
        for (std::size_t k = 0; k < changes.size(); ++k)
            if (baseline.numbers[k] && record.numbers[k])
                changes[k] = std::max(changes[k], relative_change(*baseline.numbers[k], *record.numbers[k]));
    return changes;
}

std::vector<bool> text_changes(const ProbeRecord& baseline, std::span<const ProbeRecord> records) {
    std::vector<bool> changed(baseline.texts.size(), false);
    for (const ProbeRecord& record : records)
        for (std::size_t k = 0; k < changed.size(); ++k)
            if (record.texts[k] != baseline.texts[k]) changed[k] = true;
    return changed;
}

// baseline is recorded from the unprobed context outputs, and every probe record is compared with
// it.
struct ProbeContext {
    const FigureContext& context;
    std::vector<OutputSelector> outputs;
    std::vector<std::string> texts;
    ProbeRecord baseline;
};

// The plan a candidate becomes once a group showed a change.
VariedInput planned(VariedInput candidate, const ProbeGroup& group, const ProbeContext& probe,
                    std::span<const double> changes, const std::vector<bool>& texts_changed) {
    candidate.stepped = group.stepped;
    if (group.stepped) candidate.step = group.step;
    candidate.two_sided = group.kind == GroupKind::TwoSided;
    candidate.logarithmic = group.kind == GroupKind::Logarithmic;
    candidate.walk_outward = group.kind == GroupKind::WalkOutward;

    const std::vector<OutputSelector>& plotted = probe.context.plotted_outputs;
    // The context's plotted outputs are kept when they start with an entry, or when the first of
    // them is a probe output whose change exceeds no_change. Otherwise the single probe output
    // that changed most is plotted; on ties the first wins.
    bool keep_context_outputs = !plotted.empty() && plotted.front().is_entry();
    if (!keep_context_outputs && !plotted.empty()) {
        const std::string first = indexed_name(plotted.front());
        for (std::size_t k = 0; k < probe.outputs.size(); ++k) {
            if (indexed_name(probe.outputs[k]) == first) {
                keep_context_outputs = changes[k] > no_change;
                break;
            }
        }
    }
    if (keep_context_outputs) {
        candidate.plotted_outputs = plotted;
    } else if (!probe.outputs.empty()) {
        const std::size_t best = static_cast<std::size_t>(std::max_element(changes.begin(), changes.end()) - changes.begin());
        candidate.plotted_outputs = {probe.outputs[best]};
    } else {
        candidate.plotted_outputs.clear();
    }

    // The first probe text that changed replaces the context's shade output.
    candidate.shade_output = probe.context.shade_output;
    for (std::size_t k = 0; k < probe.texts.size(); ++k) {
        if (texts_changed[k]) {
            candidate.shade_output = probe.texts[k];
            break;
        }
    }
    return candidate;
}

// Probes one candidate group by group; the score and plan of the first group
// that changes the answer, or nothing.
std::optional<ScoredCandidate> probe_candidate(FigureEvaluator& evaluator, const ProbeContext& probe,
                                               const VariedInput& candidate) {
    const auto [lo, hi] = probe_range(candidate);
    std::size_t probes = 0;
    for (const ProbeGroup& group : probe_groups(candidate)) {
        const bool walk = group.kind == GroupKind::WalkOutward;
        // The budget is checked before each group, and again inside a walk.
        if (evaluations_left(evaluator) < least_evaluations_to_probe) return std::nullopt;
        // Probes count failed solves too, so the limit of 14 bounds evaluations, not answers.
        if (probes >= probes_before_walk && !walk) return std::nullopt;
        std::vector<ProbeRecord> records;
        for (const double p : group.values) {
            if (walk) {
                // records counts only successful solves. Walk values outside the candidate's
                // bounds are skipped without an evaluation.
                if (records.size() >= recorded_walk_probes ||
                    evaluations_left(evaluator) < least_evaluations_to_probe)
                    break;
                if ((candidate.minimum && p < *candidate.minimum) || (candidate.maximum && p > *candidate.maximum))
                    continue;
            } else if (candidate.integer && (p < lo || p > hi || p == candidate.value)) {
                continue;
            }
            ++probes;
            const std::optional<SolveResult> answer =
                evaluate_with_inputs(evaluator, inputs_with_value(probe.context.named_inputs, candidate, p));
            if (!answer) continue;
            records.push_back(record_of(answer_outputs(*evaluator.model, evaluator.key, *answer), probe.outputs, probe.texts));
        }
        // A group whose probes all failed or were skipped leaves no records, so the next group is
        // tried.
        if (records.empty()) continue;
        const std::vector<double> changes = output_changes(probe.baseline, records);
        const std::vector<bool> texts_changed = text_changes(probe.baseline, records);
        // A numeric change is at most 1, so adding 1 for any changed text ranks a text change at
        // least as high as any numeric one.
        double score = changes.empty() ? 0.0 : *std::max_element(changes.begin(), changes.end());
        if (std::find(texts_changed.begin(), texts_changed.end(), true) != texts_changed.end()) score += 1.0;
        if (score <= no_change) continue;
        return ScoredCandidate{score, planned(candidate, group, probe, changes, texts_changed)};
    }
    return std::nullopt;
}

// A whole entry of a whole-number vector is swept on whole numbers unless
// it answers half a step away from its value: then it is a quantity whose
// example happens to be whole (parameters [1, -2], moments [0, 0]) and is
// swept as one; labels, counts and sizes refuse the half steps.
VariedInput with_kind_of_entry(FigureEvaluator& evaluator, const FigureContext& context, VariedInput candidate) {
    // Tries v + 0.5 and then v - 0.5 as a real value. The first solve that succeeds makes the
    // candidate continuous, at a cost of up to 2 evaluations.
    if (!candidate.whole_entries || !candidate.integer) return candidate;
    VariedInput continuous = candidate;
    continuous.integer = false;
    for (const double p : {candidate.value + 0.5, candidate.value - 0.5}) {
        if (evaluations_left(evaluator) < least_evaluations_to_probe) break;
        if (evaluate_with_inputs(evaluator, inputs_with_value(context.named_inputs, continuous, p))) return continuous;
    }
    return candidate;
}

// With a small budget the first candidate is drawn without probing.
VariedInput small_budget_plan(const FigureEvaluator& evaluator, const FigureContext& context, VariedInput candidate) {
    candidate.plotted_outputs = context.plotted_outputs;
    candidate.shade_output = context.shade_output;
    const std::uint64_t left = evaluations_left(evaluator);
    const double v = candidate.value;
    // With at most 2 evaluations, a whole scalar of 16 or more is sampled at fractions of its
    // value. Example: 16 gives 8, 4, 12, 2, 6, 1, 14; 0.5 rounds away to 1, a duplicate, so it is
    // dropped. Values below the minimum (default 0) or not below v are left out.
    if (candidate.integer && candidate.is_scalar() && v >= 16.0 && !candidate.in_text() && left <= 2) {
        const double least = candidate.minimum.value_or(0.0);
        std::vector<double> samples;
        for (const double f : {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125}) {
            const double x = static_cast<double>(round_half_away_to_int64(v * f));
            if (x >= least && x < v && std::find(samples.begin(), samples.end(), x) == samples.end()) samples.push_back(x);
        }
        candidate.samples = std::move(samples);
        candidate.logarithmic = true;
    } else if (!candidate.integer && v != 0.0 && left <= 5) {
        candidate.samples = std::vector<double>{0.7 * v, 1.3 * v};
    }
    return candidate;
}

}  // namespace zv::sweep_plans

namespace zv {

std::vector<VariedInput> plan_sweeps(FigureEvaluator& evaluator, const FigureContext& context,
                                     std::vector<VariedInput> candidates) {
    std::vector<VariedInput> plans;
    if (candidates.empty()) return plans;
    // With 9 or fewer evaluations, only the first candidate is planned, without any probing.
    if (evaluations_left(evaluator) <= 9) {
        plans.push_back(sweep_plans::small_budget_plan(evaluator, context, std::move(candidates.front())));
        return plans;
    }
    sweep_plans::ProbeContext probe{context, sweep_plans::probe_outputs(context), sweep_plans::probe_texts(context), {}};
    probe.baseline = sweep_plans::record_of(context.outputs, probe.outputs, probe.texts);

    std::vector<ScoredCandidate> scored;
    for (const VariedInput& candidate : candidates) {
        // Once the budget runs low, the remaining candidates are dropped unprobed.
        if (evaluations_left(evaluator) < sweep_plans::least_evaluations_to_probe) break;
        if (std::optional<ScoredCandidate> plan = sweep_plans::probe_candidate(
                evaluator, probe, sweep_plans::with_kind_of_entry(evaluator, context, candidate)))
            scored.push_back(std::move(*plan));
    }
    // Candidates that changed nothing are already gone; the rest are ordered by score before their
    // plans are returned.
    sort_candidates_by_score(scored);
    plans.reserve(scored.size());
    for (ScoredCandidate& plan : scored) plans.push_back(std::move(plan.candidate));
    return plans;
}

}  // namespace zv
