// The output pin of a pulled source.
#include "platform/media/PulledSource.h"

#include "platform/media/AudioRenderer.h"

namespace platform::media {

// Gives a pulled source its single output pin. The base constructor moves the stream into the pin,
// which shares it through pullStream() and has no code that pushes samples. The media type
// therefore carries only the agreement on rate and channels, not the sound itself.
class PulledSource::OutputPin final : public Pin {
public:
    OutputPin(Filter& owner, std::string name, int sampleRate, std::shared_ptr<audio::AudioStream> pulled)
        : Pin(owner, std::move(name), PinDirection::Output), rate(sampleRate), stream(std::move(pulled))
    {
    }
    std::vector<MediaType> mediaTypes() const override
    {
        return {AudioRenderer::pulledType(rate)};
    }
    HResult checkMediaType(const MediaType& type) override
    {
        // Nothing here resamples, so the rate must match exactly: a pin made for 48000 declines
        // 44100, and mono at 48000 as well.
        return type.major == MajorType::Audio && type.sub == SubType::PcmPulled && type.audio.sampleRate == rate &&
                       type.audio.channels == 2
                   ? S_OK
                   : VFW_E_TYPE_NOT_ACCEPTED;
    }
    std::shared_ptr<audio::AudioStream> pullStream() override { return stream; }

private:
    int rate;
    std::shared_ptr<audio::AudioStream> stream;
};

PulledSource::PulledSource(std::string pinName, int sampleRate, std::shared_ptr<audio::AudioStream> pulled)
{
    addPin(std::make_unique<OutputPin>(*this, std::move(pinName), sampleRate, std::move(pulled)));
}

} // namespace platform::media
