// Turns decoded pictures into uncompressed RGB for a renderer: offers 32-bit, then
// 24-bit RGB, bottom-up with a positive height, rows padded to 4 bytes.
#pragma once

#include "platform/ffmpeg/VideoConverter.h"
#include "platform/ffmpeg/VideoTransform.h"

namespace platform::real {

class VideoColourConverter final : public VideoTransform {
public:
    // True for the decoded-picture types of our decoders.
    static bool accepts(const media::MediaType& type);

    VideoColourConverter() = default;

private:
    ~VideoColourConverter() override = default;

    HResult checkInput(const media::MediaType& type) override;
    std::vector<media::MediaType> outputTypes() const override;
    HResult setOutput(const media::MediaType& type) override;
    HResult transform(media::MediaSample* sample) override;

    media::MediaType inputType;
    int outputBits = 0;
    VideoConverter converter;
    std::vector<std::uint8_t> spare;
};

} // namespace platform::real
