// Loading a model data document of the size the desktop embeds: about 670 kB
// with 107 procedures carrying long texts and about 500 documented questions.
// Target: well under 50 ms per load.
#include <zv/pack/model_pack.hpp>
#include <zv/pack/model_pack_loader.hpp>
#include <zv/units/unit_text.hpp>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Appends the seed and a space until the text reaches the length, then cuts it to exactly that
// length, so the result may end mid-word. For example, seed "ab" with length 5 grows to "ab ab "
// and is cut to "ab ab". Length 0 returns an empty text.
std::string repeat_words(const std::string& seed, std::size_t length) {
    std::string text;
    while (text.size() < length) text += seed + " ";
    text.resize(length);
    return text;
}

// Adds quotes but escapes nothing, so each text passed here is built without double quotes or
// backslashes.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Builds one procedure object as JSON text by concatenation. Its key
// "ml_synthetic_procedure_<index>" is the key that synthetic_form points at. The repeated texts (a
// 300-character method, 3 assumptions of 200, 2 templates of 150, 6 questions of 110, plus input
// and output meanings) supply the bulk of the document.
std::string synthetic_procedure(int index) {
    const std::string key = "ml_synthetic_procedure_" + std::to_string(index);
    std::string p = "{";
    p += "\"key\":" + quoted(key) + ",";
    p += "\"name\":" + quoted("Synthetic procedure number " + std::to_string(index)) + ",";
    p += "\"method\":" + quoted(repeat_words("weighted sum of the inputs, scaled by the rate", 300)) + ",";
    p += "\"primary\":\"result\",";
    p += "\"topic\":\"optimizers\",\"native\":true,\"keywords\":[],";
    p += "\"structured_example\":" + quoted("solve('" + key + "', x='[1, 2, 3]', rate=0.1, steps=10)") + ",";
    p += "\"assumptions\":[";
    // The "(a ? \",\" : \"\")" prefix puts a comma before every element except the first; the
    // other arrays below use the same pattern.
    for (int a = 0; a < 3; ++a) p += (a ? "," : "") + quoted(repeat_words("inputs are finite and aligned", 200));
    p += "],\"templates\":[";
    for (int t = 0; t < 2; ++t) p += (t ? "," : "") + quoted(repeat_words("what is the result for x of", 150));
    p += "],\"questions\":[";
    for (int q = 0; q < 6; ++q) p += (q ? "," : "") + quoted(repeat_words("compute the synthetic result when", 110));
    p += "],\"inputs\":[";
    // The loop below runs i from 0 to 3, matching the four entries here.
    const char* types[] = {"vector", "number", "integer", "choice"};
    for (int i = 0; i < 4; ++i) {
        p += i ? "," : "";
        p += "{\"symbol\":\"in_" + std::to_string(i) + "\",\"kind\":\"number\",\"type\":\"" + types[i] + "\",";
        p += "\"meaning\":" + quoted(repeat_words("the value the procedure reads", 80)) + ",";
        p += "\"required\":true,\"choices\":[\"relu\",\"tanh\",\"sigmoid\"],\"min\":1,\"max\":1000,\"min_length\":1}";
    }
    p += "],\"outputs\":[";
    for (int o = 0; o < 3; ++o) {
        p += o ? "," : "";
        p += "{\"symbol\":\"out_" + std::to_string(o) + "\",\"kind\":\"number\",\"expr\":null,";
        p += "\"meaning\":" + quoted(repeat_words("the computed quantity", 100)) + "}";
    }
    p += "],\"conditions\":[],\"equations\":[]}";
    return p;
}

// Each form is "SOLVED" and points at procedure index % 107, so the 491 forms cycle through every
// procedure key; for example, index 110 points at procedure 3.
std::string synthetic_form(int index) {
    std::string f = "{\"q\":" + quoted(repeat_words("what is the synthetic result for x = [1, 2, 3]", 90));
    f += ",\"outcome\":\"SOLVED\",\"key\":\"ml_synthetic_procedure_" + std::to_string(index % 107) + "\"";
    f += ",\"inputs\":{\"in_0\":\"[1, 2, 3]\",\"in_1\":0.1,\"in_2\":10}";
    f += ",\"checks\":[";
    for (int c = 0; c < 3; ++c) {
        f += c ? "," : "";
        f += "{\"q\":" + quoted(repeat_words("what is the synthetic result for x = [2, 2, 3]", 80));
        f += ",\"inputs\":{\"in_0\":\"[2, 2, 3]\",\"in_1\":0.237,\"in_2\":11}}";
    }
    return f + "]}";
}

// One "number" kind with eight zero dimensions, empty relation and term sections, then 107
// procedures and 491 forms.
std::string synthetic_model_document() {
    std::string doc = "{\"model\":\"orbista\",\"distribution\":\"ZEVRIK Orbista\",\"version\":\"1.0.3\",";
    doc += "\"kinds\":{\"number\":{\"dim\":[\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\"],\"unit\":\"1\"}},";
    doc += "\"relations\":[],\"skipped\":[],\"labels\":{},";
    doc += "\"terms\":{\"context\":[],\"implied\":[],\"kind_tags\":[],\"refine\":[],\"role_default_tags\":[],"
           "\"sign\":[],\"unsupported\":[]},";
    doc += "\"procedures\":[";
    for (int i = 0; i < 107; ++i) doc += (i ? "," : "") + synthetic_procedure(i);
    doc += "],\"forms\":[";
    for (int i = 0; i < 491; ++i) doc += (i ? "," : "") + synthetic_form(i);
    return doc + "]}";
}

void BM_LoadModelPack(benchmark::State& state) {
    // The document is built once, outside the timed loop, so only loading is measured.
    const std::string doc = synthetic_model_document();
    for (auto _ : state) {
        auto pack = zv::load_model_pack(doc);
        // Each load is checked for success and for all 107 procedures; on failure the run is
        // marked skipped and stops.
        if (!pack || pack->procedures.size() != 107) {
            state.SkipWithError("the synthetic document did not load");
            break;
        }
        benchmark::DoNotOptimize(pack);
    }
    // Bytes processed is iterations times document size, so the report also shows a throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(doc.size()));
    state.counters["document_bytes"] = static_cast<double>(doc.size());
}
BENCHMARK(BM_LoadModelPack)->Unit(benchmark::kMillisecond);

void BM_ParseUnitText(benchmark::State& state) {
    // Six unit texts that include a middle dot, a superscript two, a degree sign, a fractional
    // power and a parenthesised power.
    const char* units[] = {"kg\u00B7m/s\u00B2", "km/h", "\u00B0C", "m^(1/2)", "kWh", "(m/s)^2"};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(zv::parse_unit_text(units[i]));
        // The modulo wraps the index, so the six units are parsed in turn.
        i = (i + 1) % std::size(units);
    }
}
BENCHMARK(BM_ParseUnitText);

}  // namespace
