// Building the question index of a model.
#include "zv/ask/question_index.hpp"

#include <algorithm>
#include <cmath>

#include "zv/ask/text_sorts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::question_index_detail {

// Turns underscores into spaces, so a key such as heat_flow is split by content_words into two
// words rather than read as one run.
std::string underscores_as_spaces(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

// Wraps a single string in a vector so that it can be passed where push_weighted_field takes a
// span of texts.
std::vector<std::string> one_text(std::string text) {
    std::vector<std::string> texts;
    texts.push_back(std::move(text));
    return texts;
}

// Copies all of a and then all of b, keeping their order; templates therefore come before
// questions wherever this is used.
std::vector<std::string> joined(std::span<const std::string> a, std::span<const std::string> b) {
    std::vector<std::string> all(a.begin(), a.end());
    all.insert(all.end(), b.begin(), b.end());
    return all;
}

// Builds six weighted fields in a fixed order: name, key, family, symbol meanings, examples and
// assumptions. Relations get no keyword field. The shown fields also feed the word weights and
// name words built later in build_question_index.
IndexedCapability relation_entry(const Relation& relation) {
    IndexedCapability entry;
    push_weighted_field(entry.fields, name_field_weight, one_text(relation.name));
    push_weighted_field(entry.fields, key_field_weight, one_text(underscores_as_spaces(relation.key)));
    push_weighted_field(entry.fields, topic_field_weight, one_text(underscores_as_spaces(relation.family)));
    std::vector<std::string> symbol_texts;
    for (const RelationSymbol& symbol : relation.symbols)
        symbol_texts.push_back(symbol.desc + " " + underscores_as_spaces(symbol.kind));
    push_weighted_field(entry.fields, meaning_field_weight, symbol_texts);
    push_weighted_field(entry.fields, sentence_field_weight, relation.examples);
    push_weighted_field(entry.fields, method_field_weight, relation.assumptions);
    entry.key = relation.key;
    entry.name = relation.name;
    // The topic field above may hold no words, but the entry's own topic still falls back to
    // "formulas" when the family is empty.
    entry.topic = relation.family.empty() ? "formulas" : underscores_as_spaces(relation.family);
    entry.method = relation.equation;
    entry.sentences = relation.examples;
    // The equation is appended after the examples, so it is always the last sentence.
    entry.sentences.push_back(relation.equation);
    entry.kind = "formula";
    return entry;
}

// Builds seven weighted fields, adding keywords after the key. Meanings list every input before
// any output, and sentences are the templates, then the questions, then the method last. An empty
// topic reads as "other".
IndexedCapability procedure_entry(const Procedure& procedure) {
    IndexedCapability entry;
    push_weighted_field(entry.fields, name_field_weight, one_text(procedure.name));
    push_weighted_field(entry.fields, key_field_weight, one_text(underscores_as_spaces(procedure.key)));
    push_weighted_field(entry.fields, keyword_field_weight, procedure.keywords);
    push_weighted_field(entry.fields, topic_field_weight, one_text(underscores_as_spaces(procedure.topic)));
    std::vector<std::string> meanings;
    for (const InputSpec& input : procedure.inputs) meanings.push_back(input.meaning);
    for (const OutputSpec& output : procedure.outputs) meanings.push_back(output.meaning);
    push_weighted_field(entry.fields, meaning_field_weight, meanings);
    push_weighted_field(entry.fields, sentence_field_weight, joined(procedure.templates, procedure.questions));
    push_weighted_field(entry.fields, method_field_weight, one_text(procedure.method));
    entry.key = procedure.key;
    entry.name = procedure.name;
    entry.topic = procedure.topic.empty() ? "other" : underscores_as_spaces(procedure.topic);
    entry.method = procedure.method;
    entry.sentences = joined(procedure.templates, procedure.questions);
    entry.sentences.push_back(procedure.method);
    entry.kind = "procedure";
    return entry;
}

// Computes a smoothed inverse document frequency. df counts capabilities, not occurrences: the
// WordSet merges all fields first, so a word in three fields of one capability counts once. For 10
// capabilities and a word in 2 of them, the weight is ln(10/2 + 1) = ln 6 ≈ 1.79; a word in all 10
// gets ln 2 ≈ 0.69. Every indexed word therefore weighs more than zero.
WordWeights word_weights_of(const std::vector<IndexedCapability>& capabilities) {
    std::unordered_map<std::string, std::size_t, TransparentTextHash, std::equal_to<>> df;
    for (const IndexedCapability& capability : capabilities) {
        WordSet all;
        for (const WeightedField& field : capability.fields) all.insert(field.words.begin(), field.words.end());
        for (const std::string& word : all) ++df[word];
    }
    // The floor of 1 only matters for an empty pack, where df is empty and no division happens.
    const float n = static_cast<float>(std::max<std::size_t>(capabilities.size(), 1));
    WordWeights weights;
    weights.reserve(df.size());
    for (const auto& [word, count] : df) {
        // The quotient and the +1 are done in single precision before the logarithm, which changes
        // the last bits of some weights.
        const float quotient = n / static_cast<float>(count);
        const float sum = quotient + 1.0f;
        // The logarithm of the single-precision sum, rounded once.
        weights.emplace(word, static_cast<float>(std::log(static_cast<double>(sum))));
    }
    return weights;
}

}  // namespace zv::question_index_detail

namespace zv {

// Combines the string hashes in sequence: multiply by 1000003, then xor. The result depends on
// pair order, which is why input_signature sorts its pairs. An empty signature hashes to 0.
std::size_t InputSignatureHash::operator()(const InputSignature& signature) const noexcept {
    std::size_t h = 0;
    const std::hash<std::string> hash;
    for (const auto& [type, kind] : signature) {
        h = h * 1000003u ^ hash(type);
        h = h * 1000003u ^ hash(kind);
    }
    return h;
}

// Always appends exactly one field, even when the texts give no words. This keeps the number and
// order of fields per entry fixed.
void push_weighted_field(std::vector<WeightedField>& fields, float weight, std::span<const std::string> texts) {
    WeightedField field;
    field.weight = weight;
    for (const std::string& text : texts)
        for (std::string& word : content_words(text)) insert_text(field.words, std::move(word));
    fields.push_back(std::move(field));
}

// Gives one (type, kind) pair per input, with an empty type counted as "number". With
// required_only set, optional inputs are skipped. Sorting makes two procedures whose inputs differ
// only in declaration order share one signature.
InputSignature input_signature(std::span<const InputSpec> inputs, bool required_only) {
    InputSignature signature;
    for (const InputSpec& input : inputs) {
        if (required_only && !input.required) continue;
        signature.emplace_back(input.type.empty() ? "number" : input.type, input.kind);
    }
    sort_text_pairs(signature);
    return signature;
}

// A word that no capability mentions weighs 0, so it adds nothing to a name weight.
float word_weight(const QuestionIndex& index, std::string_view word) {
    const auto it = index.word_weights.find(word);
    return it == index.word_weights.end() ? 0.0f : it->second;
}

// The order of steps matters. Entries come first, relations before procedures, and name_words
// lines up with them by position. The word weights must exist before the name weights are summed
// from them.
QuestionIndex build_question_index(const ModelPack& pack) {
    namespace qi = question_index_detail;
    QuestionIndex index;
    index.capabilities.reserve(pack.relations.size() + pack.procedures.size());
    for (const Relation& relation : pack.relations) index.capabilities.push_back(qi::relation_entry(relation));
    for (const Procedure& procedure : pack.procedures) index.capabilities.push_back(qi::procedure_entry(procedure));

    index.word_weights = qi::word_weights_of(index.capabilities);
    index.vocabulary.reserve(index.word_weights.size());
    // Vocabulary is taken from the unordered weight map and then sorted, so its order does not
    // depend on hashing.
    for (const auto& [word, weight] : index.word_weights) index.vocabulary.push_back(word);
    sort_texts(index.vocabulary);

    // A form that read_documented_form rejects is left out without any report.
    for (const JsonValue& element : pack.forms)
        if (auto form = read_documented_form(element, pack)) index.forms.push_back(std::move(*form));

    // Symbols are stored lower-cased; bind_named_values looks them up by the token's lower-cased
    // text to spot another capability's symbol.
    for (const Relation& relation : pack.relations)
        for (const RelationSymbol& symbol : relation.symbols) insert_text(index.symbols, unicode::to_lower(symbol.name));
    for (const Procedure& procedure : pack.procedures)
        for (const InputSpec& input : procedure.inputs) insert_text(index.symbols, unicode::to_lower(input.symbol));

    index.name_words.reserve(index.capabilities.size());
    for (const IndexedCapability& capability : index.capabilities) {
        NameWords name;
        name.words = content_words(capability.name);
        sort_texts(name.words);
        // De-duplication makes a name that repeats a word count that word's weight only once.
        dedup_sorted_texts(name.words);
        for (const std::string& word : name.words) name.weight += word_weight(index, word);
        index.name_words.push_back(std::move(name));
    }

    for (const Procedure& procedure : pack.procedures) {
        // Each procedure is filed twice: under its required inputs, and under all its inputs plus
        // the marker pair ("*", "all"). The marker is appended after sorting, which keeps the
        // full-input keys apart from required-only keys.
        index.input_signatures[input_signature(procedure.inputs, true)].push_back(procedure.key);
        InputSignature all = input_signature(procedure.inputs, false);
        all.emplace_back("*", "all");
        index.input_signatures[std::move(all)].push_back(procedure.key);
    }
    return index;
}

}  // namespace zv
