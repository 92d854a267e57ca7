// The game's background video opens through the video sources as an ASF file with a
// picture and a sound track, of a length and size that loop well on the background.
#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoDemuxer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::real::VideoDecoder;
using platform::real::VideoDemuxer;
using platform::real::VideoFrame;
using platform::real::VideoPacket;

// Where the game finds it: Media/video2.wmv under the folder it starts in.
const std::string VIDEO = std::string(VALMORET_BINARY_DIR) + "/Media/video2.wmv";

TEST(GameVideoFile, OpensAsAsfWithPictureAndSound)
{
    VideoDemuxer demuxer;
    ASSERT_EQ(demuxer.open(VIDEO), VideoDemuxer::OpenResult::Opened);
    EXPECT_TRUE(demuxer.isAsf());
    EXPECT_GE(demuxer.videoStream(), 0);
    EXPECT_GE(demuxer.audioStream(), 0);
    EXPECT_GE(demuxer.duration(), 20.0);
    EXPECT_LE(demuxer.duration(), 40.0);
}

TEST(GameVideoFile, PicturesDecodeAtMost640By480)
{
    VideoDemuxer demuxer;
    ASSERT_EQ(demuxer.open(VIDEO), VideoDemuxer::OpenResult::Opened);
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.open(demuxer.parameters(demuxer.videoStream())));
    VideoPacket packet;
    VideoFrame frame;
    int pictures = 0;
    while (pictures < 30 && demuxer.read(packet)) {
        if (packet.stream() != demuxer.videoStream()) {
            continue;
        }
        decoder.send(packet.get());
        while (decoder.receive(frame)) {
            ++pictures;
        }
    }
    EXPECT_GE(pictures, 30);
    EXPECT_GT(decoder.width(), 0);
    EXPECT_LE(decoder.width(), 640);
    EXPECT_GT(decoder.height(), 0);
    EXPECT_LE(decoder.height(), 480);
}

} // namespace
