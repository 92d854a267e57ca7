// Decodes a video's coded sound packets into interleaved 32-bit float samples at the
// rate and channel count agreed with the sound renderer.
#pragma once

#include "platform/ffmpeg/VideoSoundConverter.h"
#include "platform/ffmpeg/VideoStreamDecoder.h"

namespace platform::real {

class VideoSoundDecoderFilter final : public VideoStreamDecoder {
public:
    // True when the type is a coded sound stream of our sources that FFmpeg decodes.
    static bool accepts(const media::MediaType& type) { return decodes(type, media::MajorType::Audio); }

    VideoSoundDecoderFilter() : VideoStreamDecoder(media::MajorType::Audio) {}

private:
    ~VideoSoundDecoderFilter() override = default;

    std::vector<media::MediaType> outputTypes() const override;
    HResult checkOutput(const media::MediaType& type) const override;
    HResult setOutput(const media::MediaType& type) override;
    HResult deliverFrame(VideoFrame& frame) override;

    media::AudioFormat output;
    VideoSoundConverter converter;
    std::vector<float> spare;
};

} // namespace platform::real
