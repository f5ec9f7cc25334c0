// The figure document: the root element, the style sheet, ids, escaping, the
// clip marker, the caption note and the cap of four figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zv/figures/svg_document.hpp"

namespace zv::figure_document_test {
namespace {

// Puts title, body and caption into FigureParts in that order.
FigureParts parts(std::string title, std::string body, std::string caption) {
    return FigureParts{std::move(title), std::move(body), std::move(caption)};
}

// Restarting the search at at + 1 also counts overlapping matches.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// 30 closing braces mean 30 rules, and the length of 1230 pins the whole sheet.
TEST(StyleSheet, ThirtyRulesOf1230Characters) {
    const std::string_view sheet = figure_style_sheet();
    EXPECT_EQ(sheet.size(), 1230u);
    EXPECT_EQ(std::count(sheet.begin(), sheet.end(), '}'), 30);
    EXPECT_TRUE(sheet.starts_with(".zvp-g{stroke:#8a879455;stroke-width:1}.zvp-f{fill:none;stroke:#8a8794}"));
    EXPECT_TRUE(sheet.ends_with(".zvp-ht{fill:#7f7c8a;font-family:ui-monospace,Menlo,Consolas,monospace}"));
    EXPECT_NE(sheet.find(".zvp-c2,.zvp-c3,.zvp-c4{fill:none;stroke-width:2.4;stroke-linejoin:round;stroke-linecap:round}"),
              std::string_view::npos);
    EXPECT_NE(sheet.find(".zvp-b4{fill:#8a879473}"), std::string_view::npos);
}

TEST(FinishFigure, FirstAdamFigureIdsAndDocument) {
    std::vector<Figure> figures;
    // The key's underscores become hyphens.
    const std::string prefix = figure_key_prefix("ml_adam_step");
    EXPECT_EQ(prefix, "ml-adam-step");
    // The body uses CLIPID as a placeholder, and the note is appended to the caption.
    finish_figure(" Your inputs: t = 1.", prefix, figures,
                  parts("a < b & \"c\" 'd'", "<clipPath id=\"CLIPID\"/><g clip-path=\"url(#CLIPID)\"></g>", "Cap."));
    ASSERT_EQ(figures.size(), 1u);
    const Figure& f = figures[0];
    EXPECT_EQ(f.slug, "ml-adam-step-live-1");
    // The stored title stays unescaped. Only inside the SVG do <, & and " become entities, while '
    // is left as is.
    EXPECT_EQ(f.title, "a < b & \"c\" 'd'");
    EXPECT_EQ(f.caption, "Cap. Your inputs: t = 1.");
    // Ids are zvr-, the prefix, the figure number and a suffix: t for the title, d for the
    // description, and k for the clip path that replaces each CLIPID.
    EXPECT_EQ(f.svg,
              "<svg class=\"zvp\" viewBox=\"0 0 520 340\" role=\"img\" aria-labelledby=\"zvr-ml-adam-step-1-t\" "
              "aria-describedby=\"zvr-ml-adam-step-1-d\" xmlns=\"http://www.w3.org/2000/svg\" "
              "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"340\"><style>" +
                  std::string(figure_style_sheet()) +
                  "</style><title id=\"zvr-ml-adam-step-1-t\">a &lt; b &amp; &quot;c&quot; 'd'</title>"
                  "<desc id=\"zvr-ml-adam-step-1-d\">Cap. Your inputs: t = 1.</desc>"
                  "<clipPath id=\"zvr-ml-adam-step-1-k\"/><g clip-path=\"url(#zvr-ml-adam-step-1-k)\"></g></svg>");
}

TEST(FinishFigure, NumbersCountDrawnFiguresOnlyAndStopAtFour) {
    std::vector<Figure> figures;
    // An absent figure is skipped and takes no number.
    finish_figure("", "k", figures, std::nullopt);
    finish_figure("", "k", figures, parts("one", "", "c"));
    finish_figure("", "k", figures, std::nullopt);
    finish_figure("", "k", figures, parts("two", "", "c"));
    finish_figure("", "k", figures, parts("three", "CLIPID", "c"));
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_EQ(figures[2].slug, "k-live-3");
    // The single CLIPID in the third body becomes zvr-k-3-k.
    EXPECT_EQ(count(figures[2].svg, "zvr-k-3-k"), 1u);
    EXPECT_EQ(figures[2].caption, "c");  // an empty note adds nothing
    // The fourth figure is kept, and the fifth is dropped at the cap of four.
    finish_figure("", "k", figures, parts("four", "", "c"));
    finish_figure("", "k", figures, parts("five", "", "c"));
    ASSERT_EQ(figures.size(), 4u);
    EXPECT_EQ(figures[3].title, "four");
}

TEST(FigureListJson, FourTextMembersInOrder) {
    // An empty list gives [].
    EXPECT_EQ(figure_list_json({}), "[]");
    const std::vector<Figure> figures = {Figure{"k-live-1", "T \"1\"", "<svg/>", "C."}};
    // Members appear as slug, title, svg, caption, with quotes in the title escaped for JSON.
    EXPECT_EQ(figure_list_json(figures), R"([{"slug":"k-live-1","title":"T \"1\"","svg":"<svg/>","caption":"C."}])");
}

}  // namespace
}  // namespace zv::figure_document_test
