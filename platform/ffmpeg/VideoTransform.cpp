// Pins of the FFmpeg video transforms, passing types, samples and flushes along.
#include "platform/ffmpeg/VideoTransform.h"

namespace platform::real {

// Joins an input and an output pin around the transform a derived class supplies. Samples are
// transformed on the caller's thread, while end of stream and flushes are passed straight to the
// output pin.
class VideoTransform::InputPin final : public media::Pin {
public:
    explicit InputPin(VideoTransform& parent) : Pin(parent, "XForm In", media::PinDirection::Input), owner(parent) {}

    HResult checkMediaType(const media::MediaType& type) override { return owner.checkInput(type); }
    HResult receive(media::MediaSample* sample) override
    {
        if (!sample)
            return E_POINTER;
        if (owner.state() == media::FilterState::Stopped)
            return VFW_E_WRONG_STATE;
        return owner.transform(sample);
    }
    void endOfStream() override { owner.outputPin().deliverEndOfStream(); }
    void beginFlush() override
    {
        owner.outputPin().deliverBeginFlush();
    }
    void endFlush() override
    {
        // Buffered state is dropped before downstream hears that the flush is over, so nothing old
        // can follow it.
        owner.flush();
        owner.outputPin().deliverEndFlush();
    }

private:
    VideoTransform& owner;
};

// Leaves every type decision to the owning transform.
class VideoTransform::OutputPin final : public media::Pin {
public:
    explicit OutputPin(VideoTransform& parent) : Pin(parent, "XForm Out", media::PinDirection::Output), owner(parent) {}

    std::vector<media::MediaType> mediaTypes() const override { return owner.outputTypes(); }
    HResult checkMediaType(const media::MediaType& type) override { return owner.checkOutput(type); }
    HResult setMediaType(const media::MediaType& type) override { return owner.setOutput(type); }

private:
    VideoTransform& owner;
};

HResult VideoTransform::checkOutput(const media::MediaType& type) const
{
    // Other fields, such as the picture size, are not compared, so a derived class that cares
    // about them must override this.
    for (const media::MediaType& offered : outputTypes())
        if (offered.major == type.major && offered.sub == type.sub && offered.codec == type.codec)
            return S_OK;
    return E_FAIL;
}

VideoTransform::VideoTransform()
{
    // The filter owns both pins; input and output only borrow them.
    input = &addPin(std::make_unique<InputPin>(*this));
    output = &addPin(std::make_unique<OutputPin>(*this));
}

} // namespace platform::real
