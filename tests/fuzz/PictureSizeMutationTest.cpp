// The video target's frame-size mutation on files of each container and of the codings
// whose pictures take their size from it: FFmpeg decodes pictures of the written size.
#include "platform/ffmpeg/VideoDecoder.h"
#include "tests/fuzz/PictureSizeMutation.h"
#include "tests/support/FirstPicture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestVideos.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

namespace {

using platform::real::VideoDecoder;
using platform::real::VideoFrame;

// The size of the first picture decoded from the file, or 0 x 0.
fuzz::PictureSize firstPictureSize(const std::string& path)
{
    VideoDecoder decoder;
    VideoFrame frame;
    if (!testsupport::decodeFirstPicture(path, decoder, frame))
        return {0, 0};
    return {frame.get()->width, frame.get()->height};
}

TEST(PictureSizeMutation, PicturesDecodeAtTheWrittenSize)
{
    struct Case {
        const char* name;
        fuzz::PictureSize size;
    };
    const Case cases[] = {
        {"wmv2.wmv", {30, 18}},  {"wmv1.wmv", {426, 240}},  {"ffv1.avi", {7, 5}},   {"raw_bgr24.avi", {1, 1}},
        {"mjpeg.avi", {13, 9}},  {"mpeg1.mpg", {40, 32}},   {"mpeg2.mpg", {17, 3}},
    };
    const test::ScratchFolder folder;
    for (const Case& c : cases) {
        std::ifstream in(testsupport::testVideo(c.name), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << c.name << " could not be made";
        EXPECT_GT(fuzz::writePictureSize(bytes.data(), bytes.size(), c.size), 0) << c.name;
        const std::string mutated = folder.file(c.name);
        std::ofstream(mutated, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const fuzz::PictureSize decoded = firstPictureSize(mutated);
        EXPECT_EQ(decoded.width, c.size.width) << c.name;
        EXPECT_EQ(decoded.height, c.size.height) << c.name;
    }
}

TEST(PictureSizeMutation, PicksEverySmallSizeAndLargerOnes)
{
    std::set<std::pair<int, int>> small;
    bool wide = false, large = false;
    for (std::uint32_t random = 0; random < 200000; ++random) {
        const fuzz::PictureSize size = fuzz::pickPictureSize(random * 2654435761u);
        ASSERT_GE(size.width, 1);
        ASSERT_GE(size.height, 1);
        if (size.width <= 40 && size.height <= 40)
            small.insert({size.width, size.height});
        wide = wide || (size.width == 17000 && size.height == 8);
        large = large || (size.width > 1000 && size.height > 1000);
    }
    EXPECT_EQ(small.size(), 1600u);
    EXPECT_TRUE(wide);
    EXPECT_TRUE(large);
}

} // namespace
