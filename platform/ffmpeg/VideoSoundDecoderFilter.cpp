// Sound decoding of the video sources on their sound stream's thread.
#include "platform/ffmpeg/VideoSoundDecoderFilter.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <cstring>

namespace platform::real {

// Offers stereo float sound at the stream's own rate, then converts each decoded frame to whatever
// format was agreed. setOutput passes that format to the converter and must come before
// deliverFrame, which relies on its rate and channel count for the time stamps. The sample vector
// is kept in spare between frames to save allocations.
std::vector<media::MediaType> VideoSoundDecoderFilter::outputTypes() const
{
    // The stream's own rate in stereo float; a renderer that mixes at another rate
    // proposes its own, which checkOutput accepts.
    media::MediaType type;
    type.major = media::MajorType::Audio;
    type.sub = media::SubType::PcmFloat;
    type.formatType = media::FormatType::WaveFormat;
    type.audio.sampleRate = inputType.audio.sampleRate > 0 ? inputType.audio.sampleRate : 44100;
    type.audio.channels = 2;
    type.audio.bitsPerSample = 32;
    return {type};
}

HResult VideoSoundDecoderFilter::checkOutput(const media::MediaType& type) const
{
    // The channel count and rate must be above zero here because deliverFrame divides by both.
    const bool usable = type.major == media::MajorType::Audio && type.sub == media::SubType::PcmFloat &&
                        type.audio.bitsPerSample == 32 && type.audio.sampleRate >= 8000 &&
                        type.audio.sampleRate <= 192000 && type.audio.channels >= 1 && type.audio.channels <= 2;
    return usable ? S_OK : E_FAIL;
}

HResult VideoSoundDecoderFilter::setOutput(const media::MediaType& type)
{
    output = type.audio;
    converter.setOutput(output.sampleRate, output.channels);
    return S_OK;
}

HResult VideoSoundDecoderFilter::deliverFrame(VideoFrame& frame)
{
    std::vector<float> samples;
    samples.swap(spare);
    samples.clear();
    // A frame that fails to convert or yields no samples yet is dropped with S_OK, since a failure
    // code would end the decoding of the packet.
    if (!converter.convert(frame.get(), samples) || samples.empty()) {
        spare.swap(samples);
        return S_OK;
    }
    media::MediaSample out;
    const int64_t start = frame.get()->best_effort_timestamp;
    // A frame here is one sample per channel: 2048 floats in stereo are 1024 frames.
    const size_t frames = samples.size() / static_cast<size_t>(output.channels);
    // The end follows from the converted length: 48000 frames at 48000 Hz last exactly
    // UNITS_PER_SECOND. Without a time stamp the sample goes out untimed.
    if (start != AV_NOPTS_VALUE)
        out.setTimes(start, start + static_cast<media::ReferenceTime>(frames) * media::UNITS_PER_SECOND /
                                        output.sampleRate);
    out.buffer.resize(samples.size() * sizeof(float));
    std::memcpy(out.buffer.data(), samples.data(), out.buffer.size());
    spare.swap(samples);
    return outputPin().deliver(&out);
}

} // namespace platform::real
