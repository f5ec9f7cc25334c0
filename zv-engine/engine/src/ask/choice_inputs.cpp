// Choice inputs whose choice the question names ("with l2 regularisation",
// "macro average"): a choice is named when its words follow each other in
// the question; naming two choices of one input binds neither.
#include <string>
#include <vector>

#include "reading_passes.hpp"
#include "zv/ask/formula_context.hpp"
#include "zv/ask/question_words.hpp"

namespace zv::reading_passes {

void bind_named_choices(const PassInput& in, ReadingState& state) {
    const std::vector<std::string> words = question_words(in.tokens);
    for (const InputSpec& input : in.procedure.inputs) {
        if (input.type != "choice" || state.bound.contains(input.symbol)) continue;
        const std::string* named = nullptr;
        bool several = false;
        for (const std::string& choice : input.choices) {
            if (!phrase_occurs(name_words(choice), words)) continue;
            several = named != nullptr;
            if (several) break;
            named = &choice;
        }
        if (several) {
            state.reading.doubts.push_back("several values of " + input.symbol + " are written");
        } else if (named != nullptr) {
            state.bound.insert_or_assign(input.symbol, text_input(*named));
        }
    }
}

}  // namespace zv::reading_passes
