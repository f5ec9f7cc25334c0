// read_expression_text: limits, rewriting, tokens, parse, size, conversion.
#include <zv/symparse/expression_reader.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/sym/canonical.hpp>
#include <zv/symparse/parse_to_expr.hpp>
#include <zv/symparse/parser.hpp>
#include <zv/symparse/tokenizer.hpp>
#include <zv/unicode/unicode.hpp>

#include <optional>
#include <vector>

namespace zv {

namespace expression_reader {

std::unexpected<std::string> missing_or_too_long() { return text_failure("the expression is missing or too long"); }

std::unexpected<std::string> cannot_read(std::string_view text) {
    return text_failure("cannot read the expression " + str_repr(text));
}

// One expression, or a tuple of them (an opaque node), up to the end.
ParseResult parse_all(TokenReader& reader) {
    ParseTree first = TRY(parse_named_expression(reader));
    if (reader.at_operator(",")) {
        std::uint64_t total = parse_node_size(*first);
        while (reader.at_operator(",")) {
            reader.advance();
            if (reader.at_end()) break;
            total += parse_node_size(*TRY(parse_named_expression(reader)));
        }
        first = opaque_node(total + 2);
    }
    if (!reader.at_end()) return std::unexpected(ParseFailure{});
    return first;
}

}  // namespace expression_reader

bool expr_has_undefined(const Expr& e) {
    if (is_undefined_or_infinite(e)) return true;
    for (const auto& child : e.args)
        if (expr_has_undefined(*child)) return true;
    return false;
}

TextResult<Ref<Expr>> read_expression_text(std::string_view text) {
    // The length is checked before anything else looks at the text, so that a
    // huge text costs no more than counting its characters.
    if (unicode::count_code_points(text) > kExpressionTextLimit) return expression_reader::missing_or_too_long();
    const std::string_view trimmed = unicode::trim_white_space(text);
    if (trimmed.empty()) return expression_reader::missing_or_too_long();

    const std::string working = rewrite_expression_text(trimmed);
    std::optional<std::vector<SymToken>> tokens = tokenize_expression(working);
    if (!tokens || tokens->size() == 1) return expression_reader::cannot_read(text);
    TokenReader reader(std::move(*tokens));
    const ParseResult tree = expression_reader::parse_all(reader);
    if (!tree) return expression_reader::cannot_read(text);
    if (parse_node_size(**tree) >= kParseSizeLimit) return text_failure("the expression is too complex");

    Ref<Expr> e = TRY(parse_to_expr(**tree, text));
    // An exact number beyond the builders' size limit stays an unevaluated
    // power of numbers; the reader refuses it rather than hand it on.
    if (has_unevaluated_number_power(*e)) return text_failure("the expression is too complex");
    if (expr_has_undefined(*e)) return text_failure("the expression is undefined");
    return e;
}

}  // namespace zv
