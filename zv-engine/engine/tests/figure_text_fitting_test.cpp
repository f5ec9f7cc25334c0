// Figure texts measured with the embedded DejaVu faces, fitted into their
// room, found again in an SVG text with their boxes, and labels placed
// where they are free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "zv/figures/label_placement.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_document.hpp"
#include "zv/figures/text_boxes.hpp"
#include "zv/figures/text_fitting.hpp"
#include "zv/figures/text_metrics.hpp"

namespace zv::figure_text_fitting_test {
namespace {

constexpr TextStyle sans13{FigureFace::Sans, 13.0};
constexpr TextStyle bold15{FigureFace::SansBold, 15.0};
constexpr TextStyle mono14{FigureFace::Mono, 14.0};

// Advances in font units of 2048 per em, as the DejaVu 2.37 files give them
// (read once with a separate reader of their cmap and hmtx tables).
TEST(TextMetrics, WidthsAreTheFacesAdvances) {
    struct Case {
        std::string text;
        TextStyle style;
        double units;
    };
    const std::vector<Case> cases = {
        {"Hello", sans13, 1540 + 1260 + 569 + 569 + 1253},
        {"Hello", bold15, 1714 + 1389 + 702 + 702 + 1407},
        {"0.5", sans13, 1303 + 651 + 1303},
        {"0.5", mono14, 3 * 1233},
        {"w_new (0.999, -1.999)", mono14, 21 * 1233},
        {"\u2026", sans13, 2048},
        // Ǆ is not in Sans Mono: the renderer takes it from Sans.
        {"\u01C4", mono14, 2912},
        // A code point of no face is drawn as the missing-glyph box.
        {"\u4E2D", sans13, 1229},
        {"", bold15, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(text_width(c.text, c.style), c.units * c.style.size / 2048.0, 1e-9) << c.text;
    // The renderer emboldens Mono without widening it.
    EXPECT_NEAR(text_width("ab", {FigureFace::MonoBold, 15.0}), 2 * 1233 * 15.0 / 2048.0, 1e-9);
    // SVG text draws a run of spaces as one, and none at either end.
    EXPECT_EQ(text_width("a;  b", mono14), text_width("a; b", mono14));
    EXPECT_EQ(text_width(" \t a \n", sans13), text_width("a", sans13));
    EXPECT_EQ(text_width("   ", sans13), 0.0);
    EXPECT_NEAR(text_ascent(sans13), 1901 * 13.0 / 2048.0, 1e-9);
    EXPECT_NEAR(text_descent(sans13), 483 * 13.0 / 2048.0, 1e-9);
}

// A text's size as the renderer takes it, whatever the figures write: a
// style attribute outranks the sheet's rule for the class, which outranks a
// font-size attribute, which outranks the root's size. A font-size attribute
// on a class the sheet sizes is therefore not drawn.
TEST(TextBoxes, SizesAreTakenAsTheRendererTakesThem) {
    struct Case {
        std::string element;
        double size;  // drawn
        std::optional<double> own_size;
    };
    const Case cases[] = {
        {R"(<text class="zvp-t" x="0" y="0" font-size="9">0.04908</text>)", 14.0, 9.0},
        {R"(<text class="zvp-t" x="0" y="0" style="font-size:9px">0.04908</text>)", 9.0, 9.0},
        {R"(<text class="zvp-t" x="0" y="0" font-size="7" style="font-size:9px">0.04908</text>)", 9.0, 9.0},
        {R"(<text class="zvp-bt" x="0" y="0" style="fill:#000; font-size: 11.5px">0.04908</text>)", 11.5, 11.5},
        {R"(<text class="zvp-bt" x="0" y="0" style="fill:#000">0.04908</text>)", 13.0, std::nullopt},
        {R"(<text class="zvp-ht" x="0" y="0" font-size="9">0.04908</text>)", 9.0, 9.0},
        {R"(<text class="zvp-ht" x="0" y="0" style="font-size:8px;fill:#0d0c12">0.04908</text>)", 8.0, 8.0},
        {R"(<text class="zvp-ht" x="0" y="0">0.04908</text>)", 12.0, std::nullopt},
        {R"(<text x="0" y="0">0.04908</text>)", 12.0, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::vector<SvgTextElement> texts = svg_text_elements(c.element);
        ASSERT_EQ(texts.size(), 1u) << c.element;
        const TextStyle style = figure_text_style(texts[0].style_class, c.size);
        EXPECT_EQ(texts[0].style.size, c.size) << c.element;
        EXPECT_EQ(texts[0].own_size, c.own_size) << c.element;
        EXPECT_EQ(texts[0].style.face, style.face) << c.element;
        EXPECT_NEAR(texts[0].box.right - texts[0].box.left, text_width("0.04908", style), 1e-9) << c.element;
        EXPECT_NEAR(-texts[0].box.top, text_ascent(style), 1e-9) << c.element;
    }

    // A document's own sheet and its root's size count, not the figures' ones.
    const std::string document = R"(<svg font-size="10"><style>.zvp-t{font-size:20px}</style>)"
                                 R"(<text class="zvp-t" x="0" y="0" font-size="9">ab</text>)"
                                 R"(<text class="zvp-lt" x="0" y="0">ab</text></svg>)";
    const std::vector<SvgTextElement> texts = svg_text_elements(document);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].box.right, text_width("ab", {FigureFace::Sans, 20.0}), 1e-9);
    EXPECT_NEAR(texts[1].box.right, text_width("ab", {FigureFace::Sans, 10.0}), 1e-9);
}

// Each text class of the style sheet: its face and size as the sheet states
// them, so that a change to the sheet without the table fails here.
TEST(TextMetrics, ClassStylesFollowTheStyleSheet) {
    const std::string_view sheet = figure_style_sheet();
    for (const std::string_view style_class : {"zvp-t", "zvp-l", "zvp-mt", "zvp-bt", "zvp-lt", "zvp-vt", "zvp-ht"}) {
        const std::size_t at = sheet.find("." + std::string(style_class) + "{");
        ASSERT_NE(at, std::string_view::npos) << style_class;
        const std::string_view rule = sheet.substr(at, sheet.find('}', at) - at);
        const bool mono = rule.find("monospace") != std::string_view::npos;
        const bool bold = rule.find("font-weight:600") != std::string_view::npos;
        const std::size_t size_at = rule.find("font-size:");
        const double size = size_at == std::string_view::npos ? 12.0 : std::stod(std::string(rule.substr(size_at + 10)));
        const TextStyle style = figure_text_style(style_class);
        const FigureFace face = mono ? (bold ? FigureFace::MonoBold : FigureFace::Mono)
                                     : (bold ? FigureFace::SansBold : FigureFace::Sans);
        EXPECT_EQ(style.face, face) << style_class;
        EXPECT_EQ(style.size, size) << style_class;
    }
    EXPECT_EQ(figure_text_style("zvp-ht", 9.5).size, 9.5);
    EXPECT_EQ(figure_text_style("unknown").face, FigureFace::Sans);
    EXPECT_EQ(figure_text_style("unknown").size, 12.0);
}

TEST(TextFitting, CutsAtAWordBoundaryWithAnEllipsis) {
    const std::string text = "First-moment estimate before the step (zeros at the start)";
    const double whole = text_width(text, bold15);
    EXPECT_EQ(fit_text(text, bold15, whole), text);
    // Each room just holds the start and "...", so the cut falls there; a
    // little less room cuts a word earlier.
    for (const std::string start : {"First-moment estimate before the step", "First-moment estimate", "First-moment"}) {
        const double room = text_width(start + "...", bold15);
        EXPECT_EQ(fit_text(text, bold15, room), start + "...");
        const std::string less = fit_text(text, bold15, room - 0.01);
        EXPECT_NE(less, start + "...");
        EXPECT_LE(text_width(less, bold15), room - 0.01) << start;
    }
    // Punctuation before the cut goes with it, a full stop too: no fourth stop.
    EXPECT_EQ(fit_text("alpha, beta gamma", sans13, text_width("alpha,...", sans13)), "alpha...");
    EXPECT_EQ(fit_text("sizes, e.g. 3 4 5", sans13, text_width("sizes, e.g....", sans13)), "sizes, e.g...");
    // One long word is cut between characters; no room for "..." gives "".
    EXPECT_EQ(fit_text("abcdefgh", mono14, text_width("abc...", mono14)), "abc...");
    EXPECT_EQ(fit_text("abcdefgh", mono14, text_width("...", mono14) - 0.5), "");
    // Characters, not bytes.
    EXPECT_EQ(fit_text("éééééé", mono14, text_width("éé...", mono14)), "éé...");
    // A run of spaces takes the room of one.
    EXPECT_EQ(fit_text("ab  cd  efgh", mono14, text_width("ab cd...", mono14)), "ab  cd...");
    // A cut inside a parenthesised remark moves before it while that keeps
    // half the room.
    const std::string remark = "Cluster label of each point (whole numbers)";
    EXPECT_EQ(fit_text(remark, bold15, text_width("Cluster label of each point (whole...", bold15)),
              "Cluster label of each point...");
    EXPECT_EQ(fit_text("Label (of each point in the data)", bold15, text_width("Label (of each point...", bold15)),
              "Label (of each point...");
}

TEST(TextFitting, NumbersShrinkInsteadOfBeingCut) {
    const TextStyle bt = figure_text_style("zvp-bt");
    const double w = text_width("0.4515", bt);
    struct Case {
        double room;
        double size;
    };
    const std::vector<Case> cases = {
        {w, 13.0},                          // fits as it is
        {w / 2.0, 6.5},                     // half the room, half the size
        {w * 0.77, std::floor(13.0 * 0.77 * 10.0) / 10.0},
        {w / 4.0, 5.0},                     // not below the smallest size
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(size_to_fit("0.4515", bt, c.room, 5.0), c.size) << c.room;
}

TEST(TextFitting, TitlesKeepTheirEntryEnding) {
    const std::vector<std::pair<std::string, std::string>> endings = {
        {"Parameters after the step, entry 2", ", entry 2"},
        {"Gradient, entry 12 (m/s)", ", entry 12 (m/s)"},
        {"Weight matrix, row 3 column 14", ", row 3 column 14"},
        {"Weight matrix, row 3", ""},
        {"Weight, entry two", ""},
        {"The entry 2", ""},
        {"Gradient, entry 2 and more", ""},
    };
    for (const auto& [title, ending] : endings) {
        const std::size_t at = title_ending_start(title);
        EXPECT_EQ(at == std::string::npos ? std::string() : title.substr(at), ending) << title;
    }
    const std::string title = "First-moment estimate before the step (zeros at the start), entry 1";
    const double room = text_width("First-moment estimate..., entry 1", bold15);
    EXPECT_EQ(fit_title(title, bold15, room), "First-moment estimate..., entry 1");
    EXPECT_EQ(fit_title(title, bold15, 1000.0), title);
    // No room for the head: the ending goes too.
    EXPECT_EQ(fit_title(title, bold15, text_width("First...", bold15)), "First...");

    EXPECT_EQ(truncate_title(title, 40), "First-moment estimate before..., entry 1");
    EXPECT_EQ(truncate_title(title, 67), title);
    EXPECT_EQ(truncate_title("Learning rate of the optimiser in steps", 20), "Learning rate of...");
}

// The figure titles the window shows end their cuts at a word, outside a
// parenthesised remark where that keeps half of the text.
TEST(TextFitting, ShortenAtAWord) {
    const struct {
        std::string text;
        std::size_t n;
        std::string cut;
    } cases[] = {
        {"Learning rate", 13, "Learning rate"},
        // "..." counts as the three characters it is.
        {"Learning rate of the optimiser", 16, "Learning rate..."},
        {"Learning rate of the optimiser", 15, "Learning..."},
        {"Learning rate, of the optimiser", 16, "Learning rate..."},
        {"Supercalifragilistic words", 10, "Superca..."},
        {"\u03b2\u2081 decay of the first moment", 11, "\u03b2\u2081 decay..."},
        {"True class index of each sample (0 to K-1)", 41, "True class index of each sample..."},
        {"Rate (of the first of many of the moments)", 32, "Rate (of the first of many of..."},
        {"abcdef", 3, "..."},
        {"abcdef", 2, ""},
        {"abc", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(shorten_at_word(c.text, c.n), c.cut) << c.text << " / " << c.n;
    EXPECT_EQ(shorten_title_at_word("True class index of each sample (0 to K-1), entry 1", 50),
              "True class index of each sample..., entry 1");
    EXPECT_EQ(shorten_title_at_word("Learning rate", 50), "Learning rate");
}

std::size_t ellipses(const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("..."); at != std::string::npos; at = text.find("...", at + 3)) ++n;
    return n;
}

// A text longer than its limit, or handed over already cut, is cut once
// however narrow its room: one "...", taken from the whole text.
TEST(TextFitting, ATextIsCutOnce) {
    const TextStyle title = figure_text_style("zvp-l");
    const TextStyle note = figure_text_style("zvp-mt");
    const TextStyle tick = figure_text_style("zvp-t");
    // A label cut to 52 characters before its unit, as an axis title is.
    const std::string label = "Lll " + std::string(60, 'l');
    const std::string unit = " (kilograms per cubic metre)";
    const std::string cut_label = truncate_title(label, 52) + unit;
    const std::string long_note = "label = " + std::string(20, 'a') + " " + std::string(40, 'b');
    struct Case {
        std::string what;
        std::string fitted;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a symbol longer than 12, in a narrow slot", cut_to_fit("normalized_entropy", 12, tick, 62.0), "norm..."},
        {"a symbol longer than 12, in its room", cut_to_fit("normalized_entropy", 12, tick, 200.0), "normalize..."},
        {"a cut title longer than 62 characters", cut_title_to_fit(cut_label, label + unit, 62, title, 432.0),
         "Lll " + std::string(55, 'l') + "..."},
        {"a cut title too wide for its room", cut_title_to_fit(cut_label, label + unit, 62, title, 150.0),
         fit_title(label + unit, title, 150.0)},
        {"a cut title that fits", cut_title_to_fit(cut_label, label + unit, 80, title, 600.0), cut_label},
        {"a note longer than 64 characters", cut_note_to_fit(long_note, 64, note, 420.0),
         "label = " + std::string(20, 'a') + "..."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fitted, c.expected) << c.what;
        EXPECT_EQ(ellipses(c.fitted), 1u) << c.what << ": " << c.fitted;
        EXPECT_EQ(c.fitted.find("...."), std::string::npos) << c.what << ": " << c.fitted;
    }
}

TEST(TextFitting, NoteLinesKeepTheirFirstValues) {
    const TextStyle note = figure_text_style("zvp-mt");
    const std::string line = "entropy = 1.5;  perplexity = 2.828";
    EXPECT_EQ(fit_note(line, note, text_width(line, note)), line);
    EXPECT_EQ(fit_note(line, note, text_width(line, note) - 1.0), "entropy = 1.5");
    const std::string three = "a = 1;  b = 2;  c = 3";
    EXPECT_EQ(fit_note(three, note, text_width("a = 1;  b = 2", note)), "a = 1;  b = 2");
    const std::string label = "label = a class name that is far too long to show";
    EXPECT_EQ(fit_note(label, note, text_width("label = a class name...", note)), "label = a class name...");
}

TEST(TextBoxes, BoxesFollowAnchorsClassesAndTurns) {
    const double w = text_width("0.5", mono14);
    const std::string svg =
        "<svg><text class=\"zvp-t\" x=\"100.0\" y=\"298\" text-anchor=\"middle\">0.5</text>"
        "<text class=\"zvp-t\" x=\"90\" y=\"50.0\" text-anchor=\"end\">0.5</text>"
        "<text class=\"zvp-lt\" x=\"120\" y=\"37\">a &amp; b</text>"
        "<text class=\"zvp-ht\" x=\"10\" y=\"20\" text-anchor=\"start\" style=\"font-size:9px\">7</text>"
        "<text class=\"zvp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">Value</text></svg>";
    const std::vector<SvgTextElement> texts = svg_text_elements(svg);
    ASSERT_EQ(texts.size(), 5u);
    const double a14 = text_ascent(mono14);
    const double d14 = text_descent(mono14);
    EXPECT_NEAR(texts[0].box.left, 100.0 - w / 2, 1e-9);
    EXPECT_NEAR(texts[0].box.right, 100.0 + w / 2, 1e-9);
    EXPECT_NEAR(texts[0].box.top, 298.0 - a14, 1e-9);
    EXPECT_NEAR(texts[0].box.bottom, 298.0 + d14, 1e-9);
    EXPECT_NEAR(texts[1].box.left, 90.0 - w, 1e-9);
    EXPECT_EQ(texts[2].text, "a & b");
    EXPECT_NEAR(texts[2].box.right, 120.0 + text_width("a & b", sans13), 1e-9);
    EXPECT_NEAR(texts[3].box.right, 10.0 + text_width("7", {FigureFace::Mono, 9.0}), 1e-9);
    // Turned a quarter against the clock: the ascent lies to the left of x 16.
    const double wv = text_width("Value", bold15);
    EXPECT_NEAR(texts[4].box.left, 16.0 - text_ascent(bold15), 1e-9);
    EXPECT_NEAR(texts[4].box.right, 16.0 + text_descent(bold15), 1e-9);
    EXPECT_NEAR(texts[4].box.top, 161.0 - wv / 2, 1e-9);
    EXPECT_NEAR(texts[4].box.bottom, 161.0 + wv / 2, 1e-9);

    EXPECT_TRUE(boxes_overlap({0, 0, 10, 10}, {9, 9, 20, 20}));
    EXPECT_FALSE(boxes_overlap({0, 0, 10, 10}, {10, 0, 20, 10}));  // touching
    EXPECT_TRUE(box_inside({0, 0, 520, 340}, {0, 0, 520, 340}));
    EXPECT_FALSE(box_inside({-0.1, 0, 10, 10}, {0, 0, 520, 340}));
}

TEST(LabelPlacement, SegmentsThroughBoxes) {
    const TextBox box{10, 10, 20, 20};
    struct Case {
        LineSegment segment;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {{0, 0, 30, 30}, true},    // the diagonal through it
        {{15, 0, 15, 5}, false},   // stops short
        {{0, 15, 30, 15}, true},   // across
        {{12, 12, 13, 13}, true},  // wholly inside
        {{0, 10, 30, 10}, false},  // along an edge
        {{0, 0, 10, 10}, false},   // touching a corner
        {{0, 25, 25, 0}, true},    // cutting a corner
        {{0, 41, 41, 0}, false},   // passing the corner outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(segment_crosses_box(c.segment, box), c.crosses)
            << c.segment.x1 << "," << c.segment.y1 << " " << c.segment.x2 << "," << c.segment.y2;
    EXPECT_EQ(path_segments("M96.0,40.5 L100.0,42.0 L110.5,50.0 M200.0,10.0 L210.0,20.0").size(), 3u);
    EXPECT_TRUE(path_segments("").empty());
    const std::vector<LineSegment> one = path_segments("M1.5,2.5 L3.0,4.0");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].x1, 1.5);
    EXPECT_EQ(one[0].y2, 4.0);
}

TEST(LabelPlacement, TheFirstSpotThatKeepsTheRules) {
    const TextStyle style = figure_text_style("zvp-bt");
    const double w = text_width("label", style);
    // Four spots around a point at (200, 100): right, left, below, far right.
    const std::vector<LabelSpot> spots = {{207, 93, TextAnchor::Start},
                                          {193, 93, TextAnchor::End},
                                          {200, 120, TextAnchor::Middle},
                                          {400, 93, TextAnchor::Start}};
    const LabelRoom free{{0, 0, 520, 340}, {}, {}, {}, std::nullopt, {}};
    EXPECT_EQ(choose_label_spot("label", style, spots, free), 0u);
    // Another text on the right sends it left; its own line there too sends it down.
    LabelRoom room = free;
    room.taken.push_back(text_box("other", style, 210, 90, TextAnchor::Start));
    EXPECT_EQ(choose_label_spot("label", style, spots, room), 1u);
    room.own.push_back({150, 85, 199, 85});
    EXPECT_EQ(choose_label_spot("label", style, spots, room), 2u);
    // Out of bounds below: the far spot.
    room.bounds = {0, 0, 520, 110};
    EXPECT_EQ(choose_label_spot("label", style, spots, room), 3u);
    // Nothing left: no spot.
    room.taken.push_back({390, 70, 520, 110});
    EXPECT_EQ(choose_label_spot("label", style, spots, room), std::nullopt);

    // Lines of other marks and points nearer the label than its own are
    // avoided where a spot allows, and put up with where none does.
    LabelRoom soft = free;
    soft.others.push_back({207 + w / 2, 0, 207 + w / 2, 200});
    EXPECT_EQ(choose_label_spot("label", style, spots, soft), 1u);
    soft.point = LabelPoint{200, 100};
    soft.other_points.push_back({180, 88});
    EXPECT_EQ(choose_label_spot("label", style, spots, soft), 2u);
    soft.others.push_back({0, 90, 520, 90});
    soft.others.push_back({0, 115, 520, 115});
    // Every spot now breaks a soft rule: the first with the fewest faults
    // (right: two lines; left: a line and the nearer point; below and far
    // right: one line each).
    EXPECT_EQ(choose_label_spot("label", style, spots, soft), 2u);
    // A point at the same place as the labelled one counts for nothing.
    LabelRoom same = free;
    same.point = LabelPoint{200, 100};
    same.other_points.push_back({200.5, 100.5});
    EXPECT_EQ(choose_label_spot("label", style, spots, same), 0u);
}

// A label with no room inside the plot goes where no side of the frame runs
// through it: with its own lines ruled across the whole plot, the spots
// above the point that reach over the top side are passed over for the
// one that ends above it.
TEST(LabelPlacement, OutsideThePlotClearOfTheFrame) {
    PointLabel point{300, 52, "label", {}};
    for (double y = 48; y < 278; y += 4) point.own.push_back({96, y, 504, y});
    const TextStyle style = figure_text_style("zvp-bt");
    const std::vector<std::optional<LabelSpot>> spots = place_point_labels("", {point}, style, 7.0, 4.5);
    ASSERT_EQ(spots.size(), 1u);
    ASSERT_TRUE(spots[0]);
    const TextBox box = text_box(point.text, style, spots[0]->x, spots[0]->y, spots[0]->anchor);
    EXPECT_LE(box.bottom, 44.0);
    EXPECT_GE(box.top, 4.0);
}

// Where a label goes when it must be drawn though no spot is free: nearest
// its point (within the whole unit its spots step by), with the gap to
// spare from every taken box and own line.
TEST(LabelPlacement, TheNearestClearSpot) {
    const TextStyle style = figure_text_style("zvp-mt");
    const LabelPoint point{200, 100};
    const TextBox mark{194, 94, 206, 106};
    const auto box_of = [&](const LabelSpot& spot) { return text_box("label", style, spot.x, spot.y, spot.anchor); };
    const auto distance = [&](const TextBox& box) {
        return std::hypot(std::max({box.left - point.x, 0.0, point.x - box.right}),
                          std::max({box.top - point.y, 0.0, point.y - box.bottom}));
    };
    const auto grown = [](TextBox box) { return TextBox{box.left - 4, box.top - 4, box.right + 4, box.bottom + 4}; };

    // Beside the mark on the right, 4 clear of it.
    LabelRoom room{figure_label_area(), {mark}, {}, {}, std::nullopt, {}};
    std::optional<LabelSpot> spot = nearest_clear_spot("label", style, room, point, 4.0);
    ASSERT_TRUE(spot);
    TextBox box = box_of(*spot);
    EXPECT_EQ(box.left, 210.0);
    EXPECT_TRUE(box.top < 100.0 && 100.0 < box.bottom);
    EXPECT_EQ(distance(box), 10.0);

    // A line of its own 6 right of the mark leaves too little gap there:
    // as near on another side.
    const LineSegment line{212, 0, 212, 340};
    room.own.push_back(line);
    spot = nearest_clear_spot("label", style, room, point, 4.0);
    ASSERT_TRUE(spot);
    box = box_of(*spot);
    EXPECT_FALSE(segment_crosses_box(line, grown(box)));
    EXPECT_FALSE(boxes_overlap(grown(box), mark));
    EXPECT_GE(distance(box), 10.0);
    EXPECT_LT(distance(box), 11.0);

    // The whole plot taken and its frame ruled as own lines: above the
    // plot, the gap clear of its top side.
    LabelRoom outside{figure_label_area(), {{plot_left, plot_top, plot_right, plot_bottom}}, {}, {}, std::nullopt, {}};
    outside.own.assign(plot_frame_sides().begin(), plot_frame_sides().end());
    spot = nearest_clear_spot("label", style, outside, LabelPoint{300, 100}, 4.0);
    ASSERT_TRUE(spot);
    box = box_of(*spot);
    EXPECT_LE(box.bottom, plot_top - 4.0);
    EXPECT_GT(box.bottom, plot_top - 5.0);
    EXPECT_GE(box.top, text_edge_gap);

    // No room as wide as the label: nothing.
    const LabelRoom narrow{{0, 0, text_width("label", style) - 1.0, 340}, {}, {}, {}, std::nullopt, {}};
    EXPECT_EQ(nearest_clear_spot("label", style, narrow, point, 4.0), std::nullopt);
}

}  // namespace
}  // namespace zv::figure_text_fitting_test
