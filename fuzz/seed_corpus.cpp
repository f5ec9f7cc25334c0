// The starting corpus of every fuzz target: the documented questions of the
// built-in model as requests and inputs, the unit table, and small
// hand-picked texts for the runtime's readers.
#include "fuzz_targets.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/json/json.hpp>
#include <zv/pack/model_pack.hpp>
#include <zv/units/unit_table.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace seed_corpus {

using Corpus = std::map<std::string, std::vector<std::string>>;

// Prepends the byte a target reads first with take_byte. For example, selected(3, "1 2") is the
// byte 0x03 followed by "1 2", which input_readers reads as type 3 % 8 = integer.
std::string selected(std::uint8_t selector, std::string_view text) {
    return std::string(1, static_cast<char>(selector)) + std::string(text);
}

// An input value as a person would type it into a form.
std::string typed_text(const zv::JsonValue& value) {
    // A string input gives its characters unquoted, as a person would type them into a field. Any
    // other value, such as a number or a list, gives its written JSON.
    return value.is_string() ? value.as_string() : zv::write_json(value);
}

// For each form this adds a sampled question and one {key, inputs} document for solve_request and
// json_reader. For each procedure with the form's key it also adds a solve_inputs seed and typed
// input_readers seeds.
void add_documented_forms(Corpus& corpus) {
    const zv::ModelPack& pack = orbista::builtin_model();
    // These are the first five kTypes of input_readers in the same order, so index t here is the
    // selector that picks that type there.
    static constexpr std::string_view kReaderTypes[] = {"vector", "matrix", "edges", "integer", "number"};
    std::size_t form_number = 0;
    for (const zv::JsonValue& form : pack.forms) {
        // Every eighth documented question: a question takes tens of
        // milliseconds under the sanitizers, and libFuzzer runs all seeds
        // before its time limit counts.
        const zv::JsonValue* question = form.find("q");
        // form_number counts every form, so forms 0, 8, 16 and so on are sampled. A sampled form
        // without a text q adds no question.
        if (form_number++ % 8 == 0 && question != nullptr && question->is_string())
            corpus["ask_question"].push_back(question->as_string());
        const zv::JsonValue* key = form.find("key");
        const zv::JsonValue* inputs = form.find("inputs");
        // Without a text key and an object of inputs no request can be built, though the question
        // above may already have been taken.
        if (key == nullptr || inputs == nullptr || !key->is_string() || !inputs->is_object()) continue;
        zv::JsonValue request = zv::JsonValue::object();
        request.append_member("key", *key);
        request.append_member("inputs", *inputs);
        const std::string document = zv::write_json(request);
        corpus["solve_request"].push_back(document);
        corpus["json_reader"].push_back(document);

        // selected() keeps only the low byte of p, and solve_inputs takes that byte modulo the
        // procedure count. With up to 256 procedures, this seed therefore reaches procedure p
        // itself.
        for (std::size_t p = 0; p < pack.procedures.size(); ++p) {
            const zv::Procedure& procedure = pack.procedures[p];
            if (procedure.key != key->as_string()) continue;
            std::string lines;
            // Lines follow the declared input order, because solve_inputs pairs line i with
            // inputs[i]. An input absent from the form leaves an empty line, so later inputs keep
            // their places.
            for (std::size_t i = 0; i < procedure.inputs.size(); ++i) {
                const zv::JsonValue* value = inputs->find(procedure.inputs[i].symbol);
                if (i > 0) lines += '\n';
                if (value != nullptr) lines += typed_text(*value);
                for (std::size_t t = 0; value != nullptr && t < std::size(kReaderTypes); ++t) {
                    if (procedure.inputs[i].type == kReaderTypes[t]) {
                        corpus["input_readers"].push_back(selected(static_cast<std::uint8_t>(t), typed_text(*value)));
                    }
                }
            }
            corpus["solve_inputs"].push_back(selected(static_cast<std::uint8_t>(p), lines));
        }
    }
}

// Questions in words that no documented question matches: named values in
// another order, unnamed numbers and lists, choices, units and doubts.
void add_questions_in_words(Corpus& corpus) {
    for (const char* text : {"Adam step: lr = 0.001, w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, -1], t = 1, "
                             "beta1 = 0.9, beta2 = 0.999, eps = 1e-08, not bias-corrected",
                             "Softmax with temperature 2 of the logits [1, 2, 3]",
                             "Cohen's kappa with linear weights of the ratings [0, 1, 2] and [0, 2, 2]",
                             "K-fold sizes for 10 samples and 3 folds, 2^10 and 20 %",
                             "What is the MAE of the labels (1, 2) and (3, 4)? values 3, 5, 7 and 9",
                             "Distance at a speed of 3 m/s for 2 s: m = 3 kg, norm = l2 squared, k = 1e999"}) {
        corpus["ask_question"].emplace_back(text);
    }
}

void add_units(Corpus& corpus) {
    // Every unit-table symbol comes first, then compound, non-ASCII and quantity texts. unit_text
    // also passes each whole text to split_quantity.
    for (const zv::UnitTableEntry& entry : zv::unit_table()) corpus["unit_text"].emplace_back(entry.symbol);
    for (const char* text : {"km/h", "m^2", "kg*m/s^2", "kg·m²/s²", "1/s", "mol/L", "°C", "degC", "km^3/(kg*s^2)",
                             "3.5 km/h", "-2e3m", ".5", "12 kWh"}) {
        corpus["unit_text"].emplace_back(text);
    }
}

void add_runtime_texts(Corpus& corpus) {
    // Each text seeds both number targets. They cover signed zero, values past the double range,
    // infinity and NaN spellings, underscores inside spaces, the smallest subnormal and largest
    // finite double, and 2^53 + 1, which no double holds exactly.
    for (const char* text : {"0", "-0", "1.5", "1e400", "-1e-400", "inf", "-Infinity", "nan", "  12_345.6_7  ",
                             "0.1", "5e-324", "1.7976931348623157e308", "9007199254740993", "+.5e-3"}) {
        corpus["number_text"].emplace_back(text);
        corpus["number_constructors"].emplace_back(text);
    }
    for (const char* text : {"1/3", " -22/7 ", "3.25", "1e-5", "0x1f", "1_000_000", "123456789012345678901234567890"}) {
        corpus["number_constructors"].emplace_back(text);
    }
    const char* specs[] = {"", ">10.3f", "+,.2e", "08.3%", "^#20x", "_b", "=+12,d", ".12g", "<*30s", ".3"};
    // Each spec is paired with selector bytes 0 to 13, giving 14 × 10 = 140 format_spec seeds, the
    // empty spec among them.
    for (std::uint8_t value = 0; value < 14; ++value) {
        for (const char* spec : specs) corpus["format_spec"].push_back(selected(value, spec));
    }
    const char* regexes[][3] = {{"(\\d+)-(\\d+)", "10-20 and 30-40", "\\2:\\1"},
                                {"(?P<word>\\w+)\\s*", "alpha beta  gamma", "<\\g<word>>"},
                                {"(?i)a(b|c)*d", "xABCBCd abd", "-"},
                                {"(?:a+)+b", "aaaaaaaaaaaaaaaaab", ""},
                                {"^\\s*$|(?m)x$", "x\nx\n", "y"},
                                {"(?<=a)b(?!c)", "abacab", "B"}};
    for (std::uint8_t method = 0; method < 7; ++method) {
        for (const auto& r : regexes) {
            // Selectors 0 to 6 cover every entry of regex's kMethods. Fields are joined by NUL
            // bytes for take_text('\0'), and starting from std::string keeps each '\0' inside the
            // seed, where a C string would end.
            corpus["regex"].push_back(selected(method, std::string(r[0]) + '\0' + r[1] + '\0' + r[2]));
        }
    }
    // Patterns whose work the engine's step counts miss, over long runs:
    // each call must end within its time.
    const std::pair<const char*, std::size_t> runaway[] = {{"\\w*\\w*!|z", 1500}, {"\\w*\\w*!|z", 2000},
                                                           {"\\w*\\w*!|z", 4000}, {"a*a*c|z", 4000},
                                                           {"\\w*?\\w*?!|z", 1000}};
    for (std::uint8_t method = 0; method < 7; ++method) {
        for (const auto& [pattern, length] : runaway) {
            // Subjects hold only 'a' and are 1000 to 4000 long, so no '!', 'c' or 'z' that the
            // patterns need appears and no attempt matches. This gives 7 × 5 = 35 seeds.
            const std::string subject(length, 'a');
            corpus["regex"].push_back(selected(method, std::string(pattern) + '\0' + subject + '\0' + "-"));
        }
    }
    for (const char* text : {"[1, 2, 3]", "1 2 3", "[[1, 2], [3, 4]]", "1 2; 3 4", "A-B 4, B–C 2.5; C D 1", "12",
                             "1,000", "true", "micro"}) {
        // Selectors 0 to 7 pick each kTypes entry with the 0x10, 0x20 and 0x80 bits clear, so
        // there are no length bounds and no JSON reading.
        for (std::uint8_t type = 0; type < 8; ++type) corpus["input_readers"].push_back(selected(type, text));
    }
    // 0x80 sets the JSON bit and 0x80 % 8 = 0 picks vector, while 0x81 % 8 = 1 picks matrix.
    corpus["input_readers"].push_back(selected(0x80, "[1, 2.5, \"3\"]"));
    corpus["input_readers"].push_back(selected(0x81, "[[1, 2], [3, 4]]"));
    // This document holds negative zero, a number past the double range and escapes with a
    // surrogate pair, for json_reader's write-and-read-back check.
    corpus["json_reader"].emplace_back(R"({"a": [1, -0, 1e400, "\u00e9\ud83d\ude00"], "b": {"c": null}})");
    // The literal is split after \xAC because the next character, 'a', is a hex digit and would
    // otherwise join the escape. The non-ASCII bytes exercise logic_text's character-boundary
    // checks.
    for (const char* text : {"a = 1, b = false", "x: True; y=t", "(p -> q) <-> r", "NOT x AND y_2 | 1",
                             "\xC2\xAC" "a \xE2\x88\xA7 b \xE2\x87\x94 c", "a <=> b => c"}) {
        corpus["logic_text"].emplace_back(text);
    }
    for (const char* text : {"2x^2 + sin\u00b2(x)", "(x+1)(x-1)", "sin^2(x) + cos**3 (2x)", "[x+1]*{2}",
                             "x\u00b7y - 2\u03c0 + x\u2212" "1", "xyz(t + e)", "sqrt(12) + 12**(1/2)", "sin(pi/4)",
                             "tan(7*pi/6) - cot(pi/3)", "(3/2)**(1/2) * 2**(-1/2)", "exp(log(x)) + log(e^y)",
                             "arcsin(1) + arccos(-1/2) + atan(-1)", "((x^2)^(1/2))^3", "0.1 + 2.5e-3 - 1_000",
                             "(x + y)**64 / (x - y)**-64", "(\nx\n+1) # comment", "((9**64)**64)**64",
                             "x if y else z", "lambda t: t", "f(x for x in y)", "1/(x - x)", "\xce\xb8 + 1",
                             "sinh(x)*cosh(-x) - tanh(2 - x)", "2**(1/4294967291)", "(2**64)**(1/3)"}) {
        corpus["expression_reader"].emplace_back(text);
    }
}

}  // namespace seed_corpus

// The whole corpus is built first and then written. Corpus is a std::map, so folders are written
// in target-name order and seeds in the order they were added.
int fuzz::write_seed_corpus(const char* dir) {
    seed_corpus::Corpus corpus;
    seed_corpus::add_documented_forms(corpus);
    seed_corpus::add_questions_in_words(corpus);
    seed_corpus::add_units(corpus);
    seed_corpus::add_runtime_texts(corpus);
    for (const auto& [target, seeds] : corpus) {
        const std::filesystem::path folder = std::filesystem::path(dir) / target;
        std::filesystem::create_directories(folder);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            // Binary mode keeps selector and NUL bytes unchanged. trunc overwrites a seed file of
            // the same name, but files numbered past the current count stay.
            std::ofstream out(folder / ("seed-" + std::to_string(i)), std::ios::binary | std::ios::trunc);
            out << seeds[i];
            // Checking !out after the write catches both a file that did not open and a failed
            // write. The first failure returns 1, which LLVMFuzzerInitialize passes to std::exit.
            if (!out) {
                std::fprintf(stderr, "fuzz seeds: cannot write %s\n", (folder / ("seed-" + std::to_string(i))).c_str());
                return 1;
            }
        }
    }
    return 0;
}
