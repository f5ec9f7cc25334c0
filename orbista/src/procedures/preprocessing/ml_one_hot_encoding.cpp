// Label and one-hot encoding: the distinct words sorted bytewise, their
// counts, each word's position among them and its one-hot row.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <string>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_one_hot_encoding_impl {

constexpr std::int64_t kMaxWords = 500;

// The meaning of the input tells users to write "[red, green, red]": one
// enclosing pair of brackets (around the text, blanks aside) is not part of
// the first and last words.
Result<RuntimeValue> without_enclosing_brackets(const RuntimeValue& text) {
    const RuntimeValue trimmed = TRY(zv::call_method(text, "strip", zv::MethodArgs{}));
    const std::string& body = trimmed.as_str();
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']')
        return zv::str_value(body.substr(1, body.size() - 2));
    return text;
}

}  // namespace ml_one_hot_encoding_impl

// Input: categories, one text of comma-separated words, optionally inside one
// pair of brackets ("[red, green, red]"). Gives {"categories": [str],
// "counts": [int], "codes": [int], "one_hot": [[int]]}.
Result<RuntimeValue> ml_one_hot_encoding(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue& categories = args[0];
    TRY_STATUS(ensure(categories.is(zv::ValueKind::Str), "categories must be a list of words"));

    const RuntimeValue text = TRY(ml_one_hot_encoding_impl::without_enclosing_brackets(categories));
    const RuntimeValue parts = TRY(zv::call_method(text, "split", {zv::str_value(",")}));
    std::vector<RuntimeValue> words;
    for (const RuntimeValue& part : shortcuts::items_of(parts)) words.push_back(TRY(zv::call_method(part, "strip", zv::MethodArgs{})));
    bool all_words = !words.empty();
    for (const RuntimeValue& word : words) all_words = all_words && zv::value_truthy(word);
    TRY_STATUS(ensure(all_words, "every category must be a non-empty word"));
    TRY_STATUS(
        ensure(static_cast<std::int64_t>(words.size()) <= ml_one_hot_encoding_impl::kMaxWords, "at most 500 values"));

    const RuntimeValue word_list = zv::list_value(words);
    const RuntimeValue cats = TRY(zv::value_sorted(TRY(zv::set_from_iterable(word_list)), false));
    const std::vector<RuntimeValue> cat_items = shortcuts::items_of(cats);
    std::vector<std::pair<RuntimeValue, RuntimeValue>> index_pairs;
    index_pairs.reserve(cat_items.size());
    for (std::size_t j = 0; j < cat_items.size(); ++j)
        index_pairs.emplace_back(cat_items[j], zv::int_value(static_cast<std::int64_t>(j)));
    const RuntimeValue index = zv::dict_value(std::move(index_pairs));

    std::vector<RuntimeValue> counts;
    counts.reserve(cat_items.size());
    for (const RuntimeValue& c : cat_items) counts.push_back(TRY(zv::call_method(word_list, "count", {c})));

    std::vector<RuntimeValue> codes;
    std::vector<RuntimeValue> rows;
    codes.reserve(words.size());
    rows.reserve(words.size());
    for (const RuntimeValue& word : words) {
        const RuntimeValue code = TRY(zv::value_getitem(index, word));
        std::vector<RuntimeValue> row;
        row.reserve(cat_items.size());
        for (std::size_t j = 0; j < cat_items.size(); ++j)
            row.push_back(zv::int_value(zv::values_equal(code, zv::int_value(static_cast<std::int64_t>(j))) ? 1 : 0));
        codes.push_back(code);
        rows.push_back(zv::list_value(std::move(row)));
    }

    return finalise_outputs(shortcuts::named_dict({{"categories", cats},
                                                   {"counts", zv::list_value(std::move(counts))},
                                                   {"codes", zv::list_value(std::move(codes))},
                                                   {"one_hot", zv::list_value(std::move(rows))}}));
}

DispatchEntry ml_one_hot_encoding_entry() {
    return {.key = "ml_one_hot_encoding", .computation = &ml_one_hot_encoding, .inputs = {"categories"}};
}

}  // namespace orbista
