// The FFmpeg side of the video sources: opening, decoding and the bottom-up RGB
// conversion, on the small test videos.
#include "platform/ffmpeg/VideoConverter.h"
#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoDemuxer.h"
#include "tests/support/FirstPicture.h"
#include "tests/support/TestVideos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

using platform::real::VideoConverter;
using platform::real::VideoDecoder;
using platform::real::VideoDemuxer;
using platform::real::VideoFrame;
using platform::real::VideoPacket;

namespace {

// Decodes the first picture of the file into bitsPerPixel RGB.
std::vector<std::uint8_t> firstPicture(const std::string& path, int bitsPerPixel, int& width, int& height, int& pitch)
{
    // The checks in this helper are EXPECT because ASSERT needs a function that returns void. A
    // failed decode is reported and the rest still runs.
    VideoDecoder decoder;
    VideoFrame frame;
    EXPECT_TRUE(testsupport::decodeFirstPicture(path, decoder, frame)) << path;
    VideoConverter converter;
    EXPECT_TRUE(converter.configure(decoder.width(), decoder.height(), decoder.pixelFormat(), bitsPerPixel));
    width = decoder.width();
    height = decoder.height();
    pitch = converter.pitch();
    // The buffer takes its length from the configured converter, so configure has to come first.
    // convert gets only a pointer and no length.
    std::vector<std::uint8_t> picture(static_cast<size_t>(converter.imageSize()));
    EXPECT_TRUE(converter.convert(frame.get(), picture.data()));
    return picture;
}

TEST(VideoPipeline, OpensEveryTestContainer)
{
    struct Case {
        const char* name;
        bool asf;
        bool video;
        bool sound;
    };
    const Case cases[] = {
        {"asf_sound.wmv", true, true, true},   {"asf_silent.wmv", true, true, false},
        {"avi_sound.avi", false, true, true},  {"avi_silent.avi", false, true, false},
        {"mpg_sound.mpg", false, true, true},  {"mpg_silent.mpg", false, true, false},
        {"sound_only.avi", false, false, true},
    };
    // Each case gets a fresh demuxer, and the case's name goes with every check, so a failure
    // shows which container it came from.
    for (const Case& c : cases) {
        const std::string path = testsupport::testVideo(c.name);
        ASSERT_FALSE(path.empty()) << c.name;
        VideoDemuxer demuxer;
        ASSERT_EQ(demuxer.open(path), VideoDemuxer::OpenResult::Opened) << c.name;
        EXPECT_EQ(demuxer.isAsf(), c.asf) << c.name;
        // A negative stream index stands for a stream the file does not have, as with the video of
        // sound_only.avi.
        EXPECT_EQ(demuxer.videoStream() >= 0, c.video) << c.name;
        EXPECT_EQ(demuxer.audioStream() >= 0, c.sound) << c.name;
        // A tiny MPEG file packs many frames per packet, so its length reads short.
        EXPECT_GT(demuxer.duration(), 0.6) << c.name;
        EXPECT_LT(demuxer.duration(), 1.15) << c.name;
    }
}

TEST(VideoPipeline, TellsAMissingFileFromAnUnreadableOne)
{
    const std::string folder = std::string(VALMORET_BINARY_DIR) + "/test-videos";
    testsupport::testVideo("avi_silent.avi"); // makes the folder
    const std::string garbage = folder + "/garbage.avi";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // demuxer opens the file.
    std::ofstream(garbage) << "this is not a video file at all";
    VideoDemuxer demuxer;
    EXPECT_EQ(demuxer.open(folder + "/no_such_video.wmv"), VideoDemuxer::OpenResult::NotFound);
    // A missing folder on the way counts as not found, like a missing file. The last check opens a
    // folder that does exist, which must count as unreadable instead.
    EXPECT_EQ(demuxer.open(folder + "/no_such_folder/video.wmv"), VideoDemuxer::OpenResult::NotFound);
    EXPECT_EQ(demuxer.open(garbage), VideoDemuxer::OpenResult::Unreadable);
    EXPECT_EQ(demuxer.open(folder), VideoDemuxer::OpenResult::Unreadable);
}

TEST(VideoPipeline, ConvertsBottomUpWithPaddedRows)
{
    int width = 0, height = 0, pitch = 0;
    // A row of 318 pixels at 24 bits takes 318 * 3 = 954 bytes, and rounding up to a multiple of
    // four gives the pitch of 956, with two bytes of padding.
    const std::vector<std::uint8_t> wide = firstPicture(testsupport::testVideo("wide318.avi"), 24, width, height, pitch);
    EXPECT_EQ(width, 318);
    EXPECT_EQ(height, 4);
    EXPECT_EQ(pitch, 956);
    // Two pixels at each end of buffer row 0. The last one, x = 317, covers bytes 951 to 953,
    // right before the padding. The bytes of a pixel lie in the order blue, green, red.
    for (int x : {0, 1, 316, 317}) {
        EXPECT_EQ(wide[x * 3 + 0], 0x10) << x;
        EXPECT_EQ(wide[x * 3 + 1], 0x20) << x;
        EXPECT_EQ(wide[x * 3 + 2], 0x30) << x;
    }

    // Top half red, bottom half blue: buffer row 0 is the picture's bottom row.
    const std::vector<std::uint8_t> halves = firstPicture(testsupport::testVideo("halves.avi"), 24, width, height, pitch);
    // This must stop the test on failure, because the pointer to the last row below relies on
    // eight rows: 24 * 7 = 168 is where the eighth begins.
    ASSERT_EQ(height, 8);
    EXPECT_EQ(pitch, 24);
    const std::uint8_t* first = halves.data();
    const std::uint8_t* last = halves.data() + pitch * 7;
    EXPECT_EQ(first[0], 0xFF); // blue
    EXPECT_EQ(first[2], 0x00);
    EXPECT_EQ(last[0], 0x00);
    EXPECT_EQ(last[2], 0xFF); // red

    const std::vector<std::uint8_t> wide32 = firstPicture(testsupport::testVideo("wide318.avi"), 32, width, height, pitch);
    // At 32 bits a row is 318 * 4 = 1272 bytes, already a multiple of four, so no padding is
    // added.
    EXPECT_EQ(pitch, 318 * 4);
    EXPECT_EQ(wide32[0], 0x10);
    EXPECT_EQ(wide32[1], 0x20);
    EXPECT_EQ(wide32[2], 0x30);
}

TEST(VideoPipeline, DecodesEveryFrameAfterASeekToTheStart)
{
    const std::string path = testsupport::testVideo("asf_silent.wmv");
    VideoDemuxer demuxer;
    ASSERT_EQ(demuxer.open(path), VideoDemuxer::OpenResult::Opened);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.open(demuxer.parameters(demuxer.videoStream())));
    // The first pass starts with a fresh decoder, the second with one that has been drained to its
    // end. Both must give the full count.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(demuxer.seek(0.0));
        decoder.flush();
        VideoPacket packet;
        VideoFrame frame;
        int frames = 0;
        // Packets and pictures need not pair up: a decoder may hold pictures back or give several
        // at once, so it is emptied after every packet.
        while (demuxer.read(packet)) {
            decoder.send(packet.get());
            while (decoder.receive(frame))
                ++frames;
        }
        // The null packet marks the end of the input and makes the decoder hand out the pictures
        // it still holds. Without it those would be missing from the count.
        decoder.send(nullptr);
        while (decoder.receive(frame))
            ++frames;
        EXPECT_EQ(frames, 25) << "pass " << pass;
        // A drained FFmpeg decoder takes no new packets until it is flushed.
        decoder.flush();
    }
}

} // namespace
