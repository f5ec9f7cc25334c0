// The pull reader: walking arrays and objects value by value, reading a
// generic value in the middle of a document, and its errors.
#include <zv/json/json_cursor.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zv::json_cursor_test {
namespace {

// next_member gives an expected holding an optional name: an error, an empty optional at the
// closing brace, or the name with the cursor placed on that member's value. The loop consumes each
// value with read_string, read_value or skip_value before it asks for the next member.
TEST(JsonCursor, WalksAnObjectMemberByMember) {
    JsonCursor c(R"( {"name": "x\u00e9", "tree": ["g", [1e400, -0]], "skip": {"a": [true, null]}, "n": 3} )");
    ASSERT_TRUE(c.begin_document().has_value());
    EXPECT_EQ(c.peek_type(), JsonType::Object);
    ASSERT_TRUE(c.begin_object().has_value());
    std::vector<std::string> names;
    std::string name_value;
    JsonValue tree;
    while (true) {
        auto member = c.next_member();
        ASSERT_TRUE(member.has_value()) << member.error().text();
        // An empty optional means the closing brace was reached, so the walk of the object is
        // complete.
        if (!*member) break;
        names.push_back(**member);
        if (**member == "name") {
            EXPECT_EQ(c.peek_type(), JsonType::String);
            name_value = c.read_string().value();
        } else if (**member == "tree") {
            tree = c.read_value().value();
        } else {
            ASSERT_TRUE(c.skip_value().has_value());
        }
    }
    // Only whitespace follows the closing brace, so end_document succeeds.
    EXPECT_TRUE(c.end_document().has_value());
    EXPECT_EQ(names, (std::vector<std::string>{"name", "tree", "skip", "n"}));
    EXPECT_EQ(name_value, "x\u00e9");
    // read_value keeps number literals as written, so 1e400 and -0 come back unchanged rather than
    // as infinity or 0.
    EXPECT_EQ(write_json(tree), R"(["g",[1e400,-0]])");
}

// next_item returns true and places the cursor on the next element, or false at the closing
// bracket. Because the empty inner array gives false at once, control passes back to the outer
// array, whose next_item then moves to [1, 2].
TEST(JsonCursor, WalksArraysAndReportsEmptyOnes) {
    JsonCursor c(R"([[], [1, 2], "x"])");
    ASSERT_TRUE(c.begin_array().has_value());
    ASSERT_TRUE(c.next_item().value());
    ASSERT_TRUE(c.begin_array().has_value());
    EXPECT_FALSE(c.next_item().value());
    ASSERT_TRUE(c.next_item().value());
    ASSERT_TRUE(c.begin_array().has_value());
    int count = 0;
    // The false that ends this loop closes [1, 2], so the next call to next_item belongs to the
    // outer array again.
    while (c.next_item().value()) {
        EXPECT_EQ(c.peek_type(), JsonType::Number);
        ASSERT_TRUE(c.skip_value().has_value());
        ++count;
    }
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(c.next_item().value());
    EXPECT_EQ(c.read_string().value(), "x");
    EXPECT_FALSE(c.next_item().value());
    EXPECT_TRUE(c.end_document().has_value());
}

// peek_type decides from the first byte after leading spaces. "[" and "{" already report Array and
// Object even though nothing closes them, while an unknown byte or empty input gives no type.
TEST(JsonCursor, PeekTypes) {
    struct Case {
        const char* text;
        std::optional<JsonType> type;
    };
    for (const Case& c : std::vector<Case>{{" null", JsonType::Null},
                                           {"true", JsonType::Bool},
                                           {"false", JsonType::Bool},
                                           {"-1", JsonType::Number},
                                           {"7", JsonType::Number},
                                           {"\"s\"", JsonType::String},
                                           {"[", JsonType::Array},
                                           {"{", JsonType::Object},
                                           {"x", std::nullopt},
                                           {"", std::nullopt}}) {
        JsonCursor cursor(c.text);
        EXPECT_EQ(cursor.peek_type(), c.type) << c.text;
    }
}

// text() joins the place and the message as "line L, column C: message", with lines and columns
// counted from 1.
TEST(JsonCursor, ErrorsCarryTheirPlace) {
    {
        JsonCursor c("[1 2]");
        ASSERT_TRUE(c.begin_array().has_value());
        ASSERT_TRUE(c.next_item().value());
        ASSERT_TRUE(c.skip_value().has_value());
        auto next = c.next_item();
        ASSERT_FALSE(next.has_value());
        // Column 4 is the '2', where a comma or a closing bracket should follow the first item.
        EXPECT_EQ(next.error().text(), "line 1, column 4: expected ',' or ']'");
    }
    {
        JsonCursor c("{\n \"a\" 1}");
        ASSERT_TRUE(c.begin_object().has_value());
        auto member = c.next_member();
        ASSERT_FALSE(member.has_value());
        EXPECT_EQ(member.error().text(), "line 2, column 6: expected ':' after the member name");
    }
    {
        JsonCursor c("  5");
        auto array = c.begin_array();
        ASSERT_FALSE(array.has_value());
        EXPECT_EQ(array.error().message, "expected '['");
        // After the failed begin_array, read_string on the same cursor reports its own expectation
        // about the 5.
        EXPECT_EQ(c.read_string().error().message, "expected a string");
    }
    {
        JsonCursor c("1 x");
        ASSERT_TRUE(c.skip_value().has_value());
        EXPECT_EQ(c.end_document().error().message, "unexpected data after the JSON value");
    }
    // A UTF-8 byte order mark before the value is rejected rather than skipped.
    EXPECT_EQ(JsonCursor("\xEF\xBB\xBF[]").begin_document().error().message, "a byte order mark is not allowed");
    // error_at with position 1 gives column 2, which shows that columns start at 1.
    EXPECT_EQ(JsonCursor("x").error_at(1, "m").column, 2u);
}

// The limit counts the array opened by begin_array together with those read_value opens: "[[" plus
// 127 more makes 129 open brackets, one past the 128 allowed.
TEST(JsonCursor, NestingCountsEveryOpenArrayAndObject) {
    const std::string too_deep = "[[" + std::string(127, '[') + std::string(127, ']') + "]]";
    JsonCursor c(too_deep);
    ASSERT_TRUE(c.begin_array().has_value());
    ASSERT_TRUE(c.next_item().value());
    auto deep = c.read_value();
    ASSERT_FALSE(deep.has_value());
    EXPECT_EQ(deep.error().message, "nesting deeper than 128 levels");

    // One bracket fewer gives exactly 128 levels, the deepest that is accepted.
    const std::string deepest = "[" + std::string(127, '[') + std::string(127, ']') + "]";
    JsonCursor fits(deepest);
    ASSERT_TRUE(fits.begin_array().has_value());
    ASSERT_TRUE(fits.next_item().value());
    EXPECT_TRUE(fits.read_value().has_value());
    // read_value consumed the whole inner value, so the outer array's next_item finds its closing
    // bracket.
    EXPECT_FALSE(fits.next_item().value());
}

}  // namespace
}  // namespace zv::json_cursor_test
