// Readers behind typed input reading: a request value as a list, the items of
// a vector text, the rows of a matrix text, the edges of an edges text, and
// single items as finite doubles or exact whole numbers. Pure functions.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/base/text_failure.hpp"
#include "zv/num/parse_float.hpp"  // parse_float_text, the one float literal grammar
#include "zv/request/input_value.hpp"

namespace zv {

// Why an input could not be read: a one-line message that starts with the
// input's symbol and has no final full stop, or no message at all when the
// value does not have the shape the reading needs (the caller words that).
struct InputFailure {
    std::optional<std::string> message;

    friend bool operator==(const InputFailure&, const InputFailure&) = default;
};

// A JSON array gives its elements (each as input_from_json reads it); a JSON
// object its member names as texts, in order; anything else nullopt.
std::optional<std::vector<InputValue>> input_as_list(const InputValue& value);

// The items of a vector text: trimmed, one outer "[...]" pair removed, cut at
// runs of white space, "," and ";". The empty text gives no item.
std::vector<std::string> split_vector_text(std::string_view text);

// The rows of a matrix text, each cut into items: "[[1, 2], [3, 4]]",
// "[[1 2][3 4]]", "1 2; 3 4". Rows that are empty or blank are dropped.
std::vector<std::vector<std::string>> split_matrix_text(std::string_view text);

// The rows of a bracketed matrix text whose outer brackets are already gone:
// a "]" followed by optional white space, at most one "," and optional white
// space and a "[" ends a row; every other character joins the current row.
std::vector<std::string> split_bracket_rows(std::string_view text);

// The edges of a text such as "A-B 4, B-C 2" or "A B; B C": each edge is its
// two node names and, when given, its weight text. A piece that is neither
// form fails with "{symbol}: cannot read the edge '{piece}'; write 'A-B 4' or
// 'A B 4'".
std::expected<std::vector<std::vector<std::string>>, InputFailure> read_edge_text(std::string_view text,
                                                                                  std::string_view symbol);

// One item as a finite double; the failure is the message ("{symbol}: 'x' is
// not a number", "{symbol}: expected a number, got True", "{symbol}: 'inf' is
// not a finite number").
TextResult<double> read_number_item(const InputValue& item, std::string_view symbol);

// A typed item text as read_number_item reads it ("−" as "-", every ","
// dropped); nullopt when that reading fails or gives a value that is not
// finite (read_number_item then words the failure).
std::optional<double> read_finite_typed_number(std::string_view text);

// A trimmed text of an optional sign ("+", "-", U+2212) and an ASCII digit
// followed by digits, "," and "_" only.
bool looks_like_integer(std::string_view text);

// The text with U+2212 read as "-" and every "," and "_" dropped, read as a
// signed 64-bit integer; nullopt when it is not one or does not fit.
std::optional<std::int64_t> read_integer_text(std::string_view text);

}  // namespace zv
