// The methods of a match object.
#include "match_groups.hpp"

#include <zv/pyre/regex_match.hpp>

#include <string>
#include <utility>
#include <vector>

namespace zv {
namespace match_methods {

// With no argument, gives group 0 or None. One key gives a single value, and several give a tuple
// in argument order. The first key that fails ends the call with its error.
Result<RuntimeValue> group_method(const RegexMatch& match, MethodArgs args) {
    if (args.empty()) return match_groups::group_text_or(match, 0, none_value());
    if (args.size() == 1) return match_group_value(match, args[0]);
    std::vector<RuntimeValue> items;
    items.reserve(args.size());
    for (const RuntimeValue& key : args) items.push_back(TRY(match_group_value(match, key)));
    return tuple_value(std::move(items));
}

Result<RuntimeValue> groups_method(const RegexMatch& match, MethodArgs args) {
    // Only the first argument is read, as the value for groups that did not take part; it is None
    // when no argument is given.
    const RuntimeValue absent = args.empty() ? none_value() : args[0];
    std::vector<RuntimeValue> items;
    items.reserve(match.group_count());
    // Groups run from 1 to group_count inclusive, so the whole match, group 0, is left out.
    for (std::size_t g = 1; g <= match.group_count(); ++g)
        items.push_back(match_groups::group_text_or(match, g, absent));
    return tuple_value(std::move(items));
}

Result<RuntimeValue> groupdict_method(const RegexMatch& match, MethodArgs args) {
    const RuntimeValue absent = args.empty() ? none_value() : args[0];
    std::vector<std::pair<RuntimeValue, RuntimeValue>> entries;
    entries.reserve(match.group_names.size());
    // One entry per named group, in group_names order, keyed by name and valued by the group's
    // text or `absent`.
    for (const GroupName& g : match.group_names)
        entries.emplace_back(str_value(g.name), match_groups::group_text_or(match, g.number, absent));
    return dict_value(std::move(entries));
}

enum class Edge { Start, End, Span };

Result<RuntimeValue> position_method(const RegexMatch& match, MethodArgs args, Edge edge) {
    // With no argument this is group 0, the whole match, and a bad key passes on group_index's
    // error.
    const std::size_t group = args.empty() ? 0 : TRY(match_groups::group_index(match, args[0]));
    const GroupSpan& span = match.spans[group];
    // A group that did not take part gives -1 for both ends. Otherwise byte offsets become
    // character positions through char_offset.
    const std::int64_t start = span.matched ? match.char_offset(span.start) : -1;
    const std::int64_t end = span.matched ? match.char_offset(span.end) : -1;
    switch (edge) {
        case Edge::Start: return int_value(start);
        case Edge::End: return int_value(end);
        case Edge::Span: return tuple_value({int_value(start), int_value(end)});
    }
    // Reached by none of the three Edge values; it only gives the function a return on every path.
    return none_value();
}

}  // namespace match_methods

// Dispatches on the exact method name. Any other name is an unsupported error naming
// "Match.<name>".
Result<RuntimeValue> match_method(const RegexMatch& match, std::string_view name, MethodArgs args) {
    if (name == "group") return match_methods::group_method(match, args);
    if (name == "groups") return match_methods::groups_method(match, args);
    if (name == "groupdict") return match_methods::groupdict_method(match, args);
    if (name == "start") return match_methods::position_method(match, args, match_methods::Edge::Start);
    if (name == "end") return match_methods::position_method(match, args, match_methods::Edge::End);
    if (name == "span") return match_methods::position_method(match, args, match_methods::Edge::Span);
    return unsupported_error("Match." + std::string(name));
}

}  // namespace zv
