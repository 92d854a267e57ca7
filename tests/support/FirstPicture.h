// The first picture of a video file, through the real backend's demuxer and decoder.
#pragma once

#include "platform/ffmpeg/VideoDecoder.h"
#include "platform/ffmpeg/VideoDemuxer.h"

#include <string>

namespace testsupport {

// Opens the decoder for the file's video stream and decodes its first picture into
// frame; false when there is none.
inline bool decodeFirstPicture(const std::string& path, platform::real::VideoDecoder& decoder,
                               platform::real::VideoFrame& frame)
{
    using platform::real::VideoDemuxer;
    VideoDemuxer demuxer;
    if (demuxer.open(path) != VideoDemuxer::OpenResult::Opened || demuxer.videoStream() < 0 ||
        !decoder.open(demuxer.parameters(demuxer.videoStream())))
        return false;
    platform::real::VideoPacket packet;
    while (demuxer.read(packet)) {
        if (packet.stream() != demuxer.videoStream())
            continue;
        decoder.send(packet.get());
        if (decoder.receive(frame))
            return true;
    }
    decoder.send(nullptr);
    return decoder.receive(frame);
}

} // namespace testsupport
