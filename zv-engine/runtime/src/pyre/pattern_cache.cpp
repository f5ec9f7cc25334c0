// compile_pattern and the per-thread cache: a text is translated and its four
// programs compiled once per thread, as long as it stays among the thread's
// last kPatternCacheCapacity distinct texts.
#include <zv/base/text_hash.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyre/compiled_pattern.hpp>

#include <pcre2.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace zv {
namespace pattern_cache {

// The compiled patterns by text, and their texts in the order they came in
// (pointers to the map's own keys, which stay put until erased). Like
// Python's re, a full cache drops its oldest entry: a program that compiles
// ever new patterns would otherwise hold every one of them.
struct PatternCache {
    std::unordered_map<std::string, Ref<CompiledPattern>, TransparentTextHash, std::equal_to<>> patterns;
    std::deque<const std::string*> arrival;

    void insert(std::string_view text, const Ref<CompiledPattern>& pattern) {
        if (patterns.size() >= kPatternCacheCapacity) {
            // By position: the key to erase by is the entry's own.
            patterns.erase(patterns.find(*arrival.front()));
            arrival.pop_front();
        }
        const auto [entry, inserted] = patterns.emplace(std::string(text), pattern);
        if (inserted) arrival.push_back(&entry->first);
    }
};

PatternCache& thread_cache() {
    thread_local PatternCache cache;
    return cache;
}

std::size_t capture_count(const RegexProgram& program) {
    std::uint32_t count = 0;
    pcre2_pattern_info(program.code(), PCRE2_INFO_CAPTURECOUNT, &count);
    return count;
}

std::vector<GroupName> named_groups(const RegexProgram& program) {
    std::uint32_t count = 0;
    std::uint32_t entry_size = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(program.code(), PCRE2_INFO_NAMECOUNT, &count);
    pcre2_pattern_info(program.code(), PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
    pcre2_pattern_info(program.code(), PCRE2_INFO_NAMETABLE, &table);
    std::vector<GroupName> names;
    names.reserve(count);
    // Each entry: the group number in two bytes, most significant first,
    // then the name ending in a zero byte. The table is sorted by name.
    for (std::uint32_t i = 0; i < count; ++i) {
        const PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
        const std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
        names.push_back({std::string(reinterpret_cast<const char*>(entry + 2)), number});
    }
    std::sort(names.begin(), names.end(), [](const GroupName& a, const GroupName& b) { return a.number < b.number; });
    return names;
}

Result<Ref<CompiledPattern>> build_pattern(std::string_view text) {
    const std::string translated = TRY(translate_pattern(text));
    auto pattern = Ref<CompiledPattern>::make();
    pattern->search_program = TRY(compile_program(translated, ProgramAnchoring::Unanchored));
    pattern->match_program = TRY(compile_program(translated, ProgramAnchoring::Start));
    pattern->fullmatch_program = TRY(compile_program(translated, ProgramAnchoring::StartAndEnd));
    pattern->tail_program = TRY(compile_program(translated, ProgramAnchoring::End));
    pattern->text = std::string(text);
    pattern->group_count = capture_count(pattern->search_program);
    pattern->group_names = named_groups(pattern->search_program);
    return pattern;
}

}  // namespace pattern_cache

Result<Ref<CompiledPattern>> compile_pattern(std::string_view text) {
    pattern_cache::PatternCache& cache = pattern_cache::thread_cache();
    if (auto hit = cache.patterns.find(text); hit != cache.patterns.end()) return hit->second;
    Ref<CompiledPattern> pattern = TRY(pattern_cache::build_pattern(text));
    cache.insert(text, pattern);
    return pattern;
}

std::size_t thread_pattern_cache_size() { return pattern_cache::thread_cache().patterns.size(); }

RuntimeValue pattern_value(const Ref<CompiledPattern>& pattern) {
    retain_payload(pattern.get());
    return RuntimeValue::adopt_payload(ValueKind::Pattern, pattern.get());
}

const CompiledPattern& pattern_of(const RuntimeValue& value) { return value.payload_as<CompiledPattern>(); }

std::string pattern_repr(const CompiledPattern& pattern) { return "re.compile(" + str_repr(pattern.text) + ")"; }

}  // namespace zv
