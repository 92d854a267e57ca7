// Opens a video file with FFmpeg and hands out its packets: the container side of
// the video sources (byte-stream containers and ASF alike).
#pragma once

#include <memory>
#include <string>

struct AVFormatContext;
struct AVPacket;
struct AVCodecParameters;

namespace platform::real {

// One demultiplexed packet, owned.
class VideoPacket {
public:
    VideoPacket();
    ~VideoPacket();
    VideoPacket(VideoPacket&& other) noexcept;
    VideoPacket& operator=(VideoPacket&& other) noexcept;
    VideoPacket(const VideoPacket&) = delete;
    VideoPacket& operator=(const VideoPacket&) = delete;

    AVPacket* get() const { return packet; }
    int stream() const;

private:
    AVPacket* packet = nullptr;
};

class VideoDemuxer {
public:
    enum class OpenResult { Opened, NotFound, Unreadable };

    VideoDemuxer() = default;
    ~VideoDemuxer();
    VideoDemuxer(const VideoDemuxer&) = delete;
    VideoDemuxer& operator=(const VideoDemuxer&) = delete;

    // Opens and probes the file; a missing file is told apart from one that cannot be read.
    OpenResult open(const std::string& path);

    // True for ASF (WMV, WMA) files, whose source exposes one pin per stream.
    bool isAsf() const;
    // Index of the best video or audio stream, -1 when the file has none.
    int videoStream() const { return videoIndex; }
    int audioStream() const { return audioIndex; }
    const AVCodecParameters* parameters(int stream) const;
    // Seconds per unit of the stream's time stamps.
    double timeBase(int stream) const;
    // Time stamp, in seconds, of the file's first moment: stream times start there.
    double startTime() const;
    // Length of the file in seconds: the container's, else where the last packet of
    // the file ends (a cut file's container may not say); 0 when neither is known.
    double duration() const;
    // Frames per second of the video stream (25 when the file does not say).
    double frameRate() const;

    // Next packet of the video or audio stream; false at the end or on a read error.
    bool read(VideoPacket& out);
    // Moves to the key frame at or before the given second.
    bool seek(double seconds);

private:
    double containerDuration() const;

    AVFormatContext* context = nullptr;
    double measuredDuration = 0.0;
    int videoIndex = -1;
    int audioIndex = -1;
};

} // namespace platform::real
