// A software stand-in for the window's OpenGL renderer, for tests that must
// see what the screen would show: it fills the triangles of ImGui's draw
// data as the GPU does (a pixel is drawn when its centre lies inside a
// triangle), samples the font atlas bilinearly at the interpolated texture
// coordinates (the renderer's GL_LINEAR), and blends with straight alpha
// over a transparent canvas. Only the atlas texture is sampled; other
// textures draw as opaque white.
#pragma once

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace draw_raster {

// What OpenGL's GL_LINEAR reads at (u, v) from one channel of an image of
// `width` x `height` pixels of `bytes_per_pixel` bytes (edges clamped), 0
// to 1.
inline float bilinear(const unsigned char* pixels, int width, int height, int bytes_per_pixel, int channel, float u,
                      float v) {
    const float x = u * static_cast<float>(width) - 0.5f;
    const float y = v * static_cast<float>(height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const auto at = [&](int px, int py) {
        px = std::clamp(px, 0, width - 1);
        py = std::clamp(py, 0, height - 1);
        return pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) *
                          static_cast<std::size_t>(bytes_per_pixel) +
                      static_cast<std::size_t>(channel)] /
               255.0f;
    };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Coverage (alpha, 0 to 1) of every pixel of a canvas at the origin of the
// display.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), alpha_(static_cast<std::size_t>(width * height)) {}

    int width() const { return width_; }
    int height() const { return height_; }
    float alpha(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
        return alpha_[static_cast<std::size_t>(y * width_ + x)];
    }
    // The strongest coverage inside [x0, x1) x [y0, y1).
    float max_alpha(int x0, int y0, int x1, int y1) const {
        float most = 0.0f;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) most = std::max(most, alpha(x, y));
        return most;
    }

    void draw(const ImDrawData& data, const ImFontAtlas& atlas) {
        unsigned char* pixels = nullptr;
        int tw = 0;
        int th = 0;
        const_cast<ImFontAtlas&>(atlas).GetTexDataAsAlpha8(&pixels, &tw, &th);
        for (int l = 0; l < data.CmdListsCount; ++l) {
            const ImDrawList& list = *data.CmdLists[l];
            for (const ImDrawCmd& cmd : list.CmdBuffer) {
                if (cmd.UserCallback != nullptr) continue;
                const bool font_texture = cmd.TextureId == atlas.TexID;
                for (unsigned int i = 0; i + 2 < cmd.ElemCount; i += 3) {
                    const ImDrawVert* v[3];
                    for (int k = 0; k < 3; ++k)
                        v[k] = &list.VtxBuffer[static_cast<int>(cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
                    triangle(v, cmd.ClipRect, font_texture ? pixels : nullptr, tw, th);
                }
            }
        }
    }

private:
    void triangle(const ImDrawVert* const v[3], const ImVec4& clip, const unsigned char* pixels, int tw, int th) {
        const auto edge = [](ImVec2 a, ImVec2 b, float px, float py) {
            return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
        };
        const float area = edge(v[0]->pos, v[1]->pos, v[2]->pos.x, v[2]->pos.y);
        if (area == 0.0f) return;
        const float left = std::max({std::min({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}), clip.x, 0.0f});
        const float top = std::max({std::min({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}), clip.y, 0.0f});
        const float right = std::min({std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}), clip.z, static_cast<float>(width_)});
        const float bottom = std::min({std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}), clip.w, static_cast<float>(height_)});
        for (int y = static_cast<int>(std::floor(top)); static_cast<float>(y) < bottom; ++y) {
            for (int x = static_cast<int>(std::floor(left)); static_cast<float>(x) < right; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float py = static_cast<float>(y) + 0.5f;
                if (px < clip.x || px >= clip.z || py < clip.y || py >= clip.w) continue;
                const float w0 = edge(v[1]->pos, v[2]->pos, px, py) / area;
                const float w1 = edge(v[2]->pos, v[0]->pos, px, py) / area;
                const float w2 = 1.0f - w0 - w1;
                // A centre on a shared edge belongs to one of the two triangles
                // on the GPU; counting it for both only thickens an edge.
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float u = w0 * v[0]->uv.x + w1 * v[1]->uv.x + w2 * v[2]->uv.x;
                const float t = w0 * v[0]->uv.y + w1 * v[1]->uv.y + w2 * v[2]->uv.y;
                const float vertex_alpha = (w0 * static_cast<float>((v[0]->col >> IM_COL32_A_SHIFT) & 0xff) +
                                            w1 * static_cast<float>((v[1]->col >> IM_COL32_A_SHIFT) & 0xff) +
                                            w2 * static_cast<float>((v[2]->col >> IM_COL32_A_SHIFT) & 0xff)) /
                                           255.0f;
                const float a = vertex_alpha * (pixels == nullptr ? 1.0f : bilinear(pixels, tw, th, 1, 0, u, t));
                float& out = alpha_[static_cast<std::size_t>(y * width_ + x)];
                out = a + out * (1.0f - a);
            }
        }
    }

    int width_;
    int height_;
    std::vector<float> alpha_;
};

}  // namespace draw_raster
