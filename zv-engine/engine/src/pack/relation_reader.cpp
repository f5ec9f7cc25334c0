// Reading relation records: capabilities given as solved forms over named
// symbols.
#include <zv/unicode/unicode.hpp>
#include <zv/base/text_failure.hpp>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "record_readers.hpp"
#include "zv/base/result.hpp"
#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace relation_reader {



// A float literal of model data: an optional sign, then "inf", "infinity" or
// "nan" in any letter case, or digits with at most one point (at least one
// digit) and an optional exponent. No underscores, no inner blanks.
bool is_default_float_literal(std::string_view text) {
    std::size_t at = 0;
    // Examples: "-1.5e3", ".5", "5." and "-Infinity" pass. ".", "1e", "1e+", "1_000" and "0x10"
    // fail.
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::string_view rest = text.substr(at);
    if (unicode::equals_ascii_lower(rest, "inf") || unicode::equals_ascii_lower(rest, "infinity") ||
        unicode::equals_ascii_lower(rest, "nan"))
        return true;
    std::size_t digits = 0;
    while (at < text.size() && unicode::is_ascii_digit(text[at])) ++at, ++digits;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && unicode::is_ascii_digit(text[at])) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        std::size_t exponent_digits = 0;
        while (at < text.size() && unicode::is_ascii_digit(text[at])) ++at, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    // Any leftover character, such as a trailing letter, makes the text no literal.
    return at == text.size();
}

TextResult<double> read_default_value(const JsonValue* value, const std::string& relation_key) {
    // A JSON number is taken as it is, while a string default must be a float literal after
    // trimming. Absent values and any other JSON type are refused with the relation key in the
    // message.
    if (value != nullptr && value->is_number()) {
        const double x = value->number_as_double();
        return std::isfinite(x) ? x : 0.0;  // a literal beyond the range of a double gives 0
    }
    if (value == nullptr || !value->is_string()) return text_failure(relation_key + ": bad default");
    const std::string_view text = unicode::trim_white_space(value->as_string());
    if (text.empty()) return text_failure("cannot parse float from empty string");
    if (!is_default_float_literal(text)) return text_failure("invalid float literal");
    // The parse can still fail after the syntax check, and that case gets the same error text.
    const auto x = parse_float_text(text);
    if (!x) return text_failure("invalid float literal");
    return *x;
}

TextResult<SymbolDefault> read_symbol_default(const JsonValue& object, const std::string& relation_key) {
    SymbolDefault fallback;
    // The value is required, but the unit, assumption and unless list are lenient. The assumption
    // is set only when it is a string.
    auto value = TRY(read_default_value(find_member(object, "value"), relation_key));
    fallback.value = value;
    fallback.unit = read_text_field(object, "unit");
    if (const JsonValue* assumption = find_member(object, "assumption");
        assumption != nullptr && assumption->is_string())
        fallback.assumption = assumption->as_string();
    fallback.unless = read_text_list(object, "unless");
    return fallback;
}

TextResult<RelationSymbol> read_symbol(const JsonValue& symbols, const std::string& name,
                                       const std::string& relation_key, const KindMap& kinds) {
    const JsonValue* object = find_member(symbols, name);
    // The formula path looks every ordered symbol up in "symbols" and its kind
    // in the kinds table; a name or kind that is missing is refused here.
    if (object == nullptr) return text_failure(relation_key + ": \"order\" names " + name + ", which is not in \"symbols\"");
    RelationSymbol symbol;
    // A default is read only when it is an object, and any other value leaves the symbol without
    // one.
    if (const JsonValue* fallback = find_member(*object, "default"); fallback != nullptr && fallback->is_object()) {
        symbol.default_value = TRY(read_symbol_default(*fallback, relation_key));
    }
    symbol.role = read_text_field(*object, "role");
    // An empty or absent role reads as "plain", and an absent sign reads as "any".
    if (symbol.role.empty()) symbol.role = "plain";
    symbol.sign = read_text_field(*object, "sign");
    if (symbol.sign.empty()) symbol.sign = "any";
    symbol.name = name;
    symbol.kind = read_text_field(*object, "kind");
    symbol.desc = read_text_field(*object, "desc");
    // An absent kind reads as empty text, which fails this check unless the kinds table has an
    // empty name.
    if (!kinds.contains(symbol.kind))
        return text_failure(relation_key + ": symbol " + name + " has an unknown kind '" + symbol.kind + "'");
    return symbol;
}

TextResult<RelationForm> read_form(const JsonValue& object) {
    RelationForm form;
    // The alt formula is read only when it is an object, and the variants only when they are an
    // array. Form, terms and bounded_terms are required, since an absent one reaches its reader as
    // null and is refused.
    if (const JsonValue* alt = find_member(object, "alt"); alt != nullptr && alt->is_object()) {
        form.alt = TRY(formula_from_json(*alt));
    }
    if (const JsonValue* variants = find_member(object, "variants"); variants != nullptr && variants->is_array()) {
        form.variants = TRY(formula_list_from_values(variants->items()));
    }
    form.form = TRY(formula_from_json(pack_detail::member_or_null(object, "form")));
    auto terms = TRY(read_formula_terms(pack_detail::member_or_null(object, "terms")));
    form.terms = std::move(terms);
    form.bounded_terms = TRY(read_formula_terms(pack_detail::member_or_null(object, "bounded_terms")));
    return form;
}

}  // namespace relation_reader

TextResult<std::vector<FormulaExpr>> read_formula_terms(const JsonValue& value) {
    // An absent member arrives here as null, so it is refused as well.
    if (!value.is_array()) return text_failure("expected a list");
    return formula_list_from_values(value.items());
}

TextResult<Relation> read_relation(const JsonValue& element, const KindMap& kinds) {
    const JsonValue* symbols = find_member(element, "symbols");
    if (symbols == nullptr || !symbols->is_object()) return text_failure("no symbols");
    Relation relation;
    const std::string relation_key = read_text_field(element, "key");
    // Symbols are kept in the order the "order" list gives them. Non-string entries of that list
    // are dropped before lookup.
    const std::vector<std::string> order = read_text_list(element, "order");
    relation.symbols.reserve(order.size());
    for (const std::string& name : order) {
        relation.symbols.push_back(TRY(relation_reader::read_symbol(*symbols, name, relation_key, kinds)));
    }

    const JsonValue* forms = find_member(element, "forms");
    if (forms == nullptr || !forms->is_object()) return text_failure("no forms");
    for (const JsonValue::Member& target : forms->members()) {
        // Each member of "forms" maps a target to an array of forms, and a single non-array member
        // fails the whole relation. With duplicate targets, the later list replaces the earlier
        // one.
        if (!target.value.is_array()) return text_failure("bad forms");
        std::vector<RelationForm> list;
        list.reserve(target.value.items().size());
        for (const JsonValue& form_object : target.value.items()) {
            list.push_back(TRY(relation_reader::read_form(form_object)));
        }
        relation.forms.insert_or_assign(target.name, std::move(list));
    }

    relation.key = relation_key;
    relation.name = read_text_field(element, "name");
    relation.equation = read_text_field(element, "equation");
    relation.lhs = read_text_field(element, "lhs");
    relation.assumptions = read_text_list(element, "assumptions");
    relation.requirements = read_text_list(element, "requires");
    relation.exclusions = read_text_list(element, "excludes");
    relation.dimensions_consistent = read_flag(element, "dimensions_consistent", false);
    // Both residual lists are required, so a relation without them fails with "expected a list".
    auto residual_terms = TRY(read_formula_terms(pack_detail::member_or_null(element, "residual_terms")));
    relation.residual_terms = std::move(residual_terms);
    auto residual_bounded = TRY(read_formula_terms(pack_detail::member_or_null(element, "residual_bounded")));
    relation.residual_bounded = std::move(residual_bounded);
    relation.family = read_text_field(element, "family");
    relation.examples = read_text_list(element, "examples");
    return relation;
}

}  // namespace zv
