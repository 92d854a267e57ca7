// Decodes a source's coded video packets into pictures. Its output offers the
// decoder's own picture type as decoded pictures for the colour converter (the codec
// names the picture format); a 24- or 32-bit RGB own type is offered first as bytes
// too (no codec), for a renderer that takes it as it is.
#pragma once

#include "platform/ffmpeg/VideoConverter.h"
#include "platform/ffmpeg/VideoStreamDecoder.h"

namespace platform::real {

// The codec text marking a type whose samples carry our decoded pictures (followed by
// FFmpeg's name of the picture format); samples of any other type carry bytes.
extern const char* const FRAME_CODEC_PREFIX;

class VideoDecoderFilter final : public VideoStreamDecoder {
public:
    // True when the type is a coded video stream of our sources that FFmpeg decodes.
    static bool accepts(const media::MediaType& type) { return decodes(type, media::MajorType::Video); }

    VideoDecoderFilter() : VideoStreamDecoder(media::MajorType::Video) {}

private:
    ~VideoDecoderFilter() override = default;

    std::vector<media::MediaType> outputTypes() const override;
    HResult setOutput(const media::MediaType& type) override;
    HResult deliverFrame(VideoFrame& frame) override;

    media::MediaType agreed;
    bool deliverBytes = false;
    VideoConverter converter;
    std::vector<std::uint8_t> spare;
};

} // namespace platform::real
