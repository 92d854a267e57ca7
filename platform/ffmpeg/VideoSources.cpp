// The byte-stream source, the splitter behind it and the ASF source.
#include "platform/ffmpeg/VideoSources.h"

namespace platform::real {

// Passes an opened demuxer from the byte-stream source to the splitter inside the media type
// itself. The source stores it in codecParameters, and this codec text marks such a type. Both
// pins check for the mark when they connect, and demuxerOf gets the demuxer back. The ASF source
// needs no such step, as it hands its demuxer straight to the VideoStreamSource base.
const char* const CONTAINER_CODEC = "ffmpeg-container";

namespace {

class ByteStreamPin final : public media::Pin {
public:
    ByteStreamPin(media::Filter& parent, media::MediaType offered)
        : Pin(parent, "Output", media::PinDirection::Output), type(std::move(offered))
    {
    }

    std::vector<media::MediaType> mediaTypes() const override { return {type}; }
    HResult checkMediaType(const media::MediaType& proposed) override
    {
        // Compares only the major type and the mark, not the demuxer carried.
        return proposed.major == media::MajorType::Stream && proposed.codec == CONTAINER_CODEC ? S_OK : E_FAIL;
    }

private:
    const media::MediaType type;
};

class SplitterInputPin final : public media::Pin {
public:
    explicit SplitterInputPin(media::Filter& parent) : Pin(parent, "Input", media::PinDirection::Input) {}

    HResult checkMediaType(const media::MediaType& proposed) override
    {
        return VideoSplitter::demuxerOf(proposed) ? S_OK : E_FAIL;
    }
};

} // namespace

VideoByteStreamSource::VideoByteStreamSource(std::shared_ptr<VideoDemuxer> file)
{
    media::MediaType type;
    type.major = media::MajorType::Stream;
    type.sub = media::SubType::Compressed;
    type.codec = CONTAINER_CODEC;
    // The type shares ownership, so the demuxer lives as long as any copy of the type does.
    type.codecParameters = std::move(file);
    addPin(std::make_unique<ByteStreamPin>(*this, std::move(type)));
}

VideoSplitter::VideoSplitter(std::shared_ptr<VideoDemuxer> file) : VideoStreamSource(std::move(file), "Video", "Audio")
{
    addPin(std::make_unique<SplitterInputPin>(*this));
}

std::shared_ptr<VideoDemuxer> VideoSplitter::demuxerOf(const media::MediaType& type)
{
    // These tests must precede the cast below, which checks nothing at run time: codecParameters
    // of another type points to something else.
    if (type.major != media::MajorType::Stream || type.codec != CONTAINER_CODEC || !type.codecParameters)
        return nullptr;
    // Only our own byte-stream source makes this type, and it puts its demuxer in it.
    return std::const_pointer_cast<VideoDemuxer>(std::static_pointer_cast<const VideoDemuxer>(type.codecParameters));
}

VideoAsfSource::VideoAsfSource(std::shared_ptr<VideoDemuxer> file)
    : VideoStreamSource(std::move(file), "Raw Video 0", "Raw Audio 1")
{
}

} // namespace platform::real
