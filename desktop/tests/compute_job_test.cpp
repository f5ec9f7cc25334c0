// The compute job from form to answer record, and the figure job that
// follows it on the same worker thread.
#include "core/compute_answer.hpp"
#include "core/explanation_document.hpp"
#include "core/figure_job.hpp"
#include "core/model_descriptors.hpp"

#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/json/json.hpp>
#include <zv/solve/answer_cache.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace compute_job_test {
namespace {

// The first built-in model; each test here that solves, searches descriptors or draws figures runs
// against it, so the Adam and dense-network keys below must be among its capabilities.
const orbista::BuiltinModel& model() { return desktop::builtin_models()[0]; }

// The form of the Adam capability as built from its worked example, so the compute tests below
// start from filled rows.
desktop::CapabilityForm adam_form() {
    std::optional<desktop::CapabilityForm> form = desktop::build_capability_form("ml_adam_step");
    // EXPECT_TRUE rather than ASSERT_TRUE, because ASSERT_TRUE cannot return a value here: a
    // missing form is recorded as a failure, and callers get an empty form instead of a
    // dereferenced empty optional.
    EXPECT_TRUE(form);
    return form ? *form : desktop::CapabilityForm{};
}

// Builds one form row. The type defaults to "number"; kind_unit is what decides below whether
// unit_text reaches the request at all.
desktop::FormRow row(std::string name, std::string value, std::string unit, std::string kind_unit,
                     std::string type = "number") {
    desktop::FormRow r;
    r.name = std::move(name);
    r.value_text = std::move(value);
    r.unit_text = std::move(unit);
    r.kind_unit = std::move(kind_unit);
    r.input_type = std::move(type);
    return r;
}

TEST(FormRequest, RowsBecomeTextInputsInFormOrder) {
    struct Case {
        std::vector<desktop::FormRow> rows;
        std::optional<std::string> target;
        std::string request;
    };
    // Traced cases: rows whose value is empty or only white space are left out; value and unit are
    // trimmed and joined with one space ("3 kg") only when kind_unit is a real unit, so a
    // kind_unit of "1" or "" drops the unit; a blank unit adds nothing; list text passes through
    // as written, its quotes escaped in the JSON.
    const Case cases[] = {
        {{row("a", "", "", "kg"), row("b", " \t", "", "")}, std::nullopt, R"({"key":"k","inputs":{},"target":null})"},
        // The row named like the target is left out even when filled.
        {{row("F", "3", "", "N"), row("m", "2", "", "kg")}, "F", R"({"key":"k","inputs":{"m":"2"},"target":"F"})"},
        {{row("m", " 3 ", " kg ", "kg")}, std::nullopt, R"({"key":"k","inputs":{"m":"3 kg"},"target":null})"},
        {{row("m", " 3 ", " kg ", "1")}, std::nullopt, R"({"key":"k","inputs":{"m":"3"},"target":null})"},
        {{row("m", " 3 ", " kg ", "")}, std::nullopt, R"({"key":"k","inputs":{"m":"3"},"target":null})"},
        {{row("m", "3", "  ", "kg")}, std::nullopt, R"({"key":"k","inputs":{"m":"3"},"target":null})"},
        {{row("w", "[1, \"2\"]", "", "")}, "x", R"({"key":"k","inputs":{"w":"[1, \"2\"]"},"target":"x"})"},
    };
    // Each case gets a fresh form with key "k", so the expected text always begins {"key":"k".
    for (const Case& c : cases) {
        desktop::CapabilityForm form;
        form.key = "k";
        form.rows = c.rows;
        form.target = c.target;
        EXPECT_EQ(desktop::form_request_text(form), c.request) << c.request;
    }
}

TEST(FormRequest, TheExplanationDocumentTypesTheValuesTheRequestKeepsAsText) {
    desktop::CapabilityForm form;
    form.key = "k";
    form.rows = {row("a", "+007", "", ""), row("b", "3", "kg", "kg"), row("c", "2", "kg", "1"),
                 row("d", " 1 ", "", "", "boolean"), row("e", "TRUE", "", "", "boolean")};
    // form_request gives both the request text, which keeps each value as trimmed text, and an
    // explanation document holding the same inputs typed: "+007" becomes 7, the boolean " 1 "
    // becomes true, "TRUE" stays a string, and c's unit is dropped because its kind_unit is "1".
    // Outputs stay empty until an answer is read.
    const desktop::FormRequest request = desktop::form_request(form);
    EXPECT_EQ(request.text,
              R"({"key":"k","inputs":{"a":"+007","b":"3 kg","c":"2","d":"1","e":"TRUE"},"target":null})");
    EXPECT_EQ(zv::write_json(request.explanation.value()),
              R"({"inputs":{"a":{"value":7,"unit":""},"b":{"value":3,"unit":"kg"},"c":{"value":2,"unit":""},)"
              R"("d":{"value":true,"unit":""},"e":{"value":"TRUE","unit":""}},"outputs":{}})");
}

TEST(TypedInputValue, FirstRuleThatApplies) {
    struct Case {
        const char* text;
        const char* type;
        const char* json;
    };
    // Rules in order: a boolean row first tries the six words, then every row tries a number, and
    // anything left is a string. Integers keep their digits even beyond 64 bits, exponent forms
    // become doubles ("1e3" gives 1000.0), and "1e999" stays text because it overflows a double.
    // "01" in a boolean row is no boolean word, so it is read as the number 1.
    const Case cases[] = {
        {"+007", "number", "7"},
        {"-000", "number", "-0"},
        {"-0012", "number", "-12"},
        // A boolean row by the engine's reading of booleans: its six words as
        // written, with any Unicode white space around them.
        {"true", "boolean", "true"},
        {"yes", "boolean", "true"},
        {"1", "boolean", "true"},
        {"false", "boolean", "false"},
        {"no", "boolean", "false"},
        {"0", "boolean", "false"},
        {" yes ", "boolean", "true"},
        {"\t1\n", "boolean", "true"},
        {"\u00a0no\u3000", "boolean", "false"},
        // Words the engine refuses stay texts; numbers it refuses stay numbers.
        {"TRUE", "boolean", "\"TRUE\""},
        {"True", "boolean", "\"True\""},
        {"YES", "boolean", "\"YES\""},
        {"fAlSe", "boolean", "\"fAlSe\""},
        {"y es", "boolean", "\"y es\""},
        {"on", "boolean", "\"on\""},
        {"", "boolean", "\"\""},
        {"1.0", "boolean", "1.0"},
        {"01", "boolean", "1"},
        {"2", "boolean", "2"},
        {"-1", "boolean", "-1"},
        // Only a boolean row reads the words.
        {"true", "number", "\"true\""},
        {"yes", "text", "\"yes\""},
        {"1", "number", "1"},
        {"1e3", "number", "1000.0"},
        {".5", "number", "0.5"},
        {"-2.50", "number", "-2.5"},
        {"1e999", "number", "\"1e999\""},
        {"e5", "number", "\"e5\""},
        {"1.2.3", "number", "\"1.2.3\""},
        {"[1, 2]", "list", "\"[1, 2]\""},
        {"12345678901234567890123", "number", "12345678901234567890123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zv::write_json(desktop::typed_input_value(c.text, c.type)), c.json) << c.text;
}

TEST(ReadAnswerText, SolvedAnswersBecomeValueLines) {
    // The key matches no descriptor and no descriptor pointer is passed, so labels can come only
    // from the form's rows and the answer gets no explanation.
    desktop::CapabilityForm form;
    form.key = "no_such_key";
    form.rows = {row("x", "1", "", "")};
    form.rows[0].label = "the x";
    // Each "values" entry is read by position as name, value, unit. A name that is not a string
    // becomes "", a missing or null value shows as "none" with exact text "null", the unit "1"
    // shows as empty, and the non-string assumption 2 is dropped. Six entries give six lines, the
    // malformed ones included.
    const desktop::ComputedAnswer answer = desktop::read_answer_text(
        R"({"outcome":"SOLVED","message":"ok","value":null,"unit":"",)"
        R"("values":[["x",0.30000000000000004,"1"],["flag",true,"m"],["gone",null],["s","text"],[1,2],"odd"],)"
        R"("name":"N","equation":"N = 2x","assumptions":["one",2,"three"]})",
        form, nullptr, desktop::ExplanationDocument());
    EXPECT_TRUE(answer.solved);
    EXPECT_EQ(answer.message, "ok");
    // The heading joins name and equation with ": ".
    EXPECT_EQ(answer.heading, "N: N = 2x");
    EXPECT_EQ(answer.assumptions, (std::vector<std::string>{"one", "three"}));
    EXPECT_FALSE(answer.explanation);
    struct Line {
        std::string name, label, value, exact, unit;
    };
    const Line expected[] = {
        {"x", "the x", "0.3", "0.30000000000000004", ""},  // shown short, kept exact
        {"flag", "", "true", "true", "m"},
        {"gone", "", "none", "null", ""},
        {"s", "", "text", "text", ""},
        {"", "", "2", "2", ""},
        {"", "", "none", "null", ""},
    };
    ASSERT_EQ(answer.lines.size(), std::size(expected));
    for (std::size_t i = 0; i < answer.lines.size(); ++i) {
        const desktop::ValueLine& line = answer.lines[i];
        EXPECT_EQ(line.name, expected[i].name) << i;
        EXPECT_EQ(line.label, expected[i].label) << i;
        EXPECT_EQ(line.value_text, expected[i].value) << i;
        EXPECT_EQ(line.exact_text, expected[i].exact) << i;
        EXPECT_EQ(line.unit, expected[i].unit) << i;
    }
}

TEST(ReadAnswerText, OutcomesMessagesAndTheSingleValue) {
    desktop::CapabilityForm form;
    form.key = "k";
    form.target = "F";
    struct Case {
        std::string text;
        std::string outcome;
        std::string message;
        std::vector<std::string> names;
        std::string heading;
    };
    // Empty or non-object text gives INTERNAL_ERROR with no message; a non-string outcome also
    // gives INTERNAL_ERROR but keeps the message. Without "values", or with an empty list, a
    // SOLVED answer's single value takes the answer's own target ("G") over the form's ("F"), and
    // a null value gives no line. The heading drops the name when it is missing and the equation
    // when it equals the name.
    const Case cases[] = {
        {"", "INTERNAL_ERROR", "", {}, ""},
        {"[1]", "INTERNAL_ERROR", "", {}, ""},
        {R"({"outcome":3,"message":"m"})", "INTERNAL_ERROR", "m", {}, ""},
        {R"({"outcome":"NEEDS_INPUT","message":"give m","value":1})", "NEEDS_INPUT", "give m", {}, ""},
        // Without "values" the one value is named by the answer's target,
        // else the chosen target.
        {R"({"outcome":"SOLVED","value":2,"unit":"N","target":"G","name":"Law","equation":"Law"})", "SOLVED", "",
         {"G"}, "Law"},
        {R"({"outcome":"SOLVED","value":2,"values":[],"equation":"F = m a"})", "SOLVED", "", {"F"}, ": F = m a"},
        {R"({"outcome":"SOLVED","value":null,"name":"n"})", "SOLVED", "", {}, "n"},
    };
    for (const Case& c : cases) {
        const desktop::ComputedAnswer answer =
            desktop::read_answer_text(c.text, form, nullptr, desktop::ExplanationDocument());
        EXPECT_EQ(answer.outcome, c.outcome) << c.text;
        EXPECT_EQ(answer.message, c.message) << c.text;
        EXPECT_EQ(answer.solved, c.outcome == "SOLVED") << c.text;
        std::vector<std::string> names;
        for (const desktop::ValueLine& line : answer.lines) names.push_back(line.name);
        EXPECT_EQ(names, c.names) << c.text;
        EXPECT_EQ(answer.heading, c.heading) << c.text;
    }
}

// Solves first so the thread's cache holds an answer, then shows that a request that fails to
// parse is answered with UNRECOGNIZED_FORMAT without emptying that slot.
TEST(SolveRequestText, TextThatIsNoJsonLeavesTheCachedAnswerAlone) {
    const desktop::ComputeResult solved = desktop::compute_answer(model(), adam_form());
    ASSERT_TRUE(solved.answer.solved);
    const std::string refusal = desktop::solve_request_text(model().model(), "{not json");
    // rfind(prefix, 0) == 0 is a prefix check: only the start of the message is fixed, since the
    // parser's wording follows it.
    EXPECT_EQ(refusal.rfind(R"({"outcome":"UNRECOGNIZED_FORMAT","message":"not a JSON request: )", 0), 0u) << refusal;
    EXPECT_TRUE(zv::answer_cache_slot().has_value());
}

TEST(ComputeAnswer, TheWorkedExampleOfAdamIsSolvedAndExplained) {
    const desktop::ComputeResult result = desktop::compute_answer(model(), adam_form());
    const desktop::ComputedAnswer& answer = result.answer;
    EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
    // Inputs appear in the form's row order, with the worked example's values as text; no target
    // is chosen.
    EXPECT_EQ(result.request_text,
              R"({"key":"ml_adam_step","inputs":{"w":"1, -2","grad":"0.5, -1","m":"0, 0","v":"0, 0","t":"1",)"
              R"("lr":"0.001","beta1":"0.9","beta2":"0.999","eps":"1e-08"},"target":null})");
    ASSERT_EQ(answer.lines.size(), 3u);
    EXPECT_EQ(answer.lines[0].name, "m_new");
    EXPECT_EQ(answer.lines[0].label, "beta1 m + (1 - beta1) g");
    EXPECT_EQ(answer.lines[2].name, "w_new");
    EXPECT_EQ(answer.lines[2].label, "parameters after the step");
    ASSERT_TRUE(answer.explanation);
    EXPECT_EQ(answer.explanation->rfind("This calculation performs one update of the Adam optimizer at step 1.", 0), 0u)
        << *answer.explanation;
    // The explanation must quote w_new exactly as the value line shows it.
    EXPECT_NE(answer.explanation->find(answer.lines[2].value_text), std::string::npos) << *answer.explanation;
    EXPECT_GE(answer.elapsed_ms, 0.0);
}

TEST(ComputeAnswer, AnAnswerThatIsNotSolvedClearsTheThreadsCachedAnswer) {
    ASSERT_TRUE(desktop::compute_answer(model(), adam_form()).answer.solved);
    ASSERT_TRUE(zv::answer_cache_slot().has_value());
    // Clearing every value sends {"inputs":{}}, which the engine answers with NEEDS_INPUT; the
    // slot filled by the earlier solve is then empty rather than still holding the Adam answer.
    desktop::CapabilityForm empty = adam_form();
    for (desktop::FormRow& r : empty.rows) r.value_text.clear();
    const desktop::ComputeResult result = desktop::compute_answer(model(), empty);
    EXPECT_EQ(result.answer.outcome, "NEEDS_INPUT");
    EXPECT_FALSE(result.answer.message.empty());
    EXPECT_TRUE(result.answer.lines.empty());
    EXPECT_FALSE(result.answer.explanation);
    EXPECT_EQ(result.request_text, R"({"key":"ml_adam_step","inputs":{},"target":null})");
    EXPECT_FALSE(zv::answer_cache_slot().has_value());
}

// The dense-network parameter count explained by its short template (the
// standard one never names the bias): the worked example, and its bias
// written in the other spellings that the engine reads as the same truth.
TEST(ComputeAnswer, TheShortExplanationOfTheDenseParameterCountSaysYesOrNoForItsBias) {
    const std::string key = "ml_dense_parameter_count";
    const zv::ModelDescriptor* built = desktop::descriptor_of(model());
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->cap(key), nullptr);
    ASSERT_NE(built->explanation(key), nullptr);
    // A descriptor with the same id and capability but only the short template (the second Explain
    // member left empty), so read_answer_text must render the short one.
    zv::ModelDescriptor short_only;
    short_only.id = built->id;
    short_only.caps.emplace(key, *built->cap(key));
    short_only.explain.emplace(key, zv::Explain{built->explanation(key)->short_template, std::nullopt});

    std::optional<desktop::CapabilityForm> example = desktop::build_capability_form(key);
    ASSERT_TRUE(example);
    desktop::FormRow* bias = nullptr;
    // The pointer into example->rows stays valid because example is not changed afterwards; each
    // case edits its own copy.
    for (desktop::FormRow& r : example->rows)
        if (r.name == "bias") bias = &r;
    ASSERT_NE(bias, nullptr);
    ASSERT_EQ(bias->value_text, "true");  // the worked example's own spelling

    const std::string sizes = "The total number of trainable parameters is ";
    // With bias: 784*128 + 128 + 128*10 + 10 = 101770; without: 100352 + 1280 = 101632.
    const std::string with_bias = sizes + "101770, derived from layer sizes 784, 128, 10 with bias setting yes.";
    const std::string without = sizes + "101632, derived from layer sizes 784, 128, 10 with bias setting no.";
    struct Case {
        const char* bias;
        const std::string& explanation;
    };
    // Every spelling that the boolean reading accepts, including white space and non-breaking
    // spaces around the word, must give the same sentence as the canonical true or false.
    const Case cases[] = {
        {"true", with_bias}, {"1", with_bias},    {"yes", with_bias}, {" yes ", with_bias},
        {"false", without},  {"0", without},      {"no", without},    {"\u00a00\u00a0", without},
    };
    for (const Case& c : cases) {
        desktop::CapabilityForm form = *example;
        for (desktop::FormRow& r : form.rows)
            if (r.name == "bias") r.value_text = c.bias;
        desktop::FormRequest request = desktop::form_request(form);
        // Solves through the request text directly, then moves the request's explanation document
        // into read_answer_text, where the answer's outputs fill it.
        const std::string answer_text = desktop::solve_request_text(model().model(), request.text);
        const desktop::ComputedAnswer answer =
            desktop::read_answer_text(answer_text, form, &short_only, std::move(request.explanation));
        EXPECT_EQ(answer.outcome, "SOLVED") << c.bias << ": " << answer.message;
        EXPECT_EQ(answer.explanation, std::optional<std::string>(c.explanation)) << c.bias;
    }
}

// A clock that stands still: the figures' wall-clock cap never ends a sweep
// early, so every run draws the same figures however slow the build.
zv::FigureClock still_clock() {
    // The clock returns zero on every call, so no time appears to pass during a sweep.
    return [] { return std::chrono::nanoseconds(0); };
}

std::vector<std::string> texts_of(const std::vector<desktop::RasterFigure>& figures) {
    std::vector<std::string> texts;
    // Joins every field but the raster, so figures drawn at different scales and themes can still
    // be compared as equal.
    for (const desktop::RasterFigure& f : figures) texts.push_back(f.slug + "|" + f.title + "|" + f.caption + "|" + f.svg);
    return texts;
}

TEST(FiguresForAnswer, TheSameThreadReusesTheAnswerAFreshThreadSolvesAgain) {
    const desktop::ComputeResult result = desktop::compute_answer(model(), adam_form());
    ASSERT_TRUE(result.answer.solved);
    // After the solve, the answer can be found under the key that figure_cache_key derives from
    // the parsed request, which is where the figure job looks.
    ASSERT_TRUE(zv::find_cached_answer(zv::figure_cache_key(*zv::parse_json(result.request_text))));
    const std::vector<desktop::RasterFigure> here =
        desktop::figures_for_answer_on_clock(model(), result.request_text, false, 2.0f, still_clock());
    ASSERT_FALSE(here.empty());
    EXPECT_LE(here.size(), 4u);
    for (const desktop::RasterFigure& f : here) {
        ASSERT_TRUE(f.image) << f.slug;
        // Scale 2.0 gives 1040 x 680; the fresh thread below, at scale 1.0, gets 520 x 340.
        EXPECT_EQ(f.image->width, 1040u);
        EXPECT_EQ(f.image->height, 680u);
    }
    EXPECT_TRUE(zv::answer_cache_slot().has_value()) << "the figure job only reads the cache";

    std::vector<desktop::RasterFigure> fresh;
    bool fresh_cache_empty = false;
    // A new thread starts with an empty cache slot, as checked first, so its figure job cannot
    // reuse the answer solved on this thread.
    std::thread([&] {
        fresh_cache_empty = !zv::answer_cache_slot().has_value();
        fresh = desktop::figures_for_answer_on_clock(model(), result.request_text, true, 1.0f, still_clock());
    }).join();
    EXPECT_TRUE(fresh_cache_empty);
    // The same figures whatever the thread, theme and scale.
    ASSERT_EQ(fresh.size(), here.size());
    EXPECT_EQ(texts_of(fresh), texts_of(here));
    for (const desktop::RasterFigure& f : fresh) {
        ASSERT_TRUE(f.image);
        EXPECT_EQ(f.image->width, 520u);
        EXPECT_EQ(f.image->height, 340u);
    }
    const auto light_small =
        desktop::figures_for_answer_on_clock(model(), result.request_text, false, 1.0f, still_clock());
    ASSERT_EQ(light_small.size(), fresh.size());
    // Same texts, but the dark and light rasters of the first figure must differ in their pixels.
    EXPECT_NE(light_small[0].image->rgba, fresh[0].image->rgba) << "the dark theme recolours the greys";
}

TEST(FiguresForAnswer, UnreadableRequestsAndListsGiveNoFigures) {
    // A request that fails to parse, a list text that is not an array, and an array followed by
    // extra text all give no figures.
    EXPECT_TRUE(desktop::figures_for_answer(model(), "{oops", false, 1.0f).empty());
    EXPECT_TRUE(desktop::raster_figures_of_list("{}", false, 1.0f).empty());
    EXPECT_TRUE(desktop::raster_figures_of_list("[] x", false, 1.0f).empty());
    // Entries are kept even when malformed: a non-string title reads as "", an svg the rasteriser
    // cannot draw leaves image empty, and the bare 5 becomes a figure with an empty slug.
    const auto figures = desktop::raster_figures_of_list(R"([{"slug":"s","title":7,"svg":"<svg"},5])", false, 1.0f);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].slug, "s");
    EXPECT_EQ(figures[0].title, "");
    EXPECT_FALSE(figures[0].image) << "a figure the rasteriser cannot draw stays, without an image";
    EXPECT_EQ(figures[1].slug, "");
}

TEST(FigureRequestMembers, BudgetAndTimeHint) {
    const auto member = [](const char* json) { return zv::parse_json(json).value(); };
    // A budget is only a JSON integer from 0 to 2^64 - 1; strings, negatives, and integral values
    // written as 5.0 or 1e2 are refused, as is one past the maximum.
    const std::pair<const char*, std::optional<std::uint64_t>> budgets[] = {
        {"50", 50},           {"\"50\"", std::nullopt}, {"-5", std::nullopt}, {"5.0", std::nullopt},
        {"1e2", std::nullopt}, {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", std::nullopt},          {"0", 0},
    };
    for (const auto& [json, budget] : budgets) {
        const zv::JsonValue value = member(json);
        EXPECT_EQ(desktop::figure_budget(&value), budget) << json;
    }
    // A missing member gives no budget.
    EXPECT_EQ(desktop::figure_budget(nullptr), std::nullopt);
    // A time hint must be a positive number: zero, negatives, strings, and 1e999 (past the double
    // range) give no hint, while fractions such as 0.5 pass.
    const std::pair<const char*, std::optional<double>> hints[] = {
        {"20", 20.0}, {"0", std::nullopt}, {"-3", std::nullopt}, {"\"20\"", std::nullopt}, {"0.5", 0.5},
        {"1e999", std::nullopt},
    };
    for (const auto& [json, hint] : hints) {
        const zv::JsonValue value = member(json);
        EXPECT_EQ(desktop::figure_time_hint(&value), hint) << json;
    }
}

}  // namespace
}  // namespace compute_job_test
