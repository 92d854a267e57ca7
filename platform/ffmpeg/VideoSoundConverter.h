// Resamples a video's decoded sound into the mixer's format: interleaved 32-bit
// float samples at the mixer's rate and channel count.
#pragma once

#include <vector>

struct SwrContext;
struct AVFrame;

namespace platform::real {

class VideoSoundConverter {
public:
    VideoSoundConverter() = default;
    ~VideoSoundConverter();
    VideoSoundConverter(const VideoSoundConverter&) = delete;
    VideoSoundConverter& operator=(const VideoSoundConverter&) = delete;

    void setOutput(int rate, int channels);

    // Appends the frame's samples, converted, to out; the converter follows the
    // frame's own format and rate, also when they change.
    bool convert(const AVFrame* frame, std::vector<float>& out);

    int outputRate() const { return outRate; }
    int outputChannels() const { return outChannels; }

private:
    bool prepare(const AVFrame* frame);

    SwrContext* resampler = nullptr;
    int outRate = 44100;
    int outChannels = 2;
    int inRate = 0;
    int inFormat = -1;
    int inChannels = 0;
};

} // namespace platform::real
