// Lays screenshots out on one sheet for review: one block per folder (a
// phone shape), its pictures in name order, each captioned with the moment
// in its name (shot-03-race-start.png: "3 race start").
//
//     contactsheet --out sheet.png /tmp/shots/540x960 /tmp/shots/720x1560
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/internal/Font.h"

namespace fs = std::filesystem;

namespace {

// Opaque on purpose: text drawing blends only red, green and blue, so the alpha laid down by this
// fill is what the finished sheet keeps.
constexpr glm::u8vec4 kBackground{34, 36, 44, 255};
constexpr glm::u8vec4 kInk{235, 235, 240, 255};
constexpr int kGap = 16;
// The same height is also reserved above each block for its title.
constexpr int kCaption = 48;  // pixels under each picture

struct Picture {
    std::string caption;
    Engine::PixelImage image;
};

// Clips the rectangle to the sheet, so one that is partly or wholly outside it is cut down or
// draws nothing.
void Fill(Engine::PixelImage& sheet, int x0, int y0, int w, int h, glm::u8vec4 colour) {
    for (int y = std::max(y0, 0); y < std::min(y0 + h, sheet.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x0 + w, sheet.width); ++x)
            std::copy(&colour[0], &colour[0] + 4,
                      &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4]);
}

// Area-averaged copy of `from` into the sheet at (x0, y0), `w` by `h` pixels.
void Blit(Engine::PixelImage& sheet, const Engine::PixelImage& from, int x0, int y0, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Source columns averaged into output column x. A 540 pixel wide picture drawn 236
            // wide takes columns 0-1 for x = 0, 2-3 for x = 1 and 537-539 for x = 235. When
            // enlarging, both ends can round to the same column; the max then keeps one, so n
            // below is never zero.
            const int sx0 = x * from.width / w, sx1 = std::max(sx0 + 1, (x + 1) * from.width / w);
            const int sy0 = y * from.height / h, sy1 = std::max(sy0 + 1, (y + 1) * from.height / h);
            unsigned sum[3] = {0, 0, 0}, n = 0;
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx, ++n) {
                    const uint8_t* p = &from.rgba[(static_cast<size_t>(sy) * from.width + sx) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                }
            // No clipping here, unlike in Fill: the caller must keep the whole w by h area inside
            // the sheet.
            uint8_t* out = &sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0 + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / n);
            // The source's alpha plays no part in the average; the copy is always opaque.
            out[3] = 255;
        }
}

// Adds up the same advances Write moves its pen by, so a line centred on this width is drawn
// centred.
float WidthOf(Engine::Font& font, const std::u32string& codes) {
    float width = 0.0f;
    for (char32_t c : codes) width += font.GetGlyph(c).advance;
    return width;
}

// Text at the font's base size with its baseline at `baseline`, centred on
// `centreX`; text wider than `maxWidth` is cut short with an ellipsis, so
// neighbouring captions never run into each other.
void Write(Engine::PixelImage& sheet, Engine::Font& font, const std::string& text, int centreX, int baseline,
           float maxWidth) {
    std::u32string codes = Engine::DecodeUtf8(text);
    if (WidthOf(font, codes) > maxWidth) {
        // Code points are dropped from the end until the rest fits together with the ellipsis. If
        // the ellipsis alone is too wide, the loop still ends, on empty text, and the ellipsis is
        // drawn by itself.
        const std::u32string ellipsis = U"\u2026";
        while (!codes.empty() && WidthOf(font, codes + ellipsis) > maxWidth) codes.pop_back();
        codes += ellipsis;
    }
    const float width = WidthOf(font, codes);
    float pen = centreX - width * 0.5f;
    for (char32_t c : codes) {
        const Engine::Glyph glyph = font.GetGlyph(c);
        const std::vector<uint8_t>& atlas = font.atlasPixels();
        const int left = static_cast<int>(pen + glyph.offset.x);
        // Glyph offsets count upwards from the baseline while sheet rows count downwards, hence
        // the subtraction: offset.y -4 with size.y 20 starts 16 rows above the baseline.
        const int top = baseline - static_cast<int>(glyph.offset.y + glyph.size.y);
        for (int y = 0; y < glyph.atlasRect.w; ++y)
            for (int x = 0; x < glyph.atlasRect.z; ++x) {
                const int sx = left + x, sy = top + y;
                // Glyph pixels beyond the sheet's edges are skipped, so text may overhang it.
                if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
                // A value 12 below kOnEdge gives no ink, one on the edge gives half, and 12 above
                // gives full ink.
                const int distance =
                    atlas[static_cast<size_t>(glyph.atlasRect.y + y) * Engine::Font::kAtlasSize +
                          glyph.atlasRect.x + x];
                // The distance field's edge, softened over a few steps.
                const float cover = std::clamp((distance - Engine::Font::kOnEdge + 12) / 24.0f, 0.0f, 1.0f);
                uint8_t* out = &sheet.rgba[(static_cast<size_t>(sy) * sheet.width + sx) * 4];
                for (int ch = 0; ch < 3; ++ch)
                    out[ch] = static_cast<uint8_t>(out[ch] + (kInk[ch] - out[ch]) * cover);
            }
        pen += glyph.advance;
    }
}

// "shot-03-race-start.png" → "3 race start".
std::string CaptionOf(const fs::path& file) {
    std::string stem = file.stem().string();
    // Everything up to the first dash goes; a name without a dash is kept whole. Zeros are then
    // stripped down to the last character, so "shot-00.png" still reads "0".
    const size_t dash = stem.find('-');
    if (dash != std::string::npos) stem = stem.substr(dash + 1);
    while (stem.size() > 1 && stem[0] == '0') stem.erase(0, 1);
    std::replace(stem.begin(), stem.end(), '-', ' ');
    return stem;
}

// Asks for four channels whatever the file holds, so the other functions can count on four bytes a
// pixel. On false there is no buffer to free, and stbi_failure_reason() tells why.
bool Load(const fs::path& file, Engine::PixelImage& out) {
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &out.width, &out.height, &channels, 4);
    if (!data) return false;
    out.rgba.assign(data, data + static_cast<size_t>(out.width) * out.height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace

// Works in two passes: the first loads every picture and adds up the sheet's size, the second
// draws. An unreadable picture or a folder without PNGs therefore ends the run with 1 before
// anything is written.
int main(int argc, char** argv) {
    CLI::App cli{"Lays the screenshots of each folder out on one sheet, a block per folder."};
    std::string out;
    std::vector<std::string> folders;
    int height = 420;
    int columns = 8;
    cli.add_option("--out", out, "The sheet to write (PNG)")->required();
    cli.add_option("--height", height, "Pixels of each picture's height on the sheet")
        ->check(CLI::Range(64, 2000));
    cli.add_option("--columns", columns, "Pictures per row")->check(CLI::Range(1, 32));
    cli.add_option("folders", folders, "Folders of PNG screenshots, one block each")
        ->required()
        ->check(CLI::ExistingDirectory);
    CLI11_PARSE(cli, argc, argv);

    Engine::Font* font = Engine::Font::Default();
    if (!font) return 1;
    struct Block {
        std::string title;
        std::vector<Picture> pictures;
        // Width of the widest scaled picture, which sets the column width for the whole block.
        int thumbWidth = 0;
    };
    std::vector<Block> blocks;
    int sheetWidth = 0, sheetHeight = kGap;
    for (const std::string& folder : folders) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".png") files.push_back(entry.path());
        // Directory iteration has no set order. Names compare as text, so "shot-10" sorts before
        // "shot-2" unless numbers are padded with zeros.
        std::sort(files.begin(), files.end());
        Block block{fs::path(folder).filename().string(), {}, 0};
        for (const fs::path& file : files) {
            Picture picture{CaptionOf(file), {}};
            if (!Load(file, picture.image)) {
                std::fprintf(stderr, "contactsheet: cannot read %s: %s\n", file.string().c_str(),
                             stbi_failure_reason());
                return 1;
            }
            // Scaled to the common height: 540x960 at 420 becomes 236 wide.
            block.thumbWidth =
                std::max(block.thumbWidth, picture.image.width * height / std::max(picture.image.height, 1));
            block.pictures.push_back(std::move(picture));
        }
        if (block.pictures.empty()) {
            std::fprintf(stderr, "contactsheet: no PNG in %s\n", folder.c_str());
            return 1;
        }
        const int across = std::min(columns, static_cast<int>(block.pictures.size()));
        // Rounds up: 9 pictures in 8 columns take (9 + 7) / 8 = 2 rows.
        const int rows = (static_cast<int>(block.pictures.size()) + columns - 1) / columns;
        sheetWidth = std::max(sheetWidth, kGap + across * (block.thumbWidth + kGap));
        // Must match how y advances in the drawing loop below, since Blit relies on the sheet
        // being tall enough. Two rows at height 420 add 48 + 2 * 484 = 1016.
        sheetHeight += kCaption + rows * (height + kCaption + kGap);
        blocks.push_back(std::move(block));
    }

    Engine::PixelImage sheet;
    sheet.width = sheetWidth;
    sheet.height = sheetHeight;
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    Fill(sheet, 0, 0, sheet.width, sheet.height, kBackground);
    int y = kGap;
    for (const Block& block : blocks) {
        Write(sheet, *font, block.title, sheet.width / 2, y + kCaption - 14,
              static_cast<float>(sheet.width - 2 * kGap));
        y += kCaption;
        for (size_t i = 0; i < block.pictures.size(); ++i) {
            const int column = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            const Engine::PixelImage& image = block.pictures[i].image;
            const int w = image.width * height / std::max(image.height, 1);
            // Centres a narrower picture in its column; w comes from the formula that set
            // thumbWidth, so it is never wider than the column.
            const int x = kGap + column * (block.thumbWidth + kGap) + (block.thumbWidth - w) / 2;
            const int top = y + row * (height + kCaption + kGap);
            Blit(sheet, image, x, top, w, height);
            // A caption may overhang its column by 8 pixels in all, half the gap, which leaves
            // space before the next one.
            Write(sheet, *font, block.pictures[i].caption, x + w / 2, top + height + kCaption - 14,
                  static_cast<float>(block.thumbWidth + kGap / 2));
        }
        y += ((static_cast<int>(block.pictures.size()) + columns - 1) / columns) * (height + kCaption + kGap);
    }
    if (!Engine::WritePng(sheet, out)) return 1;
    std::printf("contact sheet: %s (%dx%d, %zu blocks)\n", out.c_str(), sheet.width, sheet.height,
                blocks.size());
    return 0;
}
