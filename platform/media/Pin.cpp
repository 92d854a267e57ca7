// The connection bookkeeping and delivery helpers of a pin.
#include "platform/media/Pin.h"

namespace platform::media {

// Keeps one end of a connection and passes samples, end of stream and flushes on by calling
// straight into the peer pin, on the caller's thread. link() and unlink() change this end only, so
// each pin of a pair needs its own call.
Pin::Pin(Filter& filterOwner, std::string name, PinDirection dir)
    : ownerFilter(filterOwner), pinName(std::move(name)), pinDirection(dir)
{
}

HResult Pin::checkMediaType(const MediaType&)
{
    return E_FAIL;
}

HResult Pin::setMediaType(const MediaType&)
{
    return S_OK;
}

HResult Pin::receive(MediaSample*)
{
    return E_UNEXPECTED;
}

HResult Pin::deliver(MediaSample* sample)
{
    return peer ? peer->receive(sample) : VFW_E_NOT_CONNECTED;
}

void Pin::deliverEndOfStream()
{
    if (peer)
        peer->endOfStream();
}

void Pin::deliverBeginFlush()
{
    if (peer)
        peer->beginFlush();
}

void Pin::deliverEndFlush()
{
    if (peer)
        peer->endFlush();
}

void Pin::link(Pin* other, const MediaType& type)
{
    peer = other;
    agreedType = type;
}

void Pin::unlink()
{
    // Repeated calls stop here, so breakConnection() runs once per link, after the peer and type
    // are cleared.
    if (!peer)
        return;
    peer = nullptr;
    agreedType = MediaType{};
    breakConnection();
}

} // namespace platform::media
