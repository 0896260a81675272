/*
 * Turns a JUCE image into PNG bytes in memory, either as plain RGBA or reduced to a palette of at
 * most 16 or 256 colours. encodePng drives the path: it copies the pixels out with straight alpha
 * and, for a palette form, has them quantised by libimagequant, the translucent entries moved to
 * the front and the indices packed into rows. Both forms end in writePng, which hands the rows to
 * libpng. A failure to quantise or to write surfaces as std::runtime_error.
 */
#include "PngWriter.h"

#include <libimagequant.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace k72art
{
namespace
{
struct RgbaPixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> bytes; // straight (not premultiplied) RGBA, row by row
};

RgbaPixels unpremultipliedPixels (const juce::Image& image)
{
    RgbaPixels pixels { image.getWidth(), image.getHeight(), {} };
    pixels.bytes.reserve ((size_t) pixels.width * (size_t) pixels.height * 4);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
        {
            // JUCE keeps ARGB pixels premultiplied, while PNG and libimagequant expect straight
            // alpha. getPixelColour undoes the multiplication: half-transparent white stored as
            // 128, 128, 128, 128 comes out as 255, 255, 255, 128.
            const auto colour = data.getPixelColour (x, y);
            pixels.bytes.insert (pixels.bytes.end(), { colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha() });
        }
    return pixels;
}

// An index points into palette and alphas alike, so the two must keep the same order and length.
// The indices take one byte per pixel, row by row, whatever the bit depth of the PNG; packedRows
// narrows them later.
struct IndexedPixels
{
    std::vector<png_color> palette;
    std::vector<png_byte> alphas; // one per palette entry
    std::vector<unsigned char> indices;
};

// Palette entries with transparency go first, so the PNG's transparency table
// stops at the last of them.
void putTranslucentEntriesFirst (IndexedPixels& indexed)
{
    std::vector<int> order (indexed.palette.size());
    std::iota (order.begin(), order.end(), 0);
    // order[i] becomes the old index of the entry that moves to place i. Alphas 255, 0, 255, 128
    // give the order 1, 3, 0, 2; the stable sort keeps the sequence within each group.
    std::stable_sort (order.begin(), order.end(), [&] (int a, int b)
                      { return indexed.alphas[(size_t) a] < 255 && indexed.alphas[(size_t) b] == 255; });

    // The inverse of order, from old index to new: 2, 0, 3, 1 in the same example. The pixels must
    // go through it, or they would point at the wrong colours after the move.
    std::array<unsigned char, 256> newIndex {};
    IndexedPixels sorted;
    for (size_t i = 0; i < order.size(); ++i)
    {
        newIndex[(size_t) order[i]] = (unsigned char) i;
        sorted.palette.push_back (indexed.palette[(size_t) order[i]]);
        sorted.alphas.push_back (indexed.alphas[(size_t) order[i]]);
    }
    for (auto& index : indexed.indices)
        index = newIndex[index];
    indexed.palette = std::move (sorted.palette);
    indexed.alphas = std::move (sorted.alphas);
}

// One deleter for the three libimagequant handle types, so that they are released on the throwing
// paths of quantise too.
struct Destroy
{
    void operator() (liq_attr* attributes) const { liq_attr_destroy (attributes); }
    void operator() (liq_image* image) const { liq_image_destroy (image); }
    void operator() (liq_result* result) const { liq_result_destroy (result); }
};
using Attributes = std::unique_ptr<liq_attr, Destroy>;
using Image = std::unique_ptr<liq_image, Destroy>;
using Result = std::unique_ptr<liq_result, Destroy>;

IndexedPixels quantise (RgbaPixels& pixels, int maximumColours)
{
    Attributes attributes (liq_attr_create());
    liq_set_max_colors (attributes.get(), maximumColours);
    liq_set_speed (attributes.get(), 3);
    // The image refers to the caller's pixel buffer instead of copying it, so pixels must stay
    // alive and unmoved until the remapping is done. A gamma of 0 selects the library's default.
    Image image (liq_image_create_rgba (attributes.get(), pixels.bytes.data(), pixels.width, pixels.height, 0.0));

    liq_result* rawResult = nullptr;
    if (image == nullptr || liq_image_quantize (image.get(), attributes.get(), &rawResult) != LIQ_OK)
        throw std::runtime_error ("palette quantisation failed");
    Result result (rawResult);
    // Light dithering: enough to hide banding in the gradients, little enough
    // that the strips still compress well.
    liq_set_dithering_level (result.get(), 0.5f);

    IndexedPixels indexed;
    indexed.indices.resize ((size_t) pixels.width * (size_t) pixels.height);
    if (liq_write_remapped_image (result.get(), image.get(), indexed.indices.data(), indexed.indices.size()) != LIQ_OK)
        throw std::runtime_error ("palette remapping failed");

    // Read after the remapping, which may still refine the colours. The palette belongs to result,
    // hence the copy into indexed.
    const auto* palette = liq_get_palette (result.get());
    for (unsigned int i = 0; i < palette->count; ++i)
    {
        const auto entry = palette->entries[i];
        indexed.palette.push_back ({ entry.r, entry.g, entry.b });
        indexed.alphas.push_back (entry.a);
    }
    putTranslucentEntriesFirst (indexed);
    return indexed;
}

void appendToBlock (png_structp png, png_bytep data, png_size_t length)
{
    static_cast<juce::MemoryBlock*> (png_get_io_ptr (png))->append (data, length);
}

// libpng gets this empty function because a null one would make it fall back to its default flush,
// which treats the I/O pointer as a FILE.
void flushNothing (png_structp) { }

// libpng reports errors by longjmp; everything that needs destruction lives
// outside this function.
bool writePng (juce::MemoryBlock& out, int width, int height, int bitDepth, int colourType,
               const IndexedPixels* indexed, const std::vector<std::vector<png_byte>>& rows)
{
    png_structp png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct (png) : nullptr;
    // A null info also covers a failed png, and testing it first keeps png_jmpbuf away from a null
    // pointer. Both pointers are set before setjmp and not changed afterwards, so they are still
    // valid here when libpng jumps back with an error.
    if (info == nullptr || setjmp (png_jmpbuf (png)))
    {
        png_destroy_write_struct (&png, &info);
        return false;
    }

    png_set_write_fn (png, &out, appendToBlock, flushNothing);
    png_set_compression_level (png, 9);
    png_set_IHDR (png, info, (png_uint_32) width, (png_uint_32) height, bitDepth, colourType,
                  PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    if (indexed != nullptr)
    {
        // Palette images compress best unfiltered.
        png_set_filter (png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_PLTE (png, info, indexed->palette.data(), (int) indexed->palette.size());
        const auto translucent = std::count_if (indexed->alphas.begin(), indexed->alphas.end(), [] (png_byte a)
                                                { return a < 255; });
        // The count serves as the table's length only because the translucent entries come first.
        // Alphas 0, 128, 255, 255 store two bytes, and PNG takes the entries beyond the table as
        // opaque.
        if (translucent > 0)
            png_set_tRNS (png, info, indexed->alphas.data(), (int) translucent, nullptr);
    }

    png_write_info (png, info);
    for (const auto& row : rows)
        png_write_row (png, row.data());
    png_write_end (png, nullptr);
    png_destroy_write_struct (&png, &info);
    return true;
}

std::vector<std::vector<png_byte>> packedRows (const IndexedPixels& indexed, int width, int height, int bitDepth)
{
    const int perByte = 8 / bitDepth;
    // Rounds up to whole bytes: five pixels at 4 bits need three. The zero fill matters, since the
    // indices are ORed in and the last byte may stay half used.
    std::vector<std::vector<png_byte>> rows ((size_t) height, std::vector<png_byte> ((size_t) ((width + perByte - 1) / perByte), 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const auto index = indexed.indices[(size_t) (y * width + x)];
            // PNG puts the leftmost pixel in the high bits. At 4 bits the shift is 4 for even x
            // and 0 for odd x; at 8 bits it is always 0.
            const int shift = 8 - bitDepth * (x % perByte + 1);
            rows[(size_t) y][(size_t) (x / perByte)] |= (png_byte) (index << shift);
        }
    return rows;
}
} // namespace

juce::MemoryBlock encodePng (const juce::Image& image, PngEncoding encoding)
{
    auto pixels = unpremultipliedPixels (image);
    juce::MemoryBlock out;
    bool written = false;

    if (encoding == PngEncoding::rgba)
    {
        std::vector<std::vector<png_byte>> rows ((size_t) pixels.height);
        const auto rowBytes = (size_t) pixels.width * 4;
        for (size_t y = 0; y < rows.size(); ++y)
            rows[y].assign (pixels.bytes.begin() + (std::ptrdiff_t) (y * rowBytes), pixels.bytes.begin() + (std::ptrdiff_t) ((y + 1) * rowBytes));
        written = writePng (out, pixels.width, pixels.height, 8, PNG_COLOR_TYPE_RGBA, nullptr, rows);
    }
    else
    {
        const int bitDepth = encoding == PngEncoding::palette4 ? 4 : 8;
        // The colour limit follows from the bit depth, 16 or 256, so that every index fits the
        // bits packedRows gives it.
        const auto indexed = quantise (pixels, 1 << bitDepth);
        written = writePng (out, pixels.width, pixels.height, bitDepth, PNG_COLOR_TYPE_PALETTE, &indexed,
                            packedRows (indexed, pixels.width, pixels.height, bitDepth));
    }

    if (! written)
        throw std::runtime_error ("PNG encoding failed");
    return out;
}
} // namespace k72art
