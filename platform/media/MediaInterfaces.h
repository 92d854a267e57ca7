// The faces of a filter graph that its users hold separately, each a counted
// reference to the one graph: control, events, seeking (100 ns), position
// (seconds) and basic audio (hundredths of a decibel).
#pragma once

#include "platform/com/Result.h"
#include "platform/media/Filter.h"
#include "platform/media/MediaType.h"

#include <cstdint>

namespace platform::media {

// Event codes of a graph.
inline constexpr long EC_COMPLETE = 0x01;
inline constexpr long EC_USERABORT = 0x02;
inline constexpr long EC_ERRORABORT = 0x03;

// Wait without end.
inline constexpr long INFINITE_TIMEOUT = -1;

// How a seek moves a position.
enum class Positioning { None, Absolute, Relative };

// Each face is counted on the graph that implements it.
class GraphFace {
public:
    virtual std::uint32_t addRef() = 0;
    virtual std::uint32_t release() = 0;

protected:
    ~GraphFace() = default;
};

class MediaControl : public virtual GraphFace {
public:
    virtual HResult run() = 0;
    virtual HResult pause() = 0;
    virtual HResult stop() = 0;
    virtual HResult getState(long timeoutMs, FilterState& state) = 0;

protected:
    ~MediaControl() = default;
};

class MediaEvent : public virtual GraphFace {
public:
    // S_OK with the code once the running graph completed (or aborted); E_ABORT when
    // the time-out passes first; VFW_E_WRONG_STATE while stopped or paused. A time-out
    // of 0 never waits.
    virtual HResult waitForCompletion(long timeoutMs, long& eventCode) = 0;
    // Takes the oldest pending event; E_ABORT when none comes within the time-out.
    virtual HResult getEvent(long& eventCode, std::intptr_t& param1, std::intptr_t& param2, long timeoutMs) = 0;
    virtual HResult freeEventParams(long eventCode, std::intptr_t param1, std::intptr_t param2) = 0;

protected:
    ~MediaEvent() = default;
};

class MediaSeeking : public virtual GraphFace {
public:
    // Either position may be null or carry Positioning::None to stay as it is.
    virtual HResult setPositions(ReferenceTime* current, Positioning currentFlags, ReferenceTime* stop,
                                 Positioning stopFlags) = 0;
    virtual HResult getPositions(ReferenceTime* current, ReferenceTime* stop) = 0;
    virtual HResult getCurrentPosition(ReferenceTime& current) = 0;
    virtual HResult getStopPosition(ReferenceTime& stop) = 0;
    virtual HResult getDuration(ReferenceTime& duration) = 0;

protected:
    ~MediaSeeking() = default;
};

class MediaPosition : public virtual GraphFace {
public:
    virtual HResult getDurationSeconds(double& seconds) = 0;
    virtual HResult putCurrentSeconds(double seconds) = 0;
    virtual HResult getCurrentSeconds(double& seconds) = 0;
    virtual HResult getStopSeconds(double& seconds) = 0;
    virtual HResult putStopSeconds(double seconds) = 0;

protected:
    ~MediaPosition() = default;
};

class BasicAudio : public virtual GraphFace {
public:
    // 0 full .. -10000 silent; E_INVALIDARG outside; E_NOTIMPL without a sound renderer.
    virtual HResult putVolume(long level) = 0;
    virtual HResult getVolume(long& level) = 0;
    // -10000 left .. 10000 right.
    virtual HResult putBalance(long level) = 0;
    virtual HResult getBalance(long& level) = 0;

protected:
    ~BasicAudio() = default;
};

} // namespace platform::media
