// Reading and per-stream delivery threads of the FFmpeg video sources.
#include "platform/ffmpeg/VideoStreamReader.h"

namespace platform::real {

namespace {
// Packets queued per stream before the reading thread waits: a few seconds of a
// small video, without reading a whole file ahead into memory.
constexpr size_t QUEUE_LIMIT = 96;
} // namespace

VideoStreamReader::VideoStreamReader(std::shared_ptr<VideoDemuxer> source) : demuxer(std::move(source)) {}

VideoStreamReader::~VideoStreamReader() { stop(); }

// Stops first because running threads hold pointers to the queues that are replaced here.
void VideoStreamReader::setStreams(const std::vector<int>& streams, Deliver onPacket, EndOfStream onEnd)
{
    stop();
    deliver = std::move(onPacket);
    endOfStream = std::move(onEnd);
    queues.clear();
    for (int stream : streams) {
        auto queue = std::make_unique<Queue>();
        queue->stream = stream;
        queues.push_back(std::move(queue));
    }
}

// Restarts from the given second. With the old threads joined, the seek and the queue resets need
// no lock.
void VideoStreamReader::start(double fromSeconds)
{
    stop();
    if (!demuxer || queues.empty())
        return;
    demuxer->seek(fromSeconds);
    for (auto& queue : queues) {
        queue->packets.clear();
        queue->ended = false;
        queue->abandoned = false;
    }
    stopping = false;
    threads.emplace_back([this] { readLoop(); });
    // Each stream has its own thread, so a slow receiver of one does not block delivery of packets
    // already queued for another.
    for (auto& queue : queues)
        threads.emplace_back([this, q = queue.get()] { deliverLoop(*q); });
}

// Can be called when nothing runs, but not from within the deliver or endOfStream callbacks: these
// run on threads that are joined here.
void VideoStreamReader::stop()
{
    {
        // Set under the lock so that no thread can test the flag and then miss the wake-up before
        // it sleeps.
        std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
}

// The caller must hold the lock, since abandoned is set by the delivery threads.
VideoStreamReader::Queue* VideoStreamReader::queueFor(int stream)
{
    for (auto& queue : queues)
        if (queue->stream == stream && !queue->abandoned)
            return queue.get();
    return nullptr;
}

void VideoStreamReader::readLoop()
{
    for (;;) {
        VideoPacket packet;
        // Reads outside the lock, so that delivery goes on during slow file access.
        const bool got = demuxer->read(packet);
        std::unique_lock<std::mutex> guard(lock);
        if (!got) {
            // The end of the file and a read error both end every stream; packets still queued are
            // delivered first.
            for (auto& queue : queues)
                queue->ended = true;
            changed.notify_all();
            return;
        }
        Queue* queue = queueFor(packet.stream());
        if (!queue)
            continue;
        // With 96 packets waiting, reading pauses for all streams until this queue shrinks or the
        // reader is stopped.
        changed.wait(guard, [&] { return stopping || queue->packets.size() < QUEUE_LIMIT; });
        if (stopping)
            return;
        queue->packets.push_back(std::move(packet));
        changed.notify_all();
    }
}

void VideoStreamReader::deliverLoop(Queue& queue)
{
    for (;;) {
        VideoPacket packet;
        {
            std::unique_lock<std::mutex> guard(lock);
            changed.wait(guard, [&] { return stopping || !queue.packets.empty() || queue.ended; });
            if (stopping)
                return;
            // Woken without a stop and with nothing queued, the stream must have ended.
            if (queue.packets.empty())
                break;
            packet = std::move(queue.packets.front());
            queue.packets.pop_front();
        }
        // Tells a reader waiting on a full queue that there is room; the delivery below runs
        // without the lock.
        changed.notify_all();
        if (!deliver(queue.stream, packet)) {
            // This stream is done with; keep the reader from waiting on its full queue.
            std::lock_guard<std::mutex> guard(lock);
            queue.packets.clear();
            queue.abandoned = true;
            changed.notify_all();
            return;
        }
    }
    // Reached only when the stream ran out, not after a stop or a refused packet.
    if (endOfStream)
        endOfStream(queue.stream);
}

} // namespace platform::real
