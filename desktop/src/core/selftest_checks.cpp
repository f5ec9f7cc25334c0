/*
 * Runs the two checks made on the calling thread. ask_check puts each capability's worked-example
 * question to a reader supplied by the caller and counts how often the reader lands on that same
 * capability. math_check lays out each capability formula and each condition formula with the
 * program's fonts and collects the failures. Both go through typeset_check, which turns any
 * exception into an error text; the helper it wraps validates the tree first and then rejects a
 * box that is not finite or has no width. shortest_float_text writes the box numbers into those
 * error texts.
 */
#include "core/selftest_checks.hpp"

#include <zv/typeset/math_layout.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <optional>
#include <span>
#include <variant>

namespace desktop {

namespace selftest_checks_impl {

// Point sizes for layout, passed as both size and base size: capability formulas at 21, condition
// formulas at the smaller 15.5.
constexpr float formula_size = 21.0f;
constexpr float condition_size = 15.5f;
// Nothing is drawn, so the colour only has to fill the context.
constexpr zv::Rgba opaque_white = 0xffffffffu;

// A hit names a capability only when both the model id and the key match, so the same key under
// another model does not count.
bool names(const SearchHit& hit, std::string_view model_id, std::string_view key) {
    return hit.model_id == model_id && hit.key == key;
}

bool any_names(std::span<const SearchHit> hits, std::string_view model_id, std::string_view key) {
    return std::any_of(hits.begin(), hits.end(), [&](const SearchHit& hit) { return names(hit, model_id, key); });
}

zv::TextResult<TypesetSize> typeset(const zv::TextLayout& fonts, const zv::MathNode& formula, float size) {
    // The tree is checked before layout, so a malformed tree reports the checker's own error and
    // never reaches layout_math_node.
    if (auto checked = zv::check_math_node(formula); !checked) return std::unexpected(std::move(checked.error()));
    const zv::MathContext context{.fonts = fonts,
                                  .math_colour = opaque_white,
                                  .prose_colour = opaque_white};
    const zv::MathBox box =
        zv::layout_math_node(context, formula, zv::MathStyle{.size = size, .base_size = size, .display = true});
    // Only the width must be positive; ascent and descent may be zero. Example: a box 0 wide with
    // ascent 12.5 and descent 3 gives "empty or not finite: 0 x 12.5+3".
    if (!std::isfinite(box.width) || !std::isfinite(box.ascent) || !std::isfinite(box.descent) || !(box.width > 0.0f)) {
        return std::unexpected("empty or not finite: " + shortest_float_text(box.width) + " x " +
                               shortest_float_text(box.ascent) + "+" + shortest_float_text(box.descent));
    }
    return TypesetSize{box.width, box.ascent, box.descent};
}

}  // namespace selftest_checks_impl

AskCheck ask_check(const zv::ModelDescriptor& descriptor, std::string_view model_id,
                   const std::function<AskRecord(std::string_view question)>& ask) {
    using selftest_checks_impl::any_names;
    AskCheck check;
    // A capability with an empty question is skipped outright and not counted in
    // example_questions.
    for (const auto& [key, cap] : descriptor.caps) {
        if (cap.question.empty()) continue;
        ++check.example_questions;
        // A reader that fails gives no record: the question counts only as
        // asked, and the check goes on.
        std::optional<AskRecord> asked;
        // example_questions is already raised here, so a reader that throws lowers both
        // percentages in the ASK line.
        try {
            asked = ask(cap.question);
        } catch (...) {
            continue;
        }
        const AskRecord& record = *asked;
        // The reader either read the question (a top hit plus alternatives) or did not (hits
        // only); in both cases the capability counts toward own_in_top6 when it appears.
        // read_as_own therefore never exceeds own_in_top6.
        if (const AskRead* read = std::get_if<AskRead>(&record)) {
            const bool own = selftest_checks_impl::names(read->hit, model_id, key);
            if (own) ++check.read_as_own;
            if (own || any_names(read->alternatives, model_id, key)) ++check.own_in_top6;
        } else if (any_names(std::get<AskNotRead>(record).hits, model_id, key)) {
            ++check.own_in_top6;
        }
    }
    return check;
}

std::string shortest_float_text(float value) {
    // Non-finite values get fixed spellings before any formatting.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // The largest float written out in full takes 39 digits.
    char buffer[64];
    // to_chars with a format but no precision gives the shortest text that reads back exactly, and
    // fixed rules out an exponent. For example, 0.001f gives "0.001" and 3.0f gives "3".
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
}

zv::TextResult<TypesetSize> typeset_check(const zv::TextLayout& fonts, const zv::MathNode& formula, float size) {
    // A layout that fails is a formula that does not typeset, not a stop.
    try {
        return selftest_checks_impl::typeset(fonts, formula, size);
    } catch (const std::exception& fault) {
        return std::unexpected(std::string("layout failed: ") + fault.what());
    } catch (...) {
        return std::unexpected(std::string("layout failed"));
    }
}

MathCheck math_check(const zv::ModelDescriptor& descriptor, std::string_view model_id, const zv::TextLayout& fonts) {
    MathCheck check;
    const std::string prefix = std::string(model_id) + "/";
    for (const auto& [key, cap] : descriptor.caps) {
        // Every capability with equation runs or a tree counts as a formula, but only a tree can
        // be typeset. The MATH line's shown_as_text is the difference.
        if (!cap.eq.empty() || cap.math) ++check.formulas;
        if (cap.math) {
            auto laid = typeset_check(fonts, *cap.math, selftest_checks_impl::formula_size);
            if (laid) ++check.typeset;
            else check.failures.push_back(prefix + key + ": " + laid.error());
        }
        // All condition texts are counted, but only cond_math entries that hold a tree are laid
        // out. A condition without a tree is neither typeset nor a failure.
        check.conditions += cap.conditions.size();
        for (const std::optional<zv::MathNode>& condition : cap.cond_math) {
            if (!condition) continue;
            auto laid = typeset_check(fonts, *condition, selftest_checks_impl::condition_size);
            if (laid) ++check.conditions_typeset;
            else check.failures.push_back(prefix + key + " (condition): " + laid.error());
        }
    }
    // The descriptor's order is not the user's concern; a sorted list reads
    // the same from run to run.
    std::sort(check.failures.begin(), check.failures.end());
    return check;
}

}  // namespace desktop
