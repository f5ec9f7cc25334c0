// Every figure of every documented answer rasterises through the SVG
// renderer, and the pixels come out straight RGBA at the asked scale.
#include "raster/svg_raster.hpp"

#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/figure_builder.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>

#include <chrono>
#include <string>

namespace figure_raster_test {
namespace {

bool has_visible_pixel(const desktop::RasterImage& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 0) return true;
    return false;
}

TEST(FigureRaster, EveryFigureOfEveryDocumentedAnswerRenders) {
    const zv::ModelPack& pack = orbista::builtin_model();
    std::size_t forms = 0;
    std::size_t figures = 0;
    for (const zv::JsonValue& form : pack.forms) {
        const zv::JsonValue* outcome = form.find("outcome");
        if (outcome == nullptr || !outcome->is_string() || outcome->as_string() != "SOLVED") continue;
        zv::JsonValue request = zv::JsonValue::object();
        request.append_member("key", *form.find("key"));
        request.append_member("inputs", *form.find("inputs"));
        const zv::SolveRequest read = zv::read_solve_request(request);
        const std::uint64_t c0 = zv::work_counter();
        const zv::SolveResult answer = zv::solve(pack, read);
        const std::uint64_t steps = zv::work_counter() - c0;
        ASSERT_EQ(answer.outcome, "SOLVED") << read.key;
        // A clock that never moves: which figures appear must not depend on
        // how fast a sanitizer build runs; the time cap has tests of its own.
        const std::vector<zv::Figure> drawn =
            zv::draw_figures(pack, read.key, read.inputs, read.target, std::nullopt, std::nullopt,
                             zv::HandedAnswer{answer, steps}, [] { return std::chrono::nanoseconds(0); });
        EXPECT_FALSE(drawn.empty()) << read.key;
        EXPECT_LE(drawn.size(), 4u) << read.key;
        for (const zv::Figure& figure : drawn) {
            const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(figure.svg, 1.0f);
            ASSERT_TRUE(image) << figure.slug << ": " << figure.title;
            EXPECT_EQ(image->width, 520u);
            EXPECT_EQ(image->height, 340u);
            EXPECT_TRUE(has_visible_pixel(*image)) << figure.slug;
            ++figures;
        }
        ++forms;
    }
    EXPECT_GT(forms, 100u);
    EXPECT_GE(figures, forms);
}

TEST(FigureRaster, ScaleAndStraightAlpha) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520 340\" width=\"520\" height=\"340\">"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>"
        "<rect x=\"20\" y=\"0\" width=\"10\" height=\"10\" fill=\"#336699\"/></svg>";
    const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(svg, 2.0f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1040u);
    EXPECT_EQ(image->height, 680u);
    ASSERT_EQ(image->rgba.size(), 1040u * 680u * 4u);
    const auto pixel = [&](std::size_t x, std::size_t y) {
        const std::uint8_t* p = image->rgba.data() + (y * image->width + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const std::vector<int> half_red = pixel(5, 5);
    EXPECT_EQ(half_red[0], 255);
    EXPECT_EQ(half_red[1], 0);
    EXPECT_NEAR(half_red[3], 128, 1);
    EXPECT_EQ(pixel(45, 5), (std::vector<int>{0x33, 0x66, 0x99, 255}));  // x 22.5 at scale 2
    EXPECT_EQ(pixel(100, 100), (std::vector<int>{0, 0, 0, 0}));
}

TEST(FigureRaster, TextsThatAreNoSvgGiveNoImage) {
    EXPECT_FALSE(desktop::rasterise_svg("", 1.0f));
    EXPECT_FALSE(desktop::rasterise_svg("<svg", 1.0f));
    EXPECT_FALSE(desktop::rasterise_svg("not xml at all", 1.0f));
}

}  // namespace
}  // namespace figure_raster_test
