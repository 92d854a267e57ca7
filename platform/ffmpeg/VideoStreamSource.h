// The pushing side of the FFmpeg video sources: output pins for a file's video and
// sound streams, packets pushed downstream on the streaming threads with their stream
// times, and seeking. The byte-stream splitter and the ASF source are made of it.
#pragma once

#include "platform/ffmpeg/VideoDemuxer.h"
#include "platform/ffmpeg/VideoStreamReader.h"
#include "platform/media/Filter.h"

#include <atomic>
#include <memory>
#include <string>

namespace platform::real {

// The media type marking a sample's payload as one of our own coded packets.
extern const char* const PACKET_CODEC_PREFIX;

class VideoStreamSource : public media::Filter, public media::SourceSeeking {
public:
    media::SourceSeeking* seeking() override { return this; }
    HResult stop() override;
    HResult pause() override;

    // SourceSeeking
    media::ReferenceTime duration() const override;
    HResult setPosition(media::ReferenceTime position) override;

protected:
    // videoPinName or soundPinName empty: no pin for that stream.
    VideoStreamSource(std::shared_ptr<VideoDemuxer> demuxer, const std::string& videoPinName,
                      const std::string& soundPinName);
    ~VideoStreamSource() override;

private:
    class OutputPin;

    bool deliverPacket(int stream, VideoPacket& packet);
    void startStreaming();
    void stopStreaming();
    OutputPin* pinFor(int stream) const;

    std::shared_ptr<VideoDemuxer> demuxer;
    VideoStreamReader reader;
    OutputPin* videoPin = nullptr;
    OutputPin* soundPin = nullptr;
    // Where the streams start: packets are stamped relative to it.
    media::ReferenceTime segmentStart = 0;
};

} // namespace platform::real
