// Build step: merges orbista/data/model.json and the procedure fragments of
// orbista/data/procedures/<topic>/ into the one model data document and writes
//   - a C++ source that carries the document's bytes (embedded_model_data),
//   - a C++ source that lists the dispatch entry of every fragment,
//   - a C++ header that declares, for every fragment, its entry function and
//     its computation, so that the compiler checks both definitions,
//   - the merged document itself, for inspection.
// It uses the project's JSON layer, so number literals are copied exactly as
// written. Any problem ends the build with a message that names the file.
//
// Usage: merge_model_data MODEL_JSON DATA_CPP ENTRIES_CPP ENTRIES_HPP MERGED_JSON [FRAGMENT...]

#include <zv_tools/embedding.hpp>

#include <zv/json/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using zv_tools::Problem;
using zv_tools::write_file;
using zv_tools::write_file_if_changed;

struct Fragment {
    std::string path;
    std::string key;
    std::string topic;
    std::size_t topic_rank = 0;
    zv::JsonValue procedure;
    zv::JsonValue forms;
};

// The folder of a topic's fragments and sources: the topic text with spaces
// as underscores.
std::string topic_folder(std::string_view topic) {
    std::string folder(topic);
    std::replace(folder.begin(), folder.end(), ' ', '_');
    return folder;
}

// Keys become C++ names (<key>_entry): lower-case letters, digits and '_',
// beginning with a letter.
bool is_identifier_key(std::string_view key) {
    if (key.empty() || key.front() < 'a' || key.front() > 'z') return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::optional<Fragment> read_fragment(const std::string& path, const std::vector<std::string>& topic_order,
                                      std::optional<Problem>& problem) {
    std::optional<zv::JsonValue> document = zv_tools::read_json_document(path, problem);
    if (!document) return std::nullopt;
    auto fail = [&](std::string message) -> std::optional<Fragment> {
        problem = Problem{path, std::move(message)};
        return std::nullopt;
    };
    if (!document->is_object()) return fail("must be a JSON object with \"procedure\" and \"forms\"");
    for (const zv::JsonValue::Member& member : document->members()) {
        if (member.name != "procedure" && member.name != "forms") {
            return fail("has the unknown member \"" + member.name + "\"");
        }
    }
    const zv::JsonValue* procedure = document->find("procedure");
    const zv::JsonValue* forms = document->find("forms");
    if (procedure == nullptr || !procedure->is_object()) return fail("needs a \"procedure\" object");
    if (forms == nullptr || !forms->is_array()) return fail("needs a \"forms\" array");
    for (const zv::JsonValue& form : forms->items()) {
        if (!form.is_object()) return fail("every element of \"forms\" must be an object");
    }
    const zv::JsonValue* key = procedure->find("key");
    if (key == nullptr || !key->is_string()) return fail("the procedure needs a string \"key\"");
    if (!is_identifier_key(key->as_string())) {
        return fail("the key \"" + key->as_string() + "\" must hold only lower-case letters, digits and '_'");
    }
    const std::string stem = std::filesystem::path(path).stem().string();
    if (stem != key->as_string()) return fail("the key \"" + key->as_string() + "\" must equal the file name");
    const zv::JsonValue* topic = procedure->find("topic");
    if (topic == nullptr || !topic->is_string()) return fail("the procedure needs a string \"topic\"");
    const auto rank = std::find(topic_order.begin(), topic_order.end(), topic->as_string());
    if (rank == topic_order.end()) return fail("the topic \"" + topic->as_string() + "\" is not in topic_order");
    const std::string folder = std::filesystem::path(path).parent_path().filename().string();
    if (folder != topic_folder(topic->as_string())) {
        return fail("lies in the folder \"" + folder + "\" but its topic \"" + topic->as_string() +
                    "\" belongs in the folder \"" + topic_folder(topic->as_string()) + "\"");
    }

    Fragment fragment;
    fragment.path = path;
    fragment.key = key->as_string();
    fragment.topic = topic->as_string();
    fragment.topic_rank = static_cast<std::size_t>(rank - topic_order.begin());
    fragment.procedure = *procedure;
    fragment.forms = *forms;
    return fragment;
}

std::string data_source(const std::string& document) {
    return zv_tools::embedded_source({.generator = "orbista/tools/merge_model_data",
                                      .origin = "orbista/data",
                                      .include = "<orbista/framework/builtin_model.hpp>",
                                      .ns = "orbista",
                                      .data_ns = "embedded_model_data_impl",
                                      .constant = "kModelData",
                                      .function = "embedded_model_data"},
                                     document);
}

std::string entries_source(const std::vector<Fragment>& fragments) {
    std::ostringstream out;
    out << "// Generated by orbista/tools/merge_model_data from orbista/data/procedures: do not edit.\n"
        << "#include <orbista/framework/procedure_entries.hpp>\n\n"
        << "#include <vector>\n\n"
        << "namespace orbista {\n\n"
        << "std::vector<DispatchEntry> builtin_dispatch_entries() {\n"
        << "    std::vector<DispatchEntry> entries;\n"
        << "    entries.reserve(" << fragments.size() << ");\n";
    for (const Fragment& fragment : fragments) out << "    entries.push_back(" << fragment.key << "_entry());\n";
    out << "    return entries;\n"
        << "}\n\n"
        << "}  // namespace orbista\n";
    return out.str();
}

// The declarations every procedure source includes, by topic in the model
// data's order.
std::string entries_header(const std::vector<Fragment>& fragments) {
    std::ostringstream out;
    out << "// Generated by orbista/tools/merge_model_data from orbista/data/procedures: do not edit.\n"
        << "// For every procedure key: its entry function and its computation, both\n"
        << "// defined in orbista/src/procedures/<topic>/<key>.cpp (see dispatch.hpp).\n"
        << "#pragma once\n\n"
        << "#include <orbista/framework/dispatch.hpp>\n\n"
        << "#include <zv/py/value.hpp>\n"
        << "#include <zv/base/result.hpp>\n\n"
        << "#include <vector>\n\n"
        << "namespace orbista {\n";
    const std::string* topic = nullptr;
    for (const Fragment& fragment : fragments) {
        if (topic == nullptr || *topic != fragment.topic) {
            topic = &fragment.topic;
            out << "\n// " << *topic << "\n";
        }
        out << "DispatchEntry " << fragment.key << "_entry();\n"
            << "zv::Result<zv::RuntimeValue> " << fragment.key << "(std::vector<zv::RuntimeValue> args);\n";
    }
    out << "\n}  // namespace orbista\n";
    return out.str();
}

int report(const Problem& problem) { return zv_tools::report("merge_model_data", problem); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: merge_model_data MODEL_JSON DATA_CPP ENTRIES_CPP ENTRIES_HPP MERGED_JSON [FRAGMENT...]\n");
        return 2;
    }
    const std::string model_path = argv[1];
    std::optional<Problem> problem;

    std::optional<zv::JsonValue> model = zv_tools::read_json_document(model_path, problem);
    if (!model) return report(*problem);
    if (!model->is_object()) return report({model_path, "must be a JSON object"});
    std::vector<std::string> topic_order;
    const zv::JsonValue* topics = model->find("topic_order");
    if (topics == nullptr || !topics->is_array()) return report({model_path, "needs a \"topic_order\" array"});
    for (const zv::JsonValue& topic : topics->items()) {
        if (!topic.is_string()) return report({model_path, "every topic in \"topic_order\" must be a string"});
        topic_order.push_back(topic.as_string());
    }

    std::vector<Fragment> fragments;
    for (int i = 6; i < argc; ++i) {
        std::optional<Fragment> fragment = read_fragment(argv[i], topic_order, problem);
        if (!fragment) return report(*problem);
        for (const Fragment& earlier : fragments) {
            if (earlier.key == fragment->key) {
                return report({fragment->path, "repeats the key \"" + fragment->key + "\" of " + earlier.path});
            }
        }
        fragments.push_back(std::move(*fragment));
    }
    std::stable_sort(fragments.begin(), fragments.end(), [](const Fragment& a, const Fragment& b) {
        if (a.topic_rank != b.topic_rank) return a.topic_rank < b.topic_rank;
        return a.key < b.key;  // bytewise
    });

    zv::JsonValue merged = zv::JsonValue::object();
    for (std::string_view name : {"model", "distribution", "version", "kinds", "relations"}) {
        const zv::JsonValue* value = model->find(name);
        if (value == nullptr) return report({model_path, "needs the member \"" + std::string(name) + "\""});
        merged.append_member(std::string(name), *value);
    }
    zv::JsonValue procedures = zv::JsonValue::array();
    zv::JsonValue forms = zv::JsonValue::array();
    for (const Fragment& fragment : fragments) {
        procedures.push_back(fragment.procedure);
        for (const zv::JsonValue& form : fragment.forms.items()) forms.push_back(form);
    }
    merged.append_member("procedures", std::move(procedures));
    for (std::string_view name : {"labels", "terms"}) {
        const zv::JsonValue* value = model->find(name);
        if (value == nullptr) return report({model_path, "needs the member \"" + std::string(name) + "\""});
        merged.append_member(std::string(name), *value);
    }
    merged.append_member("forms", std::move(forms));
    const zv::JsonValue* skipped = model->find("skipped");
    if (skipped == nullptr) return report({model_path, "needs the member \"skipped\""});
    merged.append_member("skipped", *skipped);

    const std::string document = zv::write_json(merged);
    if (!write_file(argv[2], data_source(document))) return report({argv[2], "cannot be written"});
    if (!write_file(argv[3], entries_source(fragments))) return report({argv[3], "cannot be written"});
    // Every procedure source includes the header: leaving an unchanged header
    // untouched keeps an edit of a fragment's text from recompiling them all.
    if (!write_file_if_changed(argv[4], entries_header(fragments))) return report({argv[4], "cannot be written"});
    if (!write_file(argv[5], document)) return report({argv[5], "cannot be written"});
    return 0;
}
