// The FFmpeg video sources: a byte-stream source (AVI, MPG and the like) with one
// pin "Output" that a splitter takes apart, and an ASF source (WMV) that has one pin
// per stream itself, as the platform's sources do.
#pragma once

#include "platform/ffmpeg/VideoDemuxer.h"
#include "platform/ffmpeg/VideoStreamSource.h"
#include "platform/media/Filter.h"

#include <memory>

namespace platform::real {

// The codec text of the byte-stream type between the source and the splitter.
extern const char* const CONTAINER_CODEC;

// Hands the opened file to a splitter through its pin "Output".
class VideoByteStreamSource final : public media::Filter {
public:
    explicit VideoByteStreamSource(std::shared_ptr<VideoDemuxer> demuxer);

private:
    ~VideoByteStreamSource() override = default;
};

// Splits a byte stream into its video pin "Video" and its sound pin "Audio".
class VideoSplitter final : public VideoStreamSource {
public:
    explicit VideoSplitter(std::shared_ptr<VideoDemuxer> demuxer);

    // The demuxer a byte-stream type carries, or null for any other type.
    static std::shared_ptr<VideoDemuxer> demuxerOf(const media::MediaType& type);

private:
    ~VideoSplitter() override = default;
};

// An ASF file's source: pins "Raw Video 0" and "Raw Audio 1", no "Output".
class VideoAsfSource final : public VideoStreamSource {
public:
    explicit VideoAsfSource(std::shared_ptr<VideoDemuxer> demuxer);

private:
    ~VideoAsfSource() override = default;
};

} // namespace platform::real
