// The pieces every build step that merges JSON fragments and embeds the result
// as a generated C++ source shares. A step stops at the first problem and
// names the file it lies in.
#pragma once

#include <zv/json/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace zv_tools {

// The first problem met; the tool stops with it.
struct Problem {
    std::string file;
    std::string message;
};

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> read_file(const std::string& path);

// Replaces the file's contents; false when it cannot be written.
bool write_file(const std::string& path, const std::string& text);

// Leaves a file whose text is already `text` untouched, so that its
// timestamp does not make everything that includes it recompile.
bool write_file_if_changed(const std::string& path, const std::string& text);

// Reads one JSON document; a problem names the file (and, for a syntax
// error, the line and column).
std::optional<zv::JsonValue> read_json_document(const std::string& path, std::optional<Problem>& problem);

// A C++ string literal of the bytes, in lines of moderate length.
std::string cpp_literal(std::string_view bytes);

// Where a generated source that embeds a document comes from and what it
// defines: `std::string_view function()` in `ns`, over a constant `constant`
// kept in the namespace `data_ns`.
struct EmbeddedSource {
    std::string_view generator;  // "orbista/tools/merge_descriptor"
    std::string_view origin;     // "orbista/data/descriptor"
    std::string_view include;    // "<orbista/framework/builtin_model.hpp>"
    std::string_view ns;
    std::string_view data_ns;
    std::string_view constant;
    std::string_view function;
};

// The generated source that carries the document's bytes.
std::string embedded_source(const EmbeddedSource& source, std::string_view document);

// Writes "tool: file: message" to standard error; returns the exit status 1.
int report(std::string_view tool, const Problem& problem);

}  // namespace zv_tools
