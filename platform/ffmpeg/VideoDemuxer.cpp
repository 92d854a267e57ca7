// FFmpeg container reading for the video sources.
#include "platform/ffmpeg/VideoDemuxer.h"

#include "platform/text/SystemPath.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

namespace platform::real {

// Opens a media file through FFmpeg, picks at most one video and one sound stream, and hands out
// just their packets. Opening must succeed first: the queries, reads and seeks all work on the one
// format context it sets up, and without it they return fallbacks or false. FFmpeg's integer time
// stamps are turned into seconds for callers, while packets keep their stream's own units. Reading
// and seeking move the same file position, so calls on one demuxer must not overlap.
VideoPacket::VideoPacket() : packet(av_packet_alloc()) {}

VideoPacket::~VideoPacket() { av_packet_free(&packet); }

// The moved-from packet is left null: its stream() is then -1 and VideoDemuxer::read() refuses it.
VideoPacket::VideoPacket(VideoPacket&& other) noexcept : packet(std::exchange(other.packet, nullptr)) {}

VideoPacket& VideoPacket::operator=(VideoPacket&& other) noexcept
{
    // Swapping leaves the old packet to the other object, whose destructor frees it;
    // self-assignment changes nothing.
    std::swap(packet, other.packet);
    return *this;
}

int VideoPacket::stream() const { return packet ? packet->stream_index : -1; }

VideoDemuxer::~VideoDemuxer() { avformat_close_input(&context); }

namespace {

// Where the last packet of the file ends, in seconds from its first moment, read
// through a context of its own so that the caller's stays where it is; 0 when no
// packet has a time stamp.
double lengthByPackets(const std::string& path)
{
    AVFormatContext* scan = nullptr;
    if (avformat_open_input(&scan, path.c_str(), nullptr, nullptr) < 0)
        return 0.0;
    const int64_t first = scan->start_time != AV_NOPTS_VALUE ? scan->start_time : 0;
    double end = 0.0;
    VideoPacket packet;
    while (av_read_frame(scan, packet.get()) >= 0) {
        const AVPacket* p = packet.get();
        const int64_t stamp = p->pts != AV_NOPTS_VALUE ? p->pts : p->dts;
        if (stamp != AV_NOPTS_VALUE && p->stream_index >= 0 && p->stream_index < static_cast<int>(scan->nb_streams)) {
            const AVRational base = scan->streams[p->stream_index]->time_base;
            // An unknown duration is 0 and counts as such; a negative one must not pull the end
            // before the stamp.
            const int64_t stop = stamp + std::max<int64_t>(p->duration, 0);
            // Packets of several streams interleave, so the last one read need not end last; hence
            // the maximum. Stamp 900000 with duration 3000 in a 1/90000 base ends at 10.033 s;
            // with a first moment of 1000000 microseconds the result is 9.033 s.
            end = std::max(end, static_cast<double>(stop) * av_q2d(base) - static_cast<double>(first) / AV_TIME_BASE);
        }
        // The packet is reused, so its data must be released before the next read fills it.
        av_packet_unref(packet.get());
    }
    avformat_close_input(&scan);
    return end;
}

} // namespace

VideoDemuxer::OpenResult VideoDemuxer::open(const std::string& path)
{
    // The game keeps no log; FFmpeg's remarks on odd files would only clutter the terminal.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    // Everything from an earlier file goes first, so a failed open leaves a closed demuxer with
    // both indexes at -1.
    avformat_close_input(&context);
    videoIndex = audioIndex = -1;
    measuredDuration = 0.0;
    // The platform tells a missing file from a damaged one; stat does that before
    // FFmpeg's probing blurs the two.
    const std::string name = text::systemPath(path);
    struct stat info {};
    if (stat(name.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? OpenResult::NotFound : OpenResult::Unreadable;
    if (!S_ISREG(info.st_mode))
        return OpenResult::Unreadable;
    if (avformat_open_input(&context, name.c_str(), nullptr, nullptr) < 0)
        return OpenResult::Unreadable;
    if (avformat_find_stream_info(context, nullptr) < 0) {
        avformat_close_input(&context);
        return OpenResult::Unreadable;
    }
    videoIndex = av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // A sound file's cover picture is no video.
    if (videoIndex < 0 || (context->streams[videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        videoIndex = -1;
    // A failed search returns some negative error code; callers are promised exactly -1.
    if (audioIndex < 0)
        audioIndex = -1;
    if (videoIndex < 0 && audioIndex < 0) {
        avformat_close_input(&context);
        return OpenResult::Unreadable;
    }
    // Without a length the stop time would be 0, and a player that loops by position
    // would start the file again on every look.
    if (containerDuration() <= 0.0)
        measuredDuration = lengthByPackets(name);
    return OpenResult::Opened;
}

bool VideoDemuxer::isAsf() const
{
    // FFmpeg may give a format several comma-separated names, so this searches within the text.
    return context && context->iformat && std::strstr(context->iformat->name, "asf") != nullptr;
}

// The result belongs to the context and dies with the next open() or the demuxer. An index of -1
// simply gives null.
const AVCodecParameters* VideoDemuxer::parameters(int stream) const
{
    if (!context || stream < 0 || stream >= static_cast<int>(context->nb_streams))
        return nullptr;
    return context->streams[stream]->codecpar;
}

double VideoDemuxer::timeBase(int stream) const
{
    if (!context || stream < 0 || stream >= static_cast<int>(context->nb_streams))
        return 0.0;
    return av_q2d(context->streams[stream]->time_base);
}

double VideoDemuxer::startTime() const
{
    if (!context || context->start_time == AV_NOPTS_VALUE)
        return 0.0;
    return static_cast<double>(context->start_time) / AV_TIME_BASE;
}

double VideoDemuxer::duration() const
{
    const double known = containerDuration();
    return known > 0.0 ? known : measuredDuration;
}

// Tries the whole file's length, then the video stream's: 250 units of 1/25 s give 10 s. It relies
// on videoIndex, so open() calls it after choosing the streams.
double VideoDemuxer::containerDuration() const
{
    if (!context)
        return 0.0;
    if (context->duration != AV_NOPTS_VALUE && context->duration > 0)
        return static_cast<double>(context->duration) / AV_TIME_BASE;
    if (videoIndex >= 0) {
        const AVStream* stream = context->streams[videoIndex];
        if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
            return static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    return 0.0;
}

double VideoDemuxer::frameRate() const
{
    if (!context || videoIndex < 0)
        return 25.0;
    const AVRational rate = av_guess_frame_rate(context, context->streams[videoIndex], nullptr);
    const double value = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    // 30000/1001 passes as 29.97; a rate such as 90000/1 is implausible and becomes 25.
    return value > 0.5 && value < 1000.0 ? value : 25.0;
}

bool VideoDemuxer::read(VideoPacket& out)
{
    if (!context || !out.get())
        return false;
    for (;;) {
        // Releases the caller's previous packet as well as any skipped one from another stream.
        av_packet_unref(out.get());
        if (av_read_frame(context, out.get()) < 0)
            return false;
        if (out.stream() == videoIndex || out.stream() == audioIndex)
            return true;
    }
}

bool VideoDemuxer::seek(double seconds)
{
    if (!context)
        return false;
    const int64_t start = context->start_time != AV_NOPTS_VALUE ? context->start_time : 0;
    // Stamps count from the file's start time: with a start of 1.4 s, second 2.5 becomes 3900000.
    const int64_t target = static_cast<int64_t>(seconds * AV_TIME_BASE) + start;
    // Target is also the upper limit, so the position never lands after the requested moment;
    // stream -1 means AV_TIME_BASE units.
    if (avformat_seek_file(context, -1, INT64_MIN, target, target, 0) >= 0)
        return true;
    return av_seek_frame(context, -1, target, AVSEEK_FLAG_BACKWARD) >= 0;
}

} // namespace platform::real
