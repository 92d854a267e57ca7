// Output pins, packet stamping and seeking of the FFmpeg video sources.
#include "platform/ffmpeg/VideoStreamSource.h"

#include "platform/media/FilterGraph.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/packet.h>
}

#include <algorithm>

namespace platform::real {

// Offers a demuxer's video and sound streams as output pins and pushes their packets downstream
// with stream times. The constructor builds the pins and gives the reader its callbacks; once
// started, the reader's threads bring each packet through deliverPacket to the pin of its stream.
// The reader starts from segmentStart and packet times count from it, so it changes only after
// streaming has stopped. Leaving the stopped state starts the threads, stop() ends them and keeps
// the position, and setPosition() stops and restarts them around the change.
const char* const PACKET_CODEC_PREFIX = "ffmpeg-packets:";

namespace {

media::ReferenceTime secondsToTime(double seconds)
{
    // The cast drops any fraction of a unit; 1.5 s becomes 15,000,000 units of 100 ns.
    return static_cast<media::ReferenceTime>(seconds * static_cast<double>(media::UNITS_PER_SECOND));
}

// The coded type of one stream; its parameters stay valid while the demuxer lives.
media::MediaType streamType(const std::shared_ptr<VideoDemuxer>& demuxer, int stream)
{
    const AVCodecParameters* parameters = demuxer->parameters(stream);
    media::MediaType type;
    type.sub = media::SubType::Compressed;
    type.codec = std::string(PACKET_CODEC_PREFIX) + avcodec_get_name(parameters->codec_id);
    // This pointer shares ownership of the demuxer but points at the parameters, so any copy of
    // the type keeps the demuxer, and with it the parameters, alive.
    type.codecParameters = std::shared_ptr<const void>(demuxer, parameters);
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
        type.major = media::MajorType::Video;
        type.formatType = media::FormatType::VideoInfo;
        type.video.width = parameters->width;
        type.video.height = parameters->height;
        type.video.bitCount = parameters->bits_per_coded_sample;
        // At 25 frames a second this is 0.04 s, or 400,000 units.
        type.video.averageTimePerFrame = secondsToTime(1.0 / demuxer->frameRate());
    } else {
        type.major = media::MajorType::Audio;
        type.formatType = media::FormatType::WaveFormat;
        type.audio.sampleRate = parameters->sample_rate;
        type.audio.channels = parameters->ch_layout.nb_channels;
        type.audio.bitsPerSample = parameters->bits_per_coded_sample;
    }
    return type;
}

} // namespace

class VideoStreamSource::OutputPin final : public media::Pin {
public:
    OutputPin(media::Filter& parent, const std::string& name, media::MediaType offered, int streamIndex)
        : Pin(parent, name, media::PinDirection::Output), type(std::move(offered)), stream(streamIndex)
    {
    }

    std::vector<media::MediaType> mediaTypes() const override { return {type}; }
    HResult checkMediaType(const media::MediaType& proposed) override
    {
        // Only codec and major type decide; a proposal with another size or sample rate is still
        // accepted.
        return proposed.codec == type.codec && proposed.major == type.major ? S_OK : E_FAIL;
    }

    const media::MediaType type;
    const int stream;
};

VideoStreamSource::VideoStreamSource(std::shared_ptr<VideoDemuxer> source, const std::string& videoPinName,
                                     const std::string& soundPinName)
    : demuxer(std::move(source)), reader(demuxer)
{
    std::vector<int> streams;
    if (!videoPinName.empty() && demuxer->videoStream() >= 0) {
        const int stream = demuxer->videoStream();
        // The filter takes ownership of the pin through addPin; videoPin only borrows it and stays
        // null when the stream is absent or unwanted.
        videoPin = static_cast<OutputPin*>(
            &addPin(std::make_unique<OutputPin>(*this, videoPinName, streamType(demuxer, stream), stream)));
        streams.push_back(stream);
    }
    if (!soundPinName.empty() && demuxer->audioStream() >= 0) {
        const int stream = demuxer->audioStream();
        soundPin = static_cast<OutputPin*>(
            &addPin(std::make_unique<OutputPin>(*this, soundPinName, streamType(demuxer, stream), stream)));
        streams.push_back(stream);
    }
    // Both callbacks run on the reader's threads and use this object, so they must not outlive it.
    reader.setStreams(
        streams, [this](int stream, VideoPacket& packet) { return deliverPacket(stream, packet); },
        [this](int stream) {
            if (OutputPin* pin = pinFor(stream))
                pin->deliverEndOfStream();
        });
}

// Ends the threads before the members their callbacks use are torn down.
VideoStreamSource::~VideoStreamSource() { reader.stop(); }

VideoStreamSource::OutputPin* VideoStreamSource::pinFor(int stream) const
{
    if (videoPin && videoPin->stream == stream)
        return videoPin;
    if (soundPin && soundPin->stream == stream)
        return soundPin;
    return nullptr;
}

// Stamps the packet in 100 ns units relative to the segment start and pushes it on.
bool VideoStreamSource::deliverPacket(int stream, VideoPacket& packet)
{
    OutputPin* pin = pinFor(stream);
    // False ends delivery for this stream alone; the other one carries on.
    if (!pin || !pin->isConnected())
        return false;
    AVPacket* raw = packet.get();
    const double base = demuxer->timeBase(stream);
    // With a file start of 1 s and a segment start of 10 s, a packet stamped 12 s goes out at 1 s.
    // Packets from before the segment start get negative times.
    const media::ReferenceTime offset = secondsToTime(demuxer->startTime()) + segmentStart;
    auto restamp = [&](int64_t value) {
        // The "no time" marker passes through unchanged, since scaling it would turn it into an
        // ordinary number.
        return value == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : secondsToTime(static_cast<double>(value) * base) - offset;
    };
    raw->pts = restamp(raw->pts);
    raw->dts = restamp(raw->dts);
    // A duration is a length, not a position, so it is scaled but not shifted.
    raw->duration = secondsToTime(static_cast<double>(raw->duration) * base);

    media::MediaSample sample;
    // The sample's payload now owns the packet; raw is still read below, so the move must hand
    // over the same AVPacket.
    auto owned = std::make_shared<VideoPacket>(std::move(packet));
    // The decode time stands in for a missing presentation time; with neither, the sample carries
    // no times.
    const int64_t start = raw->pts != AV_NOPTS_VALUE ? raw->pts : raw->dts;
    if (start != AV_NOPTS_VALUE)
        sample.setTimes(start, start + std::max<int64_t>(raw->duration, 0));
    sample.payload = owned;
    return succeeded(pin->deliver(&sample));
}

void VideoStreamSource::startStreaming()
{
    // A source left unconnected (the first source of a file rendered whole) reads nothing.
    const bool connected = (videoPin && videoPin->isConnected()) || (soundPin && soundPin->isConnected());
    // The running check makes a repeated call harmless.
    if (connected && !reader.running())
        reader.start(static_cast<double>(segmentStart) / media::UNITS_PER_SECOND);
}

void VideoStreamSource::stopStreaming()
{
    // A renderer waiting for a sample's time gives up on the flush, so the threads end.
    for (OutputPin* pin : {videoPin, soundPin})
        if (pin)
            pin->deliverBeginFlush();
    // The threads are joined between the two flush calls, so no packet of the old segment can
    // arrive after the flush has ended.
    reader.stop();
    for (OutputPin* pin : {videoPin, soundPin})
        if (pin)
            pin->deliverEndFlush();
}

HResult VideoStreamSource::pause()
{
    // Pausing from the running state leaves the threads as they are; only a stopped filter needs
    // them started.
    if (state() == media::FilterState::Stopped)
        startStreaming();
    return Filter::pause();
}

HResult VideoStreamSource::stop()
{
    if (state() != media::FilterState::Stopped) {
        stopStreaming();
        // The graph keeps the position where it stopped; the next run starts there.
        media::ReferenceTime position = segmentStart;
        // Without a graph, position keeps the old segment start.
        if (graph())
            graph()->getCurrentPosition(position);
        segmentStart = std::clamp<media::ReferenceTime>(position, 0, duration());
    }
    return Filter::stop();
}

media::ReferenceTime VideoStreamSource::duration() const { return secondsToTime(demuxer->duration()); }

HResult VideoStreamSource::setPosition(media::ReferenceTime position)
{
    // Remembered before stopping, because a source that was not streaming only stores the position
    // for its next start.
    const bool streaming = reader.running();
    if (streaming)
        stopStreaming();
    // deliverPacket reads this on the reader's threads without a lock, so it is written while they
    // are down. In a 60 s file, a request for 70 s becomes 60 s.
    segmentStart = std::clamp<media::ReferenceTime>(position, 0, duration());
    if (streaming)
        startStreaming();
    return S_OK;
}

} // namespace platform::real
