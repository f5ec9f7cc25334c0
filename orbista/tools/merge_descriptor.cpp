// Build step: merges the model descriptor of orbista from its pieces,
//   orbista/data/descriptor/descriptor.json      the model-level members,
//   orbista/data/descriptor/<topic>/<key>.json   one fragment per capability,
// into one compact JSON document, and writes
//   - a C++ source that carries the document's bytes (embedded_descriptor),
//   - the merged document itself, for inspection.
// The topic folder is the topic text with its blanks written as underscores.
// Any problem ends the build with a message that names the file.
//
// Usage: merge_descriptor HEADER_JSON DESCRIPTOR_CPP MERGED_JSON [FRAGMENT...]

#include <zv_tools/embedding.hpp>

#include <zv/json/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace merge_descriptor {

using zv_tools::Problem;
using zv_tools::write_file;

// One capability file as read: the key comes from the file name, the topic from its folder, and
// the capability and explain objects are copied from the file's contents.
struct Fragment {
    std::string key;
    std::string topic;  // as shown: "Neural networks"
    // Only checked to be an object with a string "name"; merge reads its name and kind, then moves
    // it into "caps".
    zv::JsonValue capability;
    std::optional<zv::JsonValue> explain;
};

// Only lower-case ASCII letters, digits and '_' pass, and a digit or '_' may come first. Blanks
// and capitals are refused, so a topic folder must spell its blanks as underscores.
bool is_identifier(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// "neural_networks" -> "Neural networks"
std::string topic_title(std::string folder) {
    std::replace(folder.begin(), folder.end(), '_', ' ');
    // Only the first character is raised, and only if it is a letter. Since is_identifier already
    // refused capitals, every title is one capital followed by lower case, and a folder that
    // begins with a digit keeps it.
    if (!folder.empty() && folder[0] >= 'a' && folder[0] <= 'z') folder[0] = static_cast<char>(folder[0] - 'a' + 'A');
    return folder;
}

// The checks run in a fixed order: file name, folder, parse, object, members, capability, name,
// explain. The first failure stores the path and message in problem and returns nullopt; a parse
// failure returns nullopt with problem as read_json_document left it, which run then reports.
std::optional<Fragment> read_fragment(const std::string& path, std::optional<Problem>& problem) {
    auto fail = [&](std::string message) -> std::optional<Fragment> {
        problem = Problem{path, std::move(message)};
        return std::nullopt;
    };
    const std::filesystem::path file(path);
    // stem drops only the last extension ("loss.json" gives "loss"), and the folder is the
    // immediate parent directory, so both name checks run before the file is read.
    const std::string key = file.stem().string();
    const std::string folder = file.parent_path().filename().string();
    if (!is_identifier(key)) return fail("the file name must be the capability key: lower-case letters, digits, '_'");
    if (!is_identifier(folder)) return fail("the folder must be the topic, its blanks written as '_'");
    std::optional<zv::JsonValue> document = zv_tools::read_json_document(path, problem);
    if (!document) return std::nullopt;
    if (!document->is_object()) return fail("must be a JSON object with \"capability\" and optionally \"explain\"");
    // Any member besides the two stops the build, so a misspelt member is refused rather than
    // silently dropped.
    for (const zv::JsonValue::Member& member : document->members()) {
        if (member.name != "capability" && member.name != "explain")
            return fail("has the unknown member \"" + member.name + "\"");
    }
    const zv::JsonValue* capability = document->find("capability");
    if (capability == nullptr || !capability->is_object()) return fail("needs a \"capability\" object");
    const zv::JsonValue* name = capability->find("name");
    if (name == nullptr || !name->is_string()) return fail("the capability needs a string \"name\"");
    // The key and topic come from the path, never from the capability's contents.
    Fragment fragment{key, topic_title(folder), *capability, std::nullopt};
    if (const zv::JsonValue* explain = document->find("explain")) {
        // Only the object shape is checked here; its "short" and "standard" members are not.
        if (!explain->is_object()) return fail("\"explain\" must be an object with \"short\" and \"standard\"");
        fragment.explain = *explain;
    }
    return fragment;
}

// Wraps the compact JSON text in a C++ source whose function embedded_descriptor, in namespace
// orbista, returns it.
std::string descriptor_source(const std::string& document) {
    return zv_tools::embedded_source({.generator = "orbista/tools/merge_descriptor",
                                      .origin = "orbista/data/descriptor",
                                      .include = "<orbista/framework/builtin_model.hpp>",
                                      .ns = "orbista",
                                      .data_ns = "embedded_descriptor_data",
                                      .constant = "text",
                                      .function = "embedded_descriptor"},
                                     document);
}

// The merged document: the header's members, then "topics" (by title, the
// capabilities of each by key), "caps" and "explain" in that same order.
std::optional<zv::JsonValue> merge(const zv::JsonValue& header, std::vector<Fragment> fragments,
                                   std::optional<Problem>& problem) {
    // Sorting by title, then key, with plain string comparison makes the output independent of the
    // order the fragments were given on the command line.
    std::sort(fragments.begin(), fragments.end(), [](const Fragment& a, const Fragment& b) {
        return a.topic != b.topic ? a.topic < b.topic : a.key < b.key;
    });
    // After the sort, equal keys under different topics need not be adjacent, so each fragment is
    // compared with every earlier one. The problem names the key, not a file.
    for (std::size_t i = 1; i < fragments.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (fragments[j].key == fragments[i].key) {
                problem = Problem{fragments[i].key, "the capability key appears under two topics"};
                return std::nullopt;
            }
        }
    }
    zv::JsonValue document = zv::JsonValue::object();
    // These six must be strings and are copied in this order; any other member of the header is
    // not carried into the document.
    for (const char* member : {"id", "dist", "display", "field", "summary", "version"}) {
        const zv::JsonValue* value = header.find(member);
        if (value == nullptr || !value->is_string()) {
            problem = Problem{"descriptor.json", std::string("needs the string member \"") + member + "\""};
            return std::nullopt;
        }
        document.append_member(member, *value);
    }
    // (topic title, its capability references), in topic order.
    std::vector<std::pair<std::string, zv::JsonValue>> topic_caps;
    zv::JsonValue caps = zv::JsonValue::object();
    zv::JsonValue explain = zv::JsonValue::object();
    for (Fragment& fragment : fragments) {
        // The sort keeps each topic's fragments consecutive, so a new topic entry starts only when
        // the title changes.
        if (topic_caps.empty() || topic_caps.back().first != fragment.topic)
            topic_caps.emplace_back(fragment.topic, zv::JsonValue::array());
        // Each reference is [key, name, kind]; kind falls back to "procedure" when it is absent or
        // not a string.
        zv::JsonValue ref = zv::JsonValue::array();
        ref.push_back(zv::JsonValue::string(fragment.key));
        ref.push_back(*fragment.capability.find("name"));
        const zv::JsonValue* kind = fragment.capability.find("kind");
        ref.push_back(kind != nullptr && kind->is_string() ? *kind : zv::JsonValue::string("procedure"));
        topic_caps.back().second.push_back(std::move(ref));
        // The move must come after ref has copied name and kind out of the capability.
        caps.append_member(fragment.key, std::move(fragment.capability));
        // Fragments without explain add nothing, so "explain" is an empty object when none has
        // one.
        if (fragment.explain) explain.append_member(fragment.key, std::move(*fragment.explain));
    }
    zv::JsonValue topics = zv::JsonValue::array();
    for (auto& [title, refs] : topic_caps) {
        zv::JsonValue topic = zv::JsonValue::object();
        topic.append_member("name", zv::JsonValue::string(title));
        topic.append_member("caps", std::move(refs));
        topics.push_back(std::move(topic));
    }
    document.append_member("topics", std::move(topics));
    document.append_member("caps", std::move(caps));
    document.append_member("explain", std::move(explain));
    return document;
}

int report(const Problem& problem) { return zv_tools::report("merge_descriptor", problem); }

int run(int argc, char** argv) {
    // At least the three output paths are required; with no fragments the document still gets
    // empty "topics", "caps" and "explain".
    if (argc < 4) {
        std::fprintf(stderr, "usage: merge_descriptor HEADER_JSON DESCRIPTOR_CPP MERGED_JSON [FRAGMENT...]\n");
        return 2;
    }
    std::optional<Problem> problem;
    const std::optional<zv::JsonValue> header = zv_tools::read_json_document(argv[1], problem);
    if (!header) return report(*problem);
    if (!header->is_object()) return report({argv[1], "must be a JSON object"});
    std::vector<Fragment> fragments;
    // Fragments start at argv[4], and the first one that fails stops the build.
    for (int i = 4; i < argc; ++i) {
        std::optional<Fragment> fragment = read_fragment(argv[i], problem);
        if (!fragment) return report(*problem);
        fragments.push_back(std::move(*fragment));
    }
    const std::optional<zv::JsonValue> document = merge(*header, std::move(fragments), problem);
    if (!document) return report(*problem);
    // The same text goes into the embedded source and the merged JSON; if the source cannot be
    // written, the JSON file is not written either.
    const std::string text = zv::write_json(*document);
    if (!write_file(argv[2], descriptor_source(text))) return report({argv[2], "cannot be written"});
    if (!write_file(argv[3], text)) return report({argv[3], "cannot be written"});
    return 0;
}

}  // namespace merge_descriptor

int main(int argc, char** argv) { return merge_descriptor::run(argc, argv); }
