// The streaming threads of a video source: one thread reads the file's packets and
// queues them per stream; one thread per stream hands its packets downstream, so a
// renderer that waits for a frame's time holds up only its own stream.
#pragma once

#include "platform/ffmpeg/VideoDemuxer.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::real {

class VideoStreamReader {
public:
    // Called on the stream's thread for each packet; returning false ends that stream's delivery.
    using Deliver = std::function<bool(int stream, VideoPacket& packet)>;
    // Called on the stream's thread once its packets are all delivered (not after stop()).
    using EndOfStream = std::function<void(int stream)>;

    explicit VideoStreamReader(std::shared_ptr<VideoDemuxer> demuxer);
    ~VideoStreamReader();
    VideoStreamReader(const VideoStreamReader&) = delete;
    VideoStreamReader& operator=(const VideoStreamReader&) = delete;

    // The streams to deliver and where; set before start().
    void setStreams(const std::vector<int>& streams, Deliver deliver, EndOfStream endOfStream);

    // Seeks to the second and starts the threads; a running reader is stopped first.
    void start(double fromSeconds);
    // Ends the threads and waits for them; callers make the downstream side give up
    // any waiting first, so this returns promptly.
    void stop();
    bool running() const { return !threads.empty(); }

private:
    struct Queue {
        int stream = -1;
        std::deque<VideoPacket> packets;
        bool ended = false;
        bool abandoned = false; // its receiver wants no more packets
    };

    void readLoop();
    void deliverLoop(Queue& queue);
    Queue* queueFor(int stream);

    std::shared_ptr<VideoDemuxer> demuxer;
    Deliver deliver;
    EndOfStream endOfStream;
    std::vector<std::unique_ptr<Queue>> queues;
    std::mutex lock;
    std::condition_variable changed;
    bool stopping = false;
    std::vector<std::thread> threads;
};

} // namespace platform::real
