// Which pictures the software renderer holds and when: file pictures decoded only once drawn, their
// pixels held once (by the renderer's page), pages of pictures no frame draws dropped and made again the
// same, bodies that do not decode drawn as nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/render/PageDecoder.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderBatcher.h"
#include "platform/render/SoftwareRenderer.h"
#include "support/LogCapture.h"
#include "support/ScratchFolder.h"

namespace {

// With the spacing used in listOf, four pictures end at x = 1 + 3 * 14 + 12 = 55 and fit into 64.
// A fifth would end at 69, which is why tests with more pictures use a renderer twice as wide.
constexpr int kW = 64;
constexpr int kH = 40;
constexpr int kSide = 12;  // the pictures are kSide x kSide texels

// Texels that differ from their neighbours and from one seed to the next, a few of them translucent.
std::vector<std::uint8_t> patternPixels(int seed) {
    // Rows follow one another without padding, four bytes per texel in RGBA order. This is the
    // layout that both the PNG writer and fromPixels are given, so one seed yields the same
    // picture by either route.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * kSide + x) * 4;
            // The casts wrap at 256, which is harmless here: x = 11 with seed 1 gives 268 and is
            // stored as 12.
            p[0] = static_cast<std::uint8_t>(x * 21 + seed * 37);
            p[1] = static_cast<std::uint8_t>(y * 19 + seed * 11);
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13 + seed * 53) % 256);
            p[3] = static_cast<std::uint8_t>(x == y ? 128 : 255);
        }
    }
    return rgba;
}

// A file that cannot be opened gives an empty vector, so callers see no bytes and no error.
std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. It takes the low bit
// first, starts from all ones and inverts the result; a decoder checking a rewritten chunk would
// reject any other variant.
std::uint32_t crcOf(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
    }
    return c ^ 0xFFFFFFFFu;
}

// PNG stores its lengths and checksums with the highest byte first, whatever the machine's own
// order is.
void putBigEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

// GoogleTest builds a new fixture object for each test, so dir_ is made anew each time. The
// helpers come in pairs: a picture written to a file from a seed can be checked against
// expectedFrame with the same seed, which never touches a file.
class PageResidencyTest : public ::testing::Test {
protected:
    std::string writePicture(const std::string& name, int seed) const {
        const std::string path = (dir_ / name).string();
        fw::PngWriter::write(path, kSide, kSide, patternPixels(seed));
        return path;
    }

    // A PNG whose header and chunk checksums are right but whose compressed pixels stop half-way.
    std::string writeBrokenBody(const std::string& name) const {
        // Starts from a sound picture and rewrites it, so that the shortened pixel data is the one
        // thing wrong with it.
        const std::string path = writePicture(name, 9);
        std::vector<std::uint8_t> bytes = readBytes(path);
        std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + 8);
        // After the 8-byte signature each chunk is a 4-byte length, a 4-byte type, the data and a
        // 4-byte checksum, hence 12 bytes plus the data. The <= lets the closing chunk, which has
        // no data, be copied as well.
        for (std::size_t at = 8; at + 12 <= bytes.size();) {
            std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                   (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
            std::vector<std::uint8_t> chunk(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(at + 12 + length));
            if (std::memcmp(chunk.data() + 4, "IDAT", 4) == 0) {
                const std::uint32_t kept = length / 2;
                // Room for length and type (8), the kept data and the checksum (4). A data length
                // of 100 keeps 50 bytes and makes a chunk of 62.
                chunk.resize(8 + kept + 4);
                putBigEndian(chunk.data(), kept);
                // The checksum covers the type and the data but not the length field, so it starts
                // at offset 4 and runs over kept + 4 bytes.
                putBigEndian(chunk.data() + 8 + kept, crcOf(chunk.data() + 4, kept + 4));
            }
            out.insert(out.end(), chunk.begin(), chunk.end());
            // Steps by the length read from the source, not by the shortened one; otherwise the
            // next chunk would be looked for in the middle of this one.
            at += 12 + length;
        }
        writeBytes(path, out);
        return path;
    }

    // Each picture side by side, 1:1 on whole pixels.
    static fw::DrawList listOf(const std::vector<std::shared_ptr<fw::Texture>>& textures) {
        // Pictures start at x = 1, 15, 29 and so on, leaving a two-pixel gap in which the
        // background shows. The sprites and the batcher end with this call; the caller gets a list
        // of its own and can draw it more than once.
        fw::Sprite root;
        double x = 1;
        for (const auto& t : textures) {
            auto image = root.addChild(std::make_shared<fw::Image>(t));
            image->setPosition(x, 3);
            x += kSide + 2;
        }
        fw::RenderBatcher batcher;
        return batcher.renderObject(root, fw::Matrix(), kW, kH, 0x203040);
    }

    // Copies kW * kH pixels, so it fits renderers of exactly that size. The copy matters because
    // later draws change the renderer's own frame.
    static std::vector<std::uint32_t> frameOf(const fw::SoftwareRenderer& r) {
        return {r.frame(), r.frame() + static_cast<std::size_t>(kW) * kH};
    }

    // The frame the same pictures give from stores made of their pixels.
    static std::vector<std::uint32_t> expectedFrame(const std::vector<int>& seeds) {
        // Negative seeds stand for a picture that draws nothing yet still takes its place in the
        // row, so those after it keep their x positions.
        std::vector<std::shared_ptr<fw::Texture>> textures;
        for (int seed : seeds) {
            textures.push_back(seed < 0 ? fw::Texture::fromColor(kSide, kSide, 0)
                                        : fw::Texture::fromPixels(kSide, kSide, patternPixels(seed)));
        }
        fw::SoftwareRenderer r(kW, kH);
        r.draw(listOf(textures));
        return frameOf(r);
    }

    zindo::test::ScratchFolder dir_{"fw_page_residency"};
};

TEST_F(PageResidencyTest, AFilePictureIsDecodedWhenFirstDrawnAndThenHeldByThePageOnly) {
    auto drawnOne = fw::Texture::fromFile(writePicture("a.png", 1));
    auto idleOne = fw::Texture::fromFile(writePicture("b.png", 2));
    for (const auto& t : {drawnOne, idleOne}) {
        // The size is known although no pixels are held, so layout can use a picture that has not
        // been decoded.
        EXPECT_EQ(t->data()->width(), kSide);
        EXPECT_EQ(t->data()->height(), kSide);
        EXPECT_FALSE(t->data()->hasPixels()) << "decoded before anything drew it";
    }
    fw::SoftwareRenderer r(kW, kH);
    r.draw(listOf({drawnOne}));
    EXPECT_EQ(frameOf(r), expectedFrame({1}));
    EXPECT_FALSE(idleOne->data()->hasPixels()) << "a picture no frame drew was decoded";
    EXPECT_FALSE(drawnOne->data()->hasPixels()) << "the pixels are held twice: by the store and the page";
    EXPECT_FALSE(drawnOne->data()->pixelsReleased()) << "a file picture can be decoded again";
    EXPECT_EQ(r.cachedTextures(), 1u);
    // A hit test on it decodes it once more and keeps it from then on.
    const auto want = patternPixels(1);
    // Texel (3, 0) starts at byte 3 * 4 = 12. For seed 1 it is red 100, green 11, blue 74 and
    // alpha 255, and pixel returns them with red in the top byte: 0x640B4AFF.
    EXPECT_EQ(drawnOne->data()->pixel(3, 0), (std::uint32_t{want[12]} << 24) |
                                                 (std::uint32_t{want[13]} << 16) |
                                                 (std::uint32_t{want[14]} << 8) | want[15]);
    r.draw(listOf({drawnOne}));
    // Drawing hands the pixels to the page only when the draw itself caused the decoding. Once a
    // hit test has asked for them, a later draw must leave them in the store.
    EXPECT_TRUE(drawnOne->data()->hasPixels());
    EXPECT_EQ(frameOf(r), expectedFrame({1}));
}

TEST_F(PageResidencyTest, ABodyThatDoesNotDecodeIsDrawnAsNothingAndLoggedOnce) {
    const std::string path = writeBrokenBody("broken.png");
    std::shared_ptr<fw::Texture> broken;
    ASSERT_NO_THROW(broken = fw::Texture::fromFile(path)) << "its header and checksums are sound";
    auto good = fw::Texture::fromFile(writePicture("good.png", 4));
    // Capturing starts before the first draw, because the body is decoded there and not when the
    // file is opened.
    zindo::test::LogCapture log;
    fw::SoftwareRenderer r(kW, kH);
    // The same broken store is drawn on three frames, yet one error is expected below: the failure
    // is remembered, and the file is not tried and reported again on each frame.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_NO_THROW(r.draw(listOf({broken, good})));
        // The broken picture's place shows the clear colour (a clear store there draws nothing either).
        EXPECT_EQ(frameOf(r), expectedFrame({-1, 4})) << "frame " << frame;
    }
    int errors = 0;
    for (const auto& record : log.sink().records) {
        if (record.level == fw::LogLevel::Error) {
            ++errors;
            EXPECT_NE(record.message.find(path), std::string::npos) << record.message;
        }
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(broken->data()->decodeFailed());
    // A failed store answers hit tests with a fully transparent texel instead of throwing.
    EXPECT_EQ(broken->data()->pixel(0, 0), 0u);
}

TEST_F(PageResidencyTest, IdlePagesOfFilePicturesAreDroppedAndDrawnAgainTheSame) {
    auto file = fw::Texture::fromFile(writePicture("file.png", 5));
    auto made = fw::Texture::fromPixels(kSide, kSide, patternPixels(6));
    fw::SoftwareRenderer r(kW, kH);
    EXPECT_EQ(r.idleFramesBeforeDrop(), fw::SoftwareRenderer::kDefaultIdleFrames);
    r.setIdleFramesBeforeDrop(4);
    r.draw(listOf({file, made}));
    const auto first = frameOf(r);
    EXPECT_EQ(first, expectedFrame({5, 6}));
    // Drawn on every frame, nothing is dropped, however long.
    for (int frame = 0; frame < 10; ++frame) {
        r.draw(listOf({file, made}));
    }
    EXPECT_EQ(r.cachedTextures(), 2u);
    // With a limit of 4, three frames without the pictures keep both pages and the fourth drops
    // the file picture's page. Empty frames count too, so the renderer has to be drawn for pages
    // to age.
    for (int frame = 0; frame < 3; ++frame) {
        r.draw(listOf({}));
    }
    EXPECT_EQ(r.cachedTextures(), 2u) << "dropped before the limit";
    r.draw(listOf({}));
    EXPECT_EQ(r.cachedTextures(), 1u) << "the file picture's page outlived the limit (or the made one went)";
    EXPECT_FALSE(file->data()->hasPixels());
    for (int frame = 0; frame < 20; ++frame) {
        r.draw(listOf({}));
    }
    EXPECT_EQ(r.cachedTextures(), 1u) << "a picture made of pixels cannot be made again: its page stays";
    r.draw(listOf({file, made}));
    EXPECT_EQ(frameOf(r), first);
    EXPECT_EQ(r.cachedTextures(), 2u);
    // This was the last owner of the store, since the draw lists were temporaries. The next draw
    // must let its page go, even though a page made of pixels is otherwise exempt from the idle
    // limit.
    made.reset();
    r.draw(listOf({file}));
    EXPECT_EQ(r.cachedTextures(), 1u) << "a page outlived its store";
}

TEST_F(PageResidencyTest, TwoRenderersDrawOneFilePicture) {
    auto file = fw::Texture::fromFile(writePicture("shared.png", 7));
    fw::SoftwareRenderer one(kW, kH);
    fw::SoftwareRenderer two(kW, kH);
    // Both renderers get the same list. The first leaves the store without pixels once its page is
    // made, so the second cannot rely on finding them there.
    const auto list = listOf({file});
    ASSERT_NO_THROW(one.draw(list));
    ASSERT_NO_THROW(two.draw(list)) << "the second renderer decodes the file again";
    EXPECT_EQ(frameOf(one), expectedFrame({7}));
    EXPECT_EQ(frameOf(two), frameOf(one));
    EXPECT_FALSE(file->data()->hasPixels());
}

TEST_F(PageResidencyTest, TheFilePicturesOfOneFrameAreDecodedTogether) {
    std::vector<std::shared_ptr<fw::Texture>> textures;
    std::vector<int> seeds;
    for (int seed = 10; seed < 14; ++seed) {
        textures.push_back(fw::Texture::fromFile(writePicture("p" + std::to_string(seed) + ".png", seed)));
        seeds.push_back(seed);
    }
    // One of them twice.
    textures.push_back(textures[1]);
    seeds.push_back(11);
    fw::SoftwareRenderer r(kW * 2, kH);
    r.draw(listOf(textures));
    fw::SoftwareRenderer pixelOnly(kW * 2, kH);
    std::vector<std::shared_ptr<fw::Texture>> made;
    for (int seed : seeds) {
        made.push_back(fw::Texture::fromPixels(kSide, kSide, patternPixels(seed)));
    }
    pixelOnly.draw(listOf(made));
    EXPECT_EQ(std::vector<std::uint32_t>(r.frame(), r.frame() + kW * 2 * kH),
              std::vector<std::uint32_t>(pixelOnly.frame(), pixelOnly.frame() + kW * 2 * kH));
    EXPECT_EQ(r.cachedTextures(), 4u);

    // Several threads asking for the same stores at once each get them decoded once, intact.
    std::vector<std::shared_ptr<fw::Texture>> fresh;
    // These are bare pointers, so fresh and bad must keep their textures alive until decode
    // returns. Each sound store is listed twice in a row to make the threads meet on it; with the
    // broken one that is 13 entries for 7 stores.
    std::vector<const fw::TextureData*> stores;
    for (int seed = 20; seed < 26; ++seed) {
        fresh.push_back(fw::Texture::fromFile(writePicture("q" + std::to_string(seed) + ".png", seed)));
        stores.push_back(fresh.back()->data().get());
        stores.push_back(fresh.back()->data().get());
    }
    zindo::test::LogCapture log;
    auto bad = fw::Texture::fromFile(writeBrokenBody("bad.png"));
    stores.push_back(bad->data().get());
    fw::PageDecoder(4).decode(stores);
    // Results are read straight after the call, so decode must not return before its threads have
    // finished.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        ASSERT_TRUE(fresh[i]->data()->hasPixels());
        EXPECT_EQ(fresh[i]->data()->pixels(), patternPixels(20 + static_cast<int>(i)));
    }
    EXPECT_TRUE(bad->data()->decodeFailed());
    EXPECT_EQ(log.sink().records.size(), 1u);
}

TEST_F(PageResidencyTest, NewPagesPastTheBudgetDropTheLongestIdleFilePagesNeverTheFramesOwn) {
    // One page takes 12 * 12 * 4 = 576 bytes, so a budget of three pages is 1728.
    const std::size_t page = static_cast<std::size_t>(kSide) * kSide * 4;
    auto a = fw::Texture::fromFile(writePicture("a.png", 30));
    auto b = fw::Texture::fromFile(writePicture("b.png", 31));
    auto c = fw::Texture::fromFile(writePicture("c.png", 32));
    auto made = fw::Texture::fromPixels(kSide, kSide, patternPixels(33));
    fw::SoftwareRenderer r(kW * 2, kH);
    r.setIdleFramesBeforeDrop(0);  // only the budget drops pages here
    r.setPageBudget(3 * page);
    // One picture per frame sets the order of idleness: made is the oldest, then a, then b.
    // Together they fill the budget exactly.
    r.draw(listOf({made}));
    r.draw(listOf({a}));
    r.draw(listOf({b}));
    EXPECT_EQ(r.pageBytes(), 3 * page);
    // c needs room: a, the longest idle, goes; the page made of pixels cannot be made again and stays.
    r.draw(listOf({c}));
    EXPECT_EQ(r.cachedTextures(), 3u);
    EXPECT_EQ(r.pageBytes(), 3 * page);
    // A frame that needs more than the budget draws all of it, each picture right.
    auto frameOfWide = [](const fw::SoftwareRenderer& wide) {
        return std::vector<std::uint32_t>(wide.frame(), wide.frame() + static_cast<std::size_t>(kW) * 2 * kH);
    };
    // Four pages make 2304 bytes, over the budget, but none can go because this frame draws them
    // all. The budget limits what is kept besides the current frame, not the frame itself.
    r.draw(listOf({made, a, b, c}));
    fw::SoftwareRenderer unbounded(kW * 2, kH);
    unbounded.setPageBudget(0);
    std::vector<std::shared_ptr<fw::Texture>> pixelOnly;
    // The seeds follow the order of the list above (made, a, b, c), since the position in the row
    // depends on it.
    for (int seed : {33, 30, 31, 32}) {
        pixelOnly.push_back(fw::Texture::fromPixels(kSide, kSide, patternPixels(seed)));
    }
    unbounded.draw(listOf(pixelOnly));
    EXPECT_EQ(frameOfWide(r), frameOfWide(unbounded));
    EXPECT_EQ(r.pageBytes(), 4 * page);
    // The next frame's new picture makes room from the pages it does not draw, the frame's own stay.
    auto d = fw::Texture::fromFile(writePicture("d.png", 34));
    // With d there would be five pages. Dropping b and c, which this frame does not draw, brings
    // the total back to three: made, a and d.
    r.draw(listOf({a, d}));
    EXPECT_EQ(r.pageBytes(), 3 * page);
    r.draw(listOf({a, d}));
    EXPECT_EQ(r.pageBytes(), 3 * page) << "pages kept for the frame that draws them were dropped again";
    std::vector<std::shared_ptr<fw::Texture>> expected{
        fw::Texture::fromPixels(kSide, kSide, patternPixels(30)),
        fw::Texture::fromPixels(kSide, kSide, patternPixels(34))};
    unbounded.draw(listOf(expected));
    EXPECT_EQ(frameOfWide(r), frameOfWide(unbounded));
}

TEST_F(PageResidencyTest, AFilePictureReadsItsFileAgainAndRefusesOneChangedSince) {
    const std::string path = writePicture("again.png", 40);
    auto file = fw::Texture::fromFile(path);
    fw::SoftwareRenderer r(kW, kH);
    r.setIdleFramesBeforeDrop(1);
    r.draw(listOf({file}));
    const auto first = frameOf(r);
    EXPECT_EQ(first, expectedFrame({40}));
    // Two frames without the picture take it past the limit of 1, so the next draw has no page to
    // fall back on and must go to the file.
    r.draw(listOf({}));
    r.draw(listOf({}));
    ASSERT_EQ(r.cachedTextures(), 0u);
    // Dropped, the page is made again from the file, the same.
    r.draw(listOf({file}));
    EXPECT_EQ(frameOf(r), first);
    r.draw(listOf({}));
    r.draw(listOf({}));
    ASSERT_EQ(r.cachedTextures(), 0u);
    // Another picture in its place since: drawn as nothing, with one error naming the file.
    fw::PngWriter::write(path, kSide, kSide, patternPixels(41));
    zindo::test::LogCapture log;
    ASSERT_NO_THROW(r.draw(listOf({file})));
    EXPECT_EQ(frameOf(r), expectedFrame({-1}));
    EXPECT_TRUE(file->data()->decodeFailed());
    // Capturing began after the earlier redraw, so this single record belongs to the refused file.
    ASSERT_EQ(log.sink().records.size(), 1u);
    EXPECT_NE(log.sink().records[0].message.find(path), std::string::npos);
    EXPECT_NE(log.sink().records[0].message.find("changed"), std::string::npos);
}

}  // namespace
