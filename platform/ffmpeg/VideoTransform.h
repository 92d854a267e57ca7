// The common shape of the FFmpeg video transforms (decoders and the colour
// converter): one input pin "XForm In" and one output pin "XForm Out"; samples are
// transformed on the upstream streaming thread and passed on.
#pragma once

#include "platform/media/Filter.h"

#include <vector>

namespace platform::real {

class VideoTransform : public media::Filter {
protected:
    VideoTransform();
    ~VideoTransform() override = default;

    // The input type test, the output's offered types best first, and the work.
    virtual HResult checkInput(const media::MediaType& type) = 0;
    virtual std::vector<media::MediaType> outputTypes() const = 0;
    // The output's type test; by default one of outputTypes() by major, sub and codec.
    virtual HResult checkOutput(const media::MediaType& type) const;
    virtual HResult setOutput(const media::MediaType& type) = 0;
    virtual HResult transform(media::MediaSample* sample) = 0;
    // Forgets buffered state (a seek or a stop).
    virtual void flush() {}

    media::Pin& inputPin() const { return *input; }
    media::Pin& outputPin() const { return *output; }

private:
    class InputPin;
    class OutputPin;

    media::Pin* input = nullptr;
    media::Pin* output = nullptr;
};

} // namespace platform::real
