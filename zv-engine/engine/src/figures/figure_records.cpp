/*
 * Finds an input or output by symbol, returning the first match or nullptr. Also writes a list of
 * figures as a JSON array of objects with the fields slug, title, svg and caption, in that order.
 */
#include "zv/figures/figure_records.hpp"

namespace zv {

const FigureInput* find_figure_input(std::span<const FigureInput> inputs, std::string_view symbol) {
    for (const FigureInput& input : inputs)
        if (input.symbol == symbol) return &input;
    return nullptr;
}

const AnswerOutput* find_answer_output(std::span<const AnswerOutput> outputs, std::string_view symbol) {
    for (const AnswerOutput& output : outputs)
        if (output.symbol == symbol) return &output;
    return nullptr;
}

std::string figure_list_json(std::span<const Figure> figures) {
    JsonValue list = JsonValue::array();
    list.reserve(figures.size());
    for (const Figure& figure : figures) {
        JsonValue object = JsonValue::object();
        object.append_member("slug", JsonValue::string(figure.slug));
        object.append_member("title", JsonValue::string(figure.title));
        object.append_member("svg", JsonValue::string(figure.svg));
        object.append_member("caption", JsonValue::string(figure.caption));
        list.push_back(std::move(object));
    }
    return write_json(list);
}

}  // namespace zv
