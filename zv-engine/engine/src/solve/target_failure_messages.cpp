// The sentences a person reads when a relation yields no value for its
// target, and the outcome code each reason is answered with.
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "zv/solve/target_failure_messages.hpp"
#include "zv/solve/symbol_sign.hpp"
#include "zv/num/number_text.hpp"

namespace zv {
namespace target_failure_messages {

// Appended to the ImpossibleValue, NoRealValue and ImpossibleMagnitude messages.
constexpr std::string_view closing_sentence = "These inputs cannot all hold at once: check each value and its unit.";

// Used when a symbol has no description, so a kind such as "specific_heat" reads as "specific
// heat".
std::string underscores_as_blanks(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '_') c = ' ';
    return out;
}

// A whole-valued double written out in full (floor of a decimal logarithm);
// no integer cast, so no value can be out of range.
std::string whole_text(double x) {
    // In fixed notation with no decimals, the largest finite double needs 309 digits plus a sign,
    // so 400 bytes always suffice. The format_number fallback is used only if to_chars reports an
    // error.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0);
    if (written.ec != std::errc()) return format_number(x, 17);
    return std::string(buffer, written.ptr);
}

// What a message says about the symbol a failure names.
struct NamedSymbol {
    std::string name;
    std::string meaning;
    std::string unit;  // empty when the kind has none worth showing
    std::string_view sign = "any";
};

// The first symbol with a matching name supplies the meaning: its description, or else its kind
// with blanks. It also supplies the sign. A unit is taken from the kind's entry unless that unit
// is empty or "1". An unknown name keeps the sign "any" and no unit.
NamedSymbol describe(std::span<const RelationSymbol> symbols, const KindMap& kinds, const std::string& name) {
    NamedSymbol out;
    out.name = name;
    const RelationSymbol* symbol = nullptr;
    for (const RelationSymbol& candidate : symbols) {
        if (candidate.name == name) {
            symbol = &candidate;
            break;
        }
    }
    if (symbol == nullptr) {
        // Not reachable for failures of solve_for_target; keeps the message whole.
        out.meaning = name;
        return out;
    }
    out.meaning = symbol->desc.empty() ? underscores_as_blanks(symbol->kind) : symbol->desc;
    out.sign = symbol->sign;
    if (const auto kind = kinds.find(symbol->kind); kind != kinds.end()) {
        if (!kind->second.unit.empty() && kind->second.unit != "1") out.unit = kind->second.unit;
    }
    return out;
}

// "{meaning} ({name})", the way every message names its symbol.
std::string meaning_and_name(const NamedSymbol& symbol) { return symbol.meaning + " (" + symbol.name + ")"; }

std::string unit_suffix(const NamedSymbol& symbol) { return symbol.unit.empty() ? std::string() : " " + symbol.unit; }

}  // namespace target_failure_messages

// Used by every message that prints a number. The value comes from format_number with 4, followed
// by a space and the unit only when a unit is given.
std::string value_with_unit_text(double value, std::string_view unit) {
    std::string text = format_number(value, 4);
    if (!unit.empty()) {
        text += ' ';
        text += unit;
    }
    return text;
}

// SignViolated names its symbol; every other reason names its target, so each alternative other
// than SignViolated needs a member called target.
const std::string& target_failure_symbol(const TargetFailure& failure) {
    return std::visit(
        [](const auto& reason) -> const std::string& {
            using Reason = std::decay_t<decltype(reason)>;
            if constexpr (std::is_same_v<Reason, TargetFailure::SignViolated>) {
                return reason.symbol;
            } else {
                return reason.target;
            }
        },
        failure.reason);
}

// SeveralValues maps to Ambiguous, and OutOfRange and Cancellation map to OutOfScope. Every other
// reason maps to InvalidInput, including SignViolated, ImpossibleValue, NoRealValue and
// ImpossibleMagnitude.
Outcome target_failure_outcome(const TargetFailure& failure) {
    if (std::holds_alternative<TargetFailure::SeveralValues>(failure.reason)) return Outcome::Ambiguous;
    if (std::holds_alternative<TargetFailure::OutOfRange>(failure.reason) ||
        std::holds_alternative<TargetFailure::Cancellation>(failure.reason))
        return Outcome::OutOfScope;
    return Outcome::InvalidInput;
}

std::string target_failure_message(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                   const TargetFailure& failure, const InputTextMap& input_texts) {
    using namespace target_failure_messages;
    // The symbol, its sign words and its "meaning (name)" form are computed once and shared by
    // whichever Writer overload the reason selects.
    const NamedSymbol symbol = describe(symbols, kinds, target_failure_symbol(failure));
    const std::string requirement(sign_requirement_words(symbol.sign));
    const std::string named = meaning_and_name(symbol);

    struct Writer {
        const NamedSymbol& symbol;
        const std::string& named;
        const std::string& requirement;
        const InputTextMap& input_texts;

        std::string operator()(const TargetFailure::SignViolated& f) const {
            // The text the person typed for this symbol is preferred, so the message shows the
            // value in their own unit. The SI value with the kind's unit is used only when no text
            // was recorded.
            const auto recorded = input_texts.find(f.symbol);
            const std::string given =
                recorded != input_texts.end() ? recorded->second : value_with_unit_text(f.value, symbol.unit);
            return named + " must be " + requirement + ", but it was given as " + given + ". Check this input.";
        }
        std::string operator()(const TargetFailure::ImpossibleValue& f) const {
            // An empty list of values is shown as 0.
            const double first = f.values.empty() ? 0.0 : f.values.front();
            return "with these inputs, " + named + " would come out as " + value_with_unit_text(first, symbol.unit) +
                   ", which is impossible: it must be " + requirement + ". " + std::string(closing_sentence);
        }
        std::string operator()(const TargetFailure::NoRealValue&) const {
            return "with these inputs, no real value of " + named +
                   " satisfies the formula (it would need, for example, the square root or logarithm of a negative "
                   "number, or a division by zero). " +
                   std::string(closing_sentence);
        }
        // Every value is listed, each with its unit, and std::to_string gives the count.
        std::string operator()(const TargetFailure::SeveralValues& f) const {
            std::string listed;
            for (std::size_t i = 0; i < f.values.size(); ++i) {
                if (i > 0) listed += ", ";
                listed += value_with_unit_text(f.values[i], symbol.unit);
            }
            return "these inputs allow " + std::to_string(f.values.size()) + " values of " + named + ": " + listed +
                   ". The formula alone cannot choose between them; use a capability or a condition that tells "
                   "them apart.";
        }
        std::string operator()(const TargetFailure::OutOfRange& f) const {
            // For example, log10_magnitude 310.4 floors to 310 and reads "1e310". A value of
            // -320.2 floors to -321, reads "1e-321" and takes the too-small ending below.
            std::string text = "with these inputs, " + named + " comes out at about 1e" +
                               whole_text(std::floor(f.log10_magnitude)) + unit_suffix(symbol);
            if (f.log10_magnitude < 0.0)
                return text +
                       ", smaller than the smallest number this program can represent (about 1e-308): it is "
                       "effectively zero.";
            return text + ", larger than the largest number this program can represent (about 1e308).";
        }
        std::string operator()(const TargetFailure::Cancellation&) const {
            return "with these inputs " + named +
                   " cannot be computed reliably: nearly equal quantities cancel in the formula and no digit of the "
                   "result survives in double precision. Check each value and its unit.";
        }
        std::string operator()(const TargetFailure::ImpossibleMagnitude& f) const {
            // A negative sign puts "-" before "1e" while the exponent text stays the same.
            return "with these inputs, " + named + " would come out at about " + (f.sign < 0.0 ? "-" : "") + "1e" +
                   whole_text(std::floor(f.log10_magnitude)) + unit_suffix(symbol) +
                   ", which is impossible: it must be " + requirement + ". " + std::string(closing_sentence);
        }
    };
    return std::visit(Writer{symbol, named, requirement, input_texts}, failure.reason);
}

}  // namespace zv
