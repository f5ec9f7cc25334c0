// Pattern translation, compilation and the per-thread pattern cache.
#include <zv/py/text_forms.hpp>
#include <zv/pyre/regex.hpp>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace zv::regex_pattern_test {
namespace {

struct TranslationCase {
    std::string python;
    std::string engine;
};

TEST(PatternTranslation, RewritesPythonOnlySyntax) {
    const std::vector<TranslationCase> cases = {
        {R"(a$)", R"(a(?:\z|(?=\n\z)))"},
        {R"(x{,3})", R"(x{0,3})"},
        {R"(x{2})", R"(x{2})"},
        {R"(x{2,})", R"(x{2,})"},
        {R"(x{2,3})", R"(x{2,3})"},
        {R"([]a])", R"([\]a])"},
        {R"([^]a])", R"([^\]a])"},
        {R"([a[])", R"([a\[])"},
        {R"([\]])", R"([\]])"},
        {R"(a{b})", R"(a\{b\})"},
        {R"(x{})", R"(x\{\})"},
        {R"(x{,})", R"(x\{,\})"},
        {R"(x{1,2,3})", R"(x\{1,2,3\})"},
        {R"(x{ 2})", R"(x\{ 2\})"},
        {R"(a{)", R"(a\{)"},
        {R"(a})", R"(a\})"},
        {R"(\Z|\d)", R"(\z|\d)"},
        {R"([\Z])", R"([\Z])"},
        {R"([$]$)", R"([$](?:\z|(?=\n\z)))"},
        {R"(\$\{)", R"(\$\{)"},
        {R"([{}]{2})", R"([{}]{2})"},
        {"é$", "é(?:\\z|(?=\\n\\z))"},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto got = translate_pattern(c.python);
        ASSERT_TRUE(got) << c.python;
        EXPECT_EQ(*got, c.engine) << c.python;
    }
}

TEST(CompilePattern, RefusalsAreReErrors) {
    auto trailing = compile_pattern("abc\\");
    ASSERT_FALSE(trailing);
    EXPECT_EQ(trailing.error(), (RuntimeError{ErrorKind::Other, "re.error: bad escape (end of pattern)"}));

    for (const char* bad : {"(", "a)", "[a", "x{3,2}", "(?P=missing)", "(?<=a+)b", "\\p{Nonsense}"}) {
        auto r = compile_pattern(bad);
        ASSERT_FALSE(r) << bad;
        EXPECT_EQ(r.error().kind, ErrorKind::Other) << bad;
        EXPECT_TRUE(r.error().message.starts_with("re.error: ")) << bad << ": " << r.error().message;
        EXPECT_GT(r.error().message.size(), std::string("re.error: ").size()) << bad;
    }
}

TEST(CompilePattern, ReadsGroupsFromTheProgram) {
    struct GroupCase {
        std::string text;
        std::size_t count;
        std::vector<GroupName> names;
    };
    const std::vector<GroupCase> cases = {
        {"", 0, {}},
        {"a(?:b)(?=c)", 0, {}},
        {"(a)(b(c))", 3, {}},
        // Names come in group order, not in the engine's alphabetical order.
        {"(?P<zeta>a)(b)(?P<alpha>c)", 3, {{"zeta", 1}, {"alpha", 3}}},
    };
    for (const auto& c : cases) {
        auto p = compile_pattern(c.text);
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ((*p)->group_count, c.count) << c.text;
        EXPECT_EQ((*p)->group_names, c.names) << c.text;
        EXPECT_EQ((*p)->text, c.text);
    }
}

TEST(CompilePattern, EmptyPatternMatchesEverywhere) {
    auto p = compile_pattern("");
    ASSERT_TRUE(p);
    auto all = pattern_findall(**p, str_value("ab"));
    ASSERT_TRUE(all);
    EXPECT_EQ(value_repr(*all), "['', '', '']");
}

TEST(PatternCache, SharesOnePatternPerTextAndThread) {
    auto first = compile_pattern("(?P<k>\\w+)=cache");
    auto second = compile_pattern("(?P<k>\\w+)=cache");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->get(), second->get());

    // Texts are compared byte for byte.
    auto other = compile_pattern("(?P<k>\\w+)=cache ");
    ASSERT_TRUE(other);
    EXPECT_NE(first->get(), other->get());

    const CompiledPattern* elsewhere = nullptr;
    std::size_t elsewhere_cache_size = 0;
    std::thread([&] {
        auto p = compile_pattern("(?P<k>\\w+)=cache");
        if (p) elsewhere = p->get();
        elsewhere_cache_size = thread_pattern_cache_size();
    }).join();
    EXPECT_NE(elsewhere, nullptr);
    EXPECT_NE(elsewhere, first->get());
    EXPECT_EQ(elsewhere_cache_size, 1u);
}

TEST(PatternCache, KeepsTheLast512TextsAndDropsTheOldestFirst) {
    // On a thread of its own, so that the count starts at zero.
    std::thread([] {
        auto text_of = [](int i) { return "(\\d+)-" + std::to_string(i); };
        auto first = compile_pattern(text_of(0));
        ASSERT_TRUE(first);
        const CompiledPattern* first_held = first->get();
        std::vector<Ref<CompiledPattern>> kept;
        for (int i = 1; i < 600; ++i) {
            auto p = compile_pattern(text_of(i));
            ASSERT_TRUE(p);
            kept.push_back(*p);
        }
        EXPECT_EQ(thread_pattern_cache_size(), kPatternCacheCapacity);
        EXPECT_EQ(kPatternCacheCapacity, 512u);

        // The newest texts are still shared; a hit does not renew an entry.
        auto newest = compile_pattern(text_of(599));
        ASSERT_TRUE(newest);
        EXPECT_EQ(newest->get(), kept.back().get());

        // The oldest was dropped: compiled again, it is a new pattern that
        // behaves as the first did, and the holder of the old one keeps it.
        auto again = compile_pattern(text_of(0));
        ASSERT_TRUE(again);
        EXPECT_NE(again->get(), first_held);
        EXPECT_EQ(thread_pattern_cache_size(), kPatternCacheCapacity);
        for (const Ref<CompiledPattern>& p : {*first, *again}) {
            auto found = pattern_match(*p, MatchMode::Search, str_value("x 12-0"));
            ASSERT_TRUE(found);
            EXPECT_EQ(value_repr(*found), "<re.Match object; span=(2, 6), match='12-0'>");
        }
        // 600 texts left 88 to 599; text 0 came back in place of 88, the
        // oldest then, and 89 is still the same pattern.
        auto kept_still = compile_pattern(text_of(89));
        ASSERT_TRUE(kept_still);
        EXPECT_EQ(kept_still->get(), kept[88].get());
        auto dropped = compile_pattern(text_of(88));
        ASSERT_TRUE(dropped);
        EXPECT_NE(dropped->get(), kept[87].get());
    }).join();
}

TEST(PatternCache, FailuresAreNotCached) {
    const std::size_t before = thread_pattern_cache_size();
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto r = compile_pattern("(unclosed");
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().message.starts_with("re.error: "));
    }
    EXPECT_EQ(thread_pattern_cache_size(), before);
}

TEST(PatternValue, SharesThePatternAndPrintsAsCompile) {
    auto p = compile_pattern("a'b\\d");
    ASSERT_TRUE(p);
    const RuntimeValue v = pattern_value(*p);
    EXPECT_EQ(v.kind(), ValueKind::Pattern);
    EXPECT_EQ(&pattern_of(v), p->get());
    // Python's repr of the text picks double quotes around a single quote.
    EXPECT_EQ(pattern_repr(pattern_of(v)), "re.compile(\"a'b\\\\d\")");
    auto plain = compile_pattern("x+");
    ASSERT_TRUE(plain);
    EXPECT_EQ(pattern_repr(**plain), "re.compile('x+')");
}

// A verbose-mode comment running to the end of the pattern must not swallow
// anything the anchored forms add.
TEST(CompilePattern, VerboseCommentAtTheEnd) {
    auto p = compile_pattern("(?x) a b # comment");
    ASSERT_TRUE(p);
    auto full = pattern_match(**p, MatchMode::FullMatch, str_value("ab"));
    auto anchored = pattern_match(**p, MatchMode::Match, str_value("abx"));
    ASSERT_TRUE(full && anchored);
    EXPECT_EQ(full->kind(), ValueKind::Match);
    EXPECT_EQ(anchored->kind(), ValueKind::Match);
}

}  // namespace
}  // namespace zv
