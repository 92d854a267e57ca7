// The texture renderer on its own: the media-type test, the texture it makes, the
// frame conversion into the frame buffer and the upload into the texture.
#include "platform/fake/FakeBackend.h"
#include "platform/fake/FakeWindowSystem.h"
#include "platform/media/MediaSample.h"
#include "tests/support/TextureTestDevice.h"
#include "video/TextureRenderer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using namespace platform::media;
using testsupport::TextureTestDevice;

namespace {

MediaType videoType(SubType sub, int width, int height, FormatType format = FormatType::VideoInfo)
{
    MediaType type;
    type.major = MajorType::Video;
    type.sub = sub;
    type.formatType = format;
    type.video.width = width;
    type.video.height = height;
    // Every subtype but RGB24 gets 32 bits, even YUY2 and I420; the cases that use those are there
    // to be refused.
    type.video.bitCount = sub == SubType::RGB24 ? 24 : 32;
    type.video.stride = alignedStride(width, type.video.bitCount);
    return type;
}

// A sample of 24-bit rows, each pixel given by the callback (blue, green, red).
template <class Pixel>
MediaSample frameOf(int width, int height, Pixel pixel)
{
    MediaSample sample;
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and become 16, 318 take
    // 954 and become 956, while 4 pixels fill their 12 exactly.
    const int pitch = (width * 3 + 3) & ~3;
    // Starting from zero lets a callback set just the channel it cares about; the others and the
    // row padding stay 0.
    sample.buffer.assign(static_cast<size_t>(pitch) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = sample.buffer.data() + y * pitch + x * 3;
            // The three bytes go in as references, so the callback writes straight into the
            // buffer.
            pixel(x, y, p[0], p[1], p[2]);
        }
    return sample;
}

// Exposes the connection and frame calls that the graph makes through the pin.
class TestableRenderer : public TextureRenderer {
public:
    // Passes no result pointer, which the constructor has to accept; ConstructorReportsSuccess
    // covers the call with one.
    TestableRenderer() : TextureRenderer(nullptr) {}
    using TextureRenderer::CheckMediaType;
    using TextureRenderer::DoRenderSample;
    using TextureRenderer::SetMediaType;
};

// Each test gets its own device and a renderer already tied to it. Tests play the graph's part:
// SetMediaType makes the texture, DoRenderSample converts a frame, and uploadFrame brings it into
// the texture, where textureRow reads it back.
class TextureRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fake::installFakeBackend();
        renderer = com::Ref<TestableRenderer>::adopt(new TestableRenderer());
        // Has to come before any SetMediaType, which creates its texture through this device.
        renderer->setDevice(&device);
    }
    void TearDown() override
    {
        // The renderer is let go while the fake backend is still installed.
        renderer.reset();
        fake::uninstallFakeBackend();
    }

    // Texel row `row` of the renderer's texture as 32-bit words.
    std::vector<std::uint32_t> textureRow(int row, int width)
    {
        // Reads the newest texture's memory directly, without a lock. The offset assumes four
        // bytes a texel and no row padding, so the width must be the texture's own and the format
        // a 32-bit one.
        const auto& bytes = device.made.back().texture->texels(0);
        std::vector<std::uint32_t> words(static_cast<size_t>(width));
        std::memcpy(words.data(), bytes.data() + static_cast<size_t>(row) * width * 4, words.size() * 4);
        return words;
    }

    // Declared before the renderer and so destroyed after it, since the renderer is handed this
    // object's address.
    TextureTestDevice device;
    com::Ref<TestableRenderer> renderer;
};

TEST_F(TextureRendererTest, ConstructorReportsSuccess)
{
    // Starts as a failure, so S_OK can only have come from the constructor.
    HResult result = E_FAIL;
    auto made = com::Ref<TextureRenderer>::adopt(new TextureRenderer(&result));
    EXPECT_EQ(result, S_OK);
    EXPECT_EQ(made->classId(), "{6BEEF4E5-FA9E-49A0-BEF6-8AFC11B49294}");
    Pin* input = nullptr;
    EXPECT_EQ(made->findPin("In", input), S_OK);
    // There is no texture until a media type has been set.
    EXPECT_EQ(made->getTexture(), nullptr);
}

TEST_F(TextureRendererTest, AcceptsOnlyTwentyFourBitRgbVideoInfo)
{
    struct Case {
        MediaType type;
        HResult expected;
    };
    // Differs from the accepted type in its major type alone, so that field must cause the
    // refusal.
    MediaType audio = videoType(SubType::RGB24, 8, 8);
    audio.major = MajorType::Audio;
    // A negative height is accepted like a positive one. A wrong format type gives E_INVALIDARG,
    // while a wrong subtype or major type gives E_FAIL, so callers can tell the two apart.
    const Case cases[] = {
        {videoType(SubType::RGB24, 64, 48), S_OK},
        {videoType(SubType::RGB24, 64, -48), S_OK},
        {videoType(SubType::RGB24, 64, 48, FormatType::VideoInfo2), E_INVALIDARG},
        {videoType(SubType::RGB24, 64, 48, FormatType::None), E_INVALIDARG},
        {videoType(SubType::RGB32, 64, 48), E_FAIL},
        {videoType(SubType::YUY2, 64, 48), E_FAIL},
        {videoType(SubType::I420, 64, 48), E_FAIL},
        {videoType(SubType::Compressed, 64, 48), E_FAIL},
        {audio, E_FAIL},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(renderer->CheckMediaType(&cases[i].type), cases[i].expected) << "case " << i;
    EXPECT_EQ(renderer->CheckMediaType(nullptr), E_POINTER);
}

TEST_F(TextureRendererTest, MakesATextureOfTheVideosExactSize)
{
    // The negative height must come out as 6, both in the texture and in getVideoSize.
    const MediaType type = videoType(SubType::RGB24, 318, -6);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    ASSERT_EQ(device.made.size(), 1u);
    const auto& made = device.made.front();
    EXPECT_EQ(made.width, 318u);
    EXPECT_EQ(made.height, 6u);
    EXPECT_EQ(made.levels, 1u);
    EXPECT_EQ(made.usage, 0u);
    EXPECT_EQ(made.format, gfx::Format::X8R8G8B8);
    EXPECT_EQ(made.pool, gfx::Pool::Managed);
    EXPECT_EQ(renderer->getTexture(), made.texture.get());
    int width = 0, height = 0, pitch = 0;
    renderer->getVideoSize(width, height, pitch);
    EXPECT_EQ(width, 318);
    EXPECT_EQ(height, 6);
    // The pitch is that of the 24-bit source rows, 318 * 3 = 954 rounded up to 956, and not of the
    // 32-bit texture rows.
    EXPECT_EQ(pitch, 956);
    EXPECT_TRUE(fake::fakeWindows().messageBoxes().empty());
}

TEST_F(TextureRendererTest, TextureFailuresShowTheirMessagesAndLeaveNoTexture)
{
    struct Case {
        HResult creation;
        bool levelQueryFails;
        gfx::Format format;
        HResult expected;
        std::string text;
    };
    // Builds the expected text from the enum's own value, so the test doesn't depend on which
    // number a format has.
    auto formatText = [](gfx::Format format) {
        char text[64];
        std::snprintf(text, sizeof text, "Texture is format we can't handle! Format = 0x%x",
                      static_cast<unsigned>(format));
        return std::string(text);
    };
    // The cases fail at successive steps: creation, whose own result is passed on, then the level
    // query, then the format. A8R8G8B8 is refused although its colour bits lie as in X8R8G8B8.
    const Case cases[] = {
        {E_OUTOFMEMORY, false, gfx::Format::Unknown, E_OUTOFMEMORY,
         "Could not create the D3DX texture!  hr=0x8007000e"},
        {S_OK, true, gfx::Format::Unknown, E_FAIL, "Could not get level Description of D3DX texture! hr = 0x80004005"},
        {S_OK, false, gfx::Format::R5G6B5, VFW_E_TYPE_NOT_ACCEPTED, formatText(gfx::Format::R5G6B5)},
        {S_OK, false, gfx::Format::A8R8G8B8, VFW_E_TYPE_NOT_ACCEPTED, formatText(gfx::Format::A8R8G8B8)},
    };
    for (const Case& c : cases) {
        // Installed anew on each pass, because the check below expects exactly one message box for
        // each case.
        fake::installFakeBackend();
        // All three settings are written on every pass, so none is left over from the case before.
        device.creationResult = c.creation;
        device.levelQueryFails = c.levelQueryFails;
        device.forcedFormat = c.format;
        const MediaType type = videoType(SubType::RGB24, 16, 16);
        EXPECT_EQ(renderer->SetMediaType(&type), c.expected) << c.text;
        const auto& boxes = fake::fakeWindows().messageBoxes();
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes[0].caption, "Video Texture");
        EXPECT_EQ(boxes[0].owner, window::WindowHandle::None);
        EXPECT_EQ(boxes[0].text, c.text);
        // The failed connection leaves nothing to convert frames for.
        EXPECT_EQ(renderer->getTexture(), nullptr) << c.text;
        MediaSample frame = frameOf(16, 16, [](int, int, std::uint8_t& b, std::uint8_t&, std::uint8_t&) { b = 1; });
        EXPECT_EQ(renderer->DoRenderSample(&frame), E_UNEXPECTED) << c.text;
        // Must do nothing quietly, as there is neither a texture nor a converted frame.
        renderer->uploadFrame();
    }
}

TEST_F(TextureRendererTest, AFailedReconnectionDropsTheEarlierTexture)
{
    const MediaType small = videoType(SubType::RGB24, 4, 1);
    ASSERT_EQ(renderer->SetMediaType(&small), S_OK);
    MediaSample frame = frameOf(4, 1, [](int, int, std::uint8_t& b, std::uint8_t&, std::uint8_t&) { b = 0x33; });
    // Converted but deliberately not uploaded, so a frame is pending when the reconnection fails.
    ASSERT_EQ(renderer->DoRenderSample(&frame), S_OK);
    // Refers to the fake texture itself and not to the list entry. The next creation may move the
    // entries of made, but the reference held there keeps this object alive.
    fake::FakeTexture& earlier = *device.made.back().texture;

    // The larger type fails on the texture's format: its sizes must not meet the
    // earlier texture, neither in a conversion nor in the upload of the pending frame.
    device.forcedFormat = gfx::Format::R5G6B5;
    const MediaType large = videoType(SubType::RGB24, 8, 8);
    EXPECT_EQ(renderer->SetMediaType(&large), VFW_E_TYPE_NOT_ACCEPTED);
    EXPECT_EQ(renderer->getTexture(), nullptr);
    MediaSample bigFrame = frameOf(8, 8, [](int, int, std::uint8_t& b, std::uint8_t&, std::uint8_t&) { b = 0x44; });
    EXPECT_EQ(renderer->DoRenderSample(&bigFrame), E_UNEXPECTED);
    renderer->uploadFrame();
    // The 4 x 1 texture still has its 16 zero bytes: neither the pending 0x33 frame nor the
    // refused 0x44 one reached it.
    EXPECT_EQ(earlier.texels(0), std::vector<std::uint8_t>(4 * 4, 0));
}

TEST_F(TextureRendererTest, RefusesSamplesWithoutTextureOrSample)
{
    MediaSample sample = frameOf(4, 4, [](int, int, std::uint8_t&, std::uint8_t&, std::uint8_t&) {});
    // No texture exists for either call, so E_POINTER here shows that the null sample is checked
    // before the missing texture.
    EXPECT_EQ(renderer->DoRenderSample(nullptr), E_POINTER);
    EXPECT_EQ(renderer->DoRenderSample(&sample), E_UNEXPECTED);
}

TEST_F(TextureRendererTest, ConvertsThePixelIntoBothFormats)
{
    struct Case {
        gfx::Format format;
        std::vector<std::uint8_t> texel;
    };
    const Case cases[] = {
        {gfx::Format::X8R8G8B8, {0x10, 0x20, 0x30, 0xFF}},
        // 0x8000 | red 6 << 10 | green 4 << 5 | blue 2, little-endian.
        {gfx::Format::A1R5G5B5, {0x82, 0x98}},
    };
    for (const Case& c : cases) {
        device.forcedFormat = c.format;
        // Five pixels make one group of four and one single, and their 15 bytes are padded to 16.
        // A converter that ignored the padding would read the second row one byte early.
        const MediaType type = videoType(SubType::RGB24, 5, 2);
        ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
        MediaSample sample = frameOf(5, 2, [](int, int, std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
            b = 0x10;
            g = 0x20;
            r = 0x30;
        });
        ASSERT_EQ(renderer->DoRenderSample(&sample), S_OK);
        renderer->uploadFrame();
        const auto& texels = device.made.back().texture->texels(0);
        ASSERT_EQ(texels.size(), 5 * 2 * c.texel.size());
        // All ten pixels are alike, so the bytes repeat with the texel's size: 40 bytes in steps
        // of four, or 20 in steps of two.
        for (size_t i = 0; i < texels.size(); ++i)
            EXPECT_EQ(texels[i], c.texel[i % c.texel.size()]) << "byte " << i;
    }
}

TEST_F(TextureRendererTest, OnlyTheNewestFrameIsUploaded)
{
    const MediaType type = videoType(SubType::RGB24, 4, 1);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    MediaSample first = frameOf(4, 1, [](int, int, std::uint8_t& b, std::uint8_t&, std::uint8_t&) { b = 0x11; });
    MediaSample second = frameOf(4, 1, [](int, int, std::uint8_t& b, std::uint8_t&, std::uint8_t&) { b = 0x22; });
    renderer->DoRenderSample(&first);
    // Replaces the first frame, which was never uploaded; frames aren't queued.
    renderer->DoRenderSample(&second);
    // Nothing reaches the texture before the game thread uploads.
    EXPECT_EQ(textureRow(0, 4)[0], 0u);
    renderer->uploadFrame();
    EXPECT_EQ(textureRow(0, 4), std::vector<std::uint32_t>(4, 0xFF000022u));
}

TEST_F(TextureRendererTest, ALockedTextureKeepsTheFramePending)
{
    const MediaType type = videoType(SubType::RGB24, 4, 1);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    MediaSample frame = frameOf(4, 1, [](int, int, std::uint8_t&, std::uint8_t& g, std::uint8_t&) { g = 0x40; });
    renderer->DoRenderSample(&frame);
    fake::FakeTexture& texture = *device.made.back().texture;
    gfx::LockedRect held;
    // While this lock is held the renderer's own lock fails, so the upload below has to give up
    // without losing the frame.
    ASSERT_TRUE(texture.lockRect(0, held)); // someone else holds the lock
    renderer->uploadFrame();
    texture.unlockRect(0);
    EXPECT_EQ(textureRow(0, 4)[0], 0u);
    // No new sample came in between, so the green texel can only be the frame kept from the failed
    // attempt.
    renderer->uploadFrame();
    EXPECT_EQ(textureRow(0, 4)[0], 0xFF004000u);
    // Uploaded once: another upload without a new frame changes nothing.
    std::memset(const_cast<std::uint8_t*>(texture.texels(0).data()), 0, 4);
    // The first texel was just zeroed by hand; a repeated upload would bring 0xFF004000 back.
    renderer->uploadFrame();
    EXPECT_EQ(textureRow(0, 4)[0], 0u);
}

TEST_F(TextureRendererTest, RowsKeepTheSampleBufferOrder)
{
    // A bottom-up frame: buffer row 0 is the picture's bottom row (blue here), and
    // it becomes texture row 0, so the picture stands upside down in the texture.
    const MediaType type = videoType(SubType::RGB24, 3, 2);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    // The conditional picks which channel reference to write: blue in buffer row 0, red in row 1.
    MediaSample frame = frameOf(3, 2, [](int, int y, std::uint8_t& b, std::uint8_t&, std::uint8_t& r) {
        (y == 0 ? b : r) = 0xFF;
    });
    renderer->DoRenderSample(&frame);
    renderer->uploadFrame();
    EXPECT_EQ(textureRow(0, 3), std::vector<std::uint32_t>(3, 0xFF0000FFu));
    EXPECT_EQ(textureRow(1, 3), std::vector<std::uint32_t>(3, 0xFFFF0000u));
}

TEST_F(TextureRendererTest, WideRowsConvertGroupsAndSinglePixels)
{
    // Takes both conversion paths in one row, 79 groups of four and then two single pixels, with
    // two padding bytes before the next row.
    const int width = 318;
    const MediaType type = videoType(SubType::RGB24, width, 2);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    MediaSample frame = frameOf(width, 2, [](int x, int y, std::uint8_t& b, std::uint8_t& g, std::uint8_t& r) {
        b = static_cast<std::uint8_t>(x);
        // Green is 1 in the first row and 101 in the second, so swapped or repeated rows would
        // show.
        g = static_cast<std::uint8_t>(y * 100 + 1);
        r = static_cast<std::uint8_t>(255 - x);
    });
    ASSERT_EQ(frame.size(), 956u * 2);
    renderer->DoRenderSample(&frame);
    renderer->uploadFrame();
    for (int y = 0; y < 2; ++y) {
        const std::vector<std::uint32_t> row = textureRow(y, width);
        for (int x = 0; x < width; ++x) {
            // The narrowing casts come first, to wrap as the sample's bytes did: at x = 300, 255 -
            // x is -45 and becomes 211. Widened directly, the negative value would spill into the
            // top byte.
            const std::uint32_t expected = 0xFF000000u | (std::uint32_t(std::uint8_t(255 - x)) << 16) |
                                           (std::uint32_t(std::uint8_t(y * 100 + 1)) << 8) | std::uint8_t(x);
            ASSERT_EQ(row[x], expected) << "row " << y << " pixel " << x;
        }
    }
}

TEST_F(TextureRendererTest, ShortSamplesAreRefused)
{
    const MediaType type = videoType(SubType::RGB24, 8, 8);
    ASSERT_EQ(renderer->SetMediaType(&type), S_OK);
    MediaSample sample;
    // Eight pixels take 24 bytes with no padding, so a whole frame needs 192 bytes and this one
    // has 168.
    sample.buffer.assign(24 * 7, 0x55); // one row short
    EXPECT_EQ(renderer->DoRenderSample(&sample), E_INVALIDARG);
    // The refused sample must not count as a pending frame, so this upload leaves the texture at
    // zero.
    renderer->uploadFrame();
    EXPECT_EQ(textureRow(0, 8)[0], 0u);
}

} // namespace
