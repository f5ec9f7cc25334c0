// ask_question over the built-in model: documented questions, questions read
// by words against several capabilities (named values, and a table of
// undocumented questions), and questions of 2000 characters of mixed words and
// numbers. "median_us" and "worst_us" are the median and the slowest single
// question seen, "slowest_question_us" the median of the slowest question,
// all in the thread's processor time.
#include <orbista/framework/builtin_model.hpp>

#include <zv/ask/ask_question.hpp>
#include <zv/ask/capability_search.hpp>
#include <zv/ask/question_index.hpp>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const zv::ModelPack& pack() { return orbista::builtin_model(); }

std::vector<std::string> documented_questions() {
    std::vector<std::string> questions;
    for (const zv::JsonValue& form : pack().forms) questions.push_back(form.find("q")->as_string());
    return questions;
}

// Processor time of the calling thread in microseconds: on a machine shared
// with other work, wall time would also count the time the thread waits.
double thread_cpu_us() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Asks the questions in turn, one per iteration, and reports (in the
// thread's processor time) the median and the slowest single question seen,
// and "slowest_question_us", the median time of the question that is slowest
// in the median (less moved by the odd disturbed run than the slowest single
// time).
void ask_in_turn(benchmark::State& state, const std::vector<std::string>& questions) {
    zv::question_index(pack());  // built before timing
    std::size_t next = 0;
    std::vector<double> times;
    std::vector<std::vector<double>> by_question(questions.size());
    for (auto _ : state) {
        const double start = thread_cpu_us();
        zv::AskResult result = zv::ask_question(pack(), questions[next]);
        benchmark::DoNotOptimize(result);
        const double took = thread_cpu_us() - start;
        times.push_back(took);
        by_question[next].push_back(took);
        next = (next + 1) % questions.size();
    }
    if (times.empty()) return;
    const auto median = [](std::vector<double>& values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["median_us"] = median(times);
    state.counters["worst_us"] = times.back();
    double slowest = 0.0;
    for (std::vector<double>& question_times : by_question)
        if (!question_times.empty()) slowest = std::max(slowest, median(question_times));
    state.counters["slowest_question_us"] = slowest;
}

void BM_AskDocumentedQuestion(benchmark::State& state) {
    static const std::vector<std::string> questions = documented_questions();
    ask_in_turn(state, questions);
}
BENCHMARK(BM_AskDocumentedQuestion)->Unit(benchmark::kMicrosecond);

void BM_AskQuestionReadByWords(benchmark::State& state) {
    static const std::vector<std::string> questions = {
        "What is the mean squared error of y_true = [1, 2, 3] and y_pred = [1, 2, 4]?",
        "Adam step: lr = 0.001, w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08",
        "Compute the precision and recall of the predictions y_pred = [1, 0, 1, 1] for labels y_true = [1, 1, 0, 1]",
        "What learning rate does the cosine schedule give at epoch 30 of 100 from 0.1?",
    };
    ask_in_turn(state, questions);
}
BENCHMARK(BM_AskQuestionReadByWords)->Unit(benchmark::kMicrosecond);

// Questions that no documented question matches, each read against up to 12
// candidate capabilities: values stated by name in another order, numbers and
// lists placed by their words, named choices, units, and questions that end
// incomplete, rejected or with doubts.
void BM_AskUndocumentedQuestion(benchmark::State& state) {
    static const std::vector<std::string> questions = {
        "Adam step: lr = 0.001, w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08",
        "Adam step: lr = 0.001, w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, -1], t = 1, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08",
        "Adam step: w = [1, -2], grad = [0.5, -1]",
        "Adam step: lr = 0.001, w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08, not bias-corrected",
        "K-fold sizes: k = 3, n = 10",
        "K-fold sizes for 10 samples and 3 folds",
        "Matthews correlation coefficient: TN = 45, FN = 5, FP = 10, TP = 40",
        "Softmax with temperature 2 of the logits [1, 2, 3]",
        "Cohen's kappa with linear weights of the ratings [0, 1, 2] and [0, 2, 2]",
        "What is the area under the ROC curve of the labels [0, 1, 1, 0] and the scores [0.2, 0.9, 0.7, 0.4]?",
        "Train test split of 1000 samples with 20 % for testing",
        "What is the regression mae of y_true = [3, 5, 2.5] and y_pred = [2.5, 5, 3]?",
        "Convolution output size for an input of size 32 with kernel 3, stride 1, padding 1 and dilation 1",
        "What is the entropy in bits of p = [0.5, 0.25, 0.25]?",
    };
    ask_in_turn(state, questions);
}
BENCHMARK(BM_AskUndocumentedQuestion)->Unit(benchmark::kMicrosecond);

// Questions of 2000 characters and fewer than 400 tokens: vocabulary words
// and numbers in turn, named values of many procedures, one long list,
// distinct words, and words cut to five letters.
std::vector<std::string> long_questions() {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    std::vector<std::string> words;
    for (const std::string& word : index->vocabulary)
        if (word.size() >= 4 && word.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos)
            words.push_back(word);
    const auto cut = [](std::string text) {
        text.resize(std::min<std::size_t>(text.size(), 2000));
        return text;
    };
    std::string mixed;
    for (std::size_t i = 0; mixed.size() < 2000; ++i) mixed += words[(i * 37) % words.size()] + " " + std::to_string(i) + " ";
    std::string named;
    for (std::size_t i = 0; named.size() < 2000; ++i) {
        const zv::Procedure& procedure = pack().procedures[(i * 11) % pack().procedures.size()];
        for (const zv::InputSpec& input : procedure.inputs)
            named += input.symbol + " = 0.00012345678" + std::to_string(i) + ", ";
    }
    std::string list = "Adam step: w = [";
    for (std::size_t i = 0; list.size() < 1990; ++i) list += std::to_string(i % 10) + ", ";
    list += "1]";
    std::string distinct;
    for (std::size_t i = 0; distinct.size() < 2000; ++i) distinct += words[(i * 7) % words.size()] + " ";
    std::string short_words;
    for (std::size_t i = 0; short_words.size() < 2000; ++i) short_words += words[(i * 13) % words.size()].substr(0, 5) + " ";
    return {cut(mixed), cut(named), cut(list), cut(distinct), cut(short_words)};
}

void BM_AskLongMixedQuestion(benchmark::State& state) {
    static const std::vector<std::string> questions = long_questions();
    const std::vector<std::string> one = {questions[static_cast<std::size_t>(state.range(0))]};
    ask_in_turn(state, one);
}
BENCHMARK(BM_AskLongMixedQuestion)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_SearchCapabilities(benchmark::State& state) {
    zv::question_index(pack());
    for (auto _ : state) {
        std::string hits = zv::search_capabilities(pack(), "mean squared err", 20);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_SearchCapabilities)->Unit(benchmark::kMicrosecond);

void BM_BuildQuestionIndex(benchmark::State& state) {
    for (auto _ : state) {
        zv::QuestionIndex index = zv::build_question_index(pack());
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_BuildQuestionIndex)->Unit(benchmark::kMillisecond);

}  // namespace
