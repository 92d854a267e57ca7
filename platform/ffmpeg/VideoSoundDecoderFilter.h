// Decodes a video's coded sound packets into interleaved 32-bit float samples at the
// rate and channel count agreed with the sound renderer.
#pragma once

#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoSoundConverter.h"
#include "platform/ffmpeg/VideoTransform.h"

namespace platform::real {

class VideoSoundDecoderFilter final : public VideoTransform {
public:
    // True when the type is a coded sound stream of our sources that FFmpeg decodes.
    static bool accepts(const media::MediaType& type);

    VideoSoundDecoderFilter() = default;

private:
    ~VideoSoundDecoderFilter() override = default;

    HResult checkInput(const media::MediaType& type) override;
    std::vector<media::MediaType> outputTypes() const override;
    HResult checkOutput(const media::MediaType& type) const override;
    HResult setOutput(const media::MediaType& type) override;
    HResult transform(media::MediaSample* sample) override;
    void flush() override;

    HResult deliverFrame(VideoFrame& frame);

    VideoDecoder decoder;
    media::MediaType inputType;
    media::AudioFormat output;
    VideoSoundConverter converter;
    std::vector<float> spare;
};

} // namespace platform::real
