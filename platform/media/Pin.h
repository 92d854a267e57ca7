// A connection point of a filter. Connecting agrees on one media type; samples then
// flow from an output pin into the input pin it is connected to.
#pragma once

#include "platform/com/Result.h"
#include "platform/media/MediaSample.h"
#include "platform/media/MediaType.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::audio {
class AudioStream;
}

namespace platform::media {

class Filter;

enum class PinDirection { Input, Output };

// A filter derives its pins from this class and overrides what they do; the pin
// lives as long as its filter.
class Pin {
public:
    Pin(Filter& ownerFilter, std::string pinName, PinDirection pinDirection);
    virtual ~Pin() = default;
    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

    const std::string& name() const { return pinName; }
    PinDirection direction() const { return pinDirection; }
    Filter& filter() const { return ownerFilter; }

    Pin* connectedTo() const { return peer; }
    bool isConnected() const { return peer != nullptr; }
    // The type agreed at connection; meaningful while connected.
    const MediaType& connectionMediaType() const { return agreedType; }

    // The types this pin prefers, best first: an output's formats, an input's wishes.
    virtual std::vector<MediaType> mediaTypes() const { return {}; }
    // S_OK when the pin can take the type; a failure declines it.
    virtual HResult checkMediaType(const MediaType& type);
    // Settles the agreed type when a connection is made; a failure undoes it.
    virtual HResult setMediaType(const MediaType& type);
    // Told when the connection goes away.
    virtual void breakConnection() {}

    // Input pins, on the upstream streaming thread.
    virtual HResult receive(MediaSample* sample);
    virtual void endOfStream() {}
    virtual void beginFlush() {}
    virtual void endFlush() {}

    // Output pins of sources that are pulled by the mixer (music) give their stream
    // to the audio renderer instead of pushing samples; null for pushing pins.
    virtual std::shared_ptr<audio::AudioStream> pullStream() { return nullptr; }

    // Output pins: pass a sample, the end of the stream or a flush downstream.
    // Unconnected: VFW_E_NOT_CONNECTED, or nothing.
    HResult deliver(MediaSample* sample);
    void deliverEndOfStream();
    void deliverBeginFlush();
    void deliverEndFlush();

private:
    friend class FilterGraph;
    void link(Pin* other, const MediaType& type);
    void unlink();

    Filter& ownerFilter;
    std::string pinName;
    PinDirection pinDirection;
    Pin* peer = nullptr;
    MediaType agreedType;
};

} // namespace platform::media
