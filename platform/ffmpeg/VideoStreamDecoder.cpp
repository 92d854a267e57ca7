// Packet decoding shared by the picture and sound decoders, on the streaming thread.
#include "platform/ffmpeg/VideoStreamDecoder.h"

#include "platform/ffmpeg/VideoStreamSource.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace platform::real {

// Decodes coded packets in steps that the derived decoders complete. checkInput accepts a type and
// opens the decoder on it, transform sends each packet and drains the resulting frames into
// deliverFrame, and flush resets the decoder. The static test decodes also serves the factories,
// as it needs no filter object.
bool VideoStreamDecoder::decodes(const media::MediaType& type, media::MajorType major)
{
    if (type.major != major || type.sub != media::SubType::Compressed || !type.codecParameters ||
        type.codec.rfind(PACKET_CODEC_PREFIX, 0) != 0)
        return false;
    const auto* parameters = static_cast<const AVCodecParameters*>(type.codecParameters.get());
    return avcodec_find_decoder(parameters->codec_id) != nullptr;
}

HResult VideoStreamDecoder::checkInput(const media::MediaType& type)
{
    if (!decodes(type, major))
        return E_FAIL;
    // A type of the right kind that the decoder cannot open gets its own code; inputType is stored
    // only after success.
    if (!decoder.open(static_cast<const AVCodecParameters*>(type.codecParameters.get())))
        return VFW_E_TYPE_NOT_ACCEPTED;
    inputType = type;
    return S_OK;
}

void VideoStreamDecoder::flush() { decoder.flush(); }

HResult VideoStreamDecoder::transform(media::MediaSample* sample)
{
    auto packet = std::static_pointer_cast<VideoPacket>(sample->payload);
    if (!packet || !decoder.send(packet->get()))
        return S_OK; // a damaged packet is skipped; the stream goes on
    VideoFrame frame;
    // One packet may yield no frame or several, so the decoder is drained before the next packet
    // is sent.
    while (decoder.receive(frame)) {
        const HResult result = deliverFrame(frame);
        if (failed(result))
            return result;
    }
    return S_OK;
}

} // namespace platform::real
