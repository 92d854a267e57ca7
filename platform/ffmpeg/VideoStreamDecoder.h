// The common part of the FFmpeg decoders of a video file's streams: the coded-packet
// input type test, the decoder opened on it, and every packet decoded into frames
// that the derived decoder passes on.
#pragma once

#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoTransform.h"

namespace platform::real {

class VideoStreamDecoder : public VideoTransform {
protected:
    explicit VideoStreamDecoder(media::MajorType decodedMajor) : major(decodedMajor) {}
    ~VideoStreamDecoder() override = default;

    // True when the type is a coded stream of that major type from our sources that
    // FFmpeg decodes.
    static bool decodes(const media::MediaType& type, media::MajorType major);

    HResult checkInput(const media::MediaType& type) override;
    HResult transform(media::MediaSample* sample) override;
    void flush() override;

    // Passes one decoded frame on; a failure ends the sample's decoding.
    virtual HResult deliverFrame(VideoFrame& frame) = 0;

    VideoDecoder decoder;
    media::MediaType inputType;

private:
    const media::MajorType major;
};

} // namespace platform::real
