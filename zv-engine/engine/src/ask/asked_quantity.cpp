// The asked quantity of the reading of one procedure: its target and the word
// that singles the result out, then the asked phrase with the reading score.
#include <algorithm>

#include "reading_passes.hpp"
#include "zv/ask/asked_output.hpp"
#include "zv/ask/question_words.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::asked_quantity {

// Added to the reading score when the target is the procedure's primary output.
constexpr float primary_output_bonus = 1.5f;
// Head words shorter than this are treated as written symbols. add_asked_output also skips target
// pieces shorter than this.
constexpr std::size_t min_content_chars = 3;

// Gives the same count either way round; the smaller set is iterated and looked up in the larger.
std::size_t shared_word_count(const WordSet& a, const WordSet& b) {
    return a.size() <= b.size() ? common_word_count(a, b) : common_word_count(b, a);
}

void add_words(WordSet& set, std::string_view text) {
    for (std::string& word : content_words(text)) insert_text(set, std::move(word));
}

const OutputSpec* output_named(const Procedure& procedure, std::string_view symbol) {
    for (const OutputSpec& output : procedure.outputs)
        if (output.symbol == symbol) return &output;
    return nullptr;
}

// The head words of the meaning's phrase, taken from phrase_words over all of the meaning's
// tokens.
std::vector<std::string> meaning_head(std::string_view meaning) {
    const QuestionTokens tokens = tokenise_question(meaning);
    return phrase_words(tokens, 0, tokens.size()).head;
}

// Words of the capability an asked head word must be among.
WordSet capability_words(const Procedure& procedure, const std::optional<std::string>& target) {
    // Built from the name, topic and keywords. With a target, it also takes the meaning of the
    // output with that symbol (if there is one), the symbol's underscore pieces in word form, and
    // the whole symbol form.
    WordSet words;
    add_words(words, procedure.name);
    add_words(words, procedure.topic);
    for (const std::string& keyword : procedure.keywords) add_words(words, keyword);
    if (!target) return words;
    if (const OutputSpec* output = output_named(procedure, *target)) add_words(words, output->meaning);
    const std::string symbol = unicode::to_lower(*target);
    for (std::string& piece : reading_passes::split_normalised(symbol, '_'))
        if (!piece.empty()) insert_text(words, std::move(piece));
    insert_text(words, word_form(symbol));
    return words;
}

// Words of the results and inputs a qualifier word must be among.
WordSet result_words(const Procedure& procedure) {
    // Unlike capability_words, this covers the meanings of all outputs and inputs and each
    // output's symbol form, and leaves out the topic.
    WordSet words;
    add_words(words, procedure.name);
    for (const OutputSpec& output : procedure.outputs) {
        add_words(words, output.meaning);
        insert_text(words, word_form(unicode::to_lower(output.symbol)));
    }
    for (const InputSpec& input : procedure.inputs) add_words(words, input.meaning);
    for (const std::string& keyword : procedure.keywords) add_words(words, keyword);
    return words;
}

// Words that neither check looks at: stop words and generic data nouns.
bool passed_over(std::string_view word) { return is_stop_word(word) || is_generic_data_word(word); }

// A hyphenated word whose pieces the capability holds, short and common
// pieces not counted.
bool pieces_in(std::string_view word, const WordSet& words) {
    // A word without a hyphen never passes here; it had to match as a whole.
    if (word.find('-') == std::string_view::npos) return false;
    for (const std::string& piece : reading_passes::split_normalised(word, '-')) {
        // Pieces of one or two code points and passed-over pieces are not required. For example,
        // "x-ray" needs only "ray". A word whose pieces are all skipped passes.
        if (unicode::count_code_points(piece) <= 2 || passed_over(piece)) continue;
        if (!words.contains(piece)) return false;
    }
    return true;
}

// Records at most one doubt and stops at the first head word that is too short or not a capability
// word.
void check_head_words(const std::vector<std::string>& head, const WordSet& words, CapabilityReading& reading) {
    for (const std::string& word : head) {
        const std::string form = word_form(word);
        if (passed_over(form)) continue;
        // For example, a two-letter head word is reported as a symbol and is not looked up.
        if (unicode::count_code_points(form) < min_content_chars) {
            reading.doubts.push_back("the asked quantity is written as the symbol '" + form + "'");
            return;
        }
        // The word form is looked up whole, but the hyphen pieces are split from the original
        // word.
        if (words.contains(form) || pieces_in(word, words)) continue;
        reading.doubts.push_back("the asked '" + form + "' is not a word of this capability");
        return;
    }
}

void check_qualifier(const std::vector<std::string>& qualifier, const Procedure& procedure,
                     CapabilityReading& reading) {
    const WordSet words = result_words(procedure);
    for (const std::string& word : qualifier) {
        // Each hyphen piece, in word form, must be a result word unless it is passed over. The
        // first piece that is neither gives one doubt and ends the check.
        for (const std::string& piece : reading_passes::split_normalised(word, '-')) {
            if (passed_over(piece) || words.contains(piece)) continue;
            reading.doubts.push_back("the question asks about a result of '" + piece +
                                     "', which this capability does not name");
            return;
        }
    }
}

}  // namespace zv::asked_quantity

namespace zv::reading_passes {

void add_asked_output(const PassInput& in, CapabilityReading& reading) {
    namespace aq = asked_quantity;
    // add_asked_phrase reads reading.target, so this pass must run first.
    reading.target = asked_output(in.procedure, in.tokens);
    if (!reading.target) {
        reading.doubts.emplace_back("the question does not name a result this capability gives");
        return;
    }
    const OutputSpec* output = aq::output_named(in.procedure, *reading.target);
    // A target that matches no output symbol ends the pass without a doubt.
    if (output == nullptr) return;
    const std::vector<std::string> head = aq::meaning_head(output->meaning);
    // Every head word except the last is checked. For a head of "annual", "interest", "rate", only
    // "annual" and "interest" must appear among the question's words.
    for (std::size_t i = 0; i + 1 < head.size(); ++i) {
        for (const std::string& piece : split_normalised(head[i], '-')) {
            // Short pieces, passed-over pieces and pieces the question contains are skipped. The
            // first other piece raises one doubt.
            if (unicode::count_code_points(piece) < aq::min_content_chars || aq::passed_over(piece) ||
                in.question_words.contains(piece))
                continue;
            reading.doubts.push_back("the result is the '" + piece + "' one, which the question does not say");
            return;
        }
    }
}

void add_asked_phrase(const PassInput& in, CapabilityReading& reading) {
    namespace aq = asked_quantity;
    const auto [start, end] = asked_clause(in.tokens);
    PhraseWords phrase;
    // The phrase is built only when the asked phrase has words. Otherwise the head stays empty and
    // the doubt below is raised.
    if (!asked_phrase_words(in.tokens).empty()) {
        // A question verb at the start of the clause is left out of the phrase.
        const bool verb = in.tokens[start].kind == TokenKind::Word && is_question_verb(in.tokens[start].lower);
        phrase = phrase_words(in.tokens, verb ? start + 1 : start, end);
    }
    if (phrase.head.empty()) reading.doubts.emplace_back("the question does not say which quantity it asks for");
    WordSet asked;
    for (const std::string& word : phrase.head) add_content_word(asked, word);
    for (const std::string& word : phrase.qualifier) add_content_word(asked, word);

    if (reading.target) {
        WordSet target_words;
        for (const OutputSpec& output : in.procedure.outputs)
            if (output.symbol == *reading.target) aq::add_words(target_words, output.meaning);
        insert_text(target_words, word_form(unicode::to_lower(*reading.target)));
        // The score is the number of asked head and qualifier words found among the target's
        // meaning words and symbol form. For example, 2 shared words on the primary output give 2
        // + 1.5 = 3.5.
        const std::size_t shared = aq::shared_word_count(asked, target_words);
        reading.reading_score = static_cast<float>(shared);
        if (*reading.target == in.procedure.primary) reading.reading_score += aq::primary_output_bonus;
        for (const InputSpec& input : in.procedure.inputs) {
            // An input that shares strictly more asked words than the target suggests the question
            // asks for that input. Only the first such input is reported.
            if (aq::shared_word_count(asked, input_word_set(input)) > shared) {
                reading.doubts.push_back("the asked quantity is the input " + input.symbol);
                break;
            }
        }
    }
    // Runs with or without a target. Without one, the capability words come only from the name,
    // topic and keywords.
    aq::check_head_words(phrase.head, aq::capability_words(in.procedure, reading.target), reading);
    if (!phrase.qualifier.empty()) aq::check_qualifier(phrase.qualifier, in.procedure, reading);
}

}  // namespace zv::reading_passes
