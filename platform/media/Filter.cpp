// State bookkeeping and the pin list of a filter.
#include "platform/media/Filter.h"

namespace platform::media {

HResult Filter::findPin(std::string_view pinName, Pin*& out) const
{
    // Clearing the result first means a miss never leaves an old pointer behind. The pin found
    // still belongs to the filter.
    out = nullptr;
    for (const auto& candidate : pins) {
        if (candidate->name() == pinName) {
            out = candidate.get();
            return S_OK;
        }
    }
    return VFW_E_NOT_FOUND;
}

HResult Filter::stop()
{
    currentState.store(FilterState::Stopped, std::memory_order_release);
    return S_OK;
}

HResult Filter::pause()
{
    currentState.store(FilterState::Paused, std::memory_order_release);
    return S_OK;
}

HResult Filter::run(ReferenceTime streamStart)
{
    // The start time is stored before the state, so a thread that sees Running also sees the start
    // time that goes with it.
    startTime.store(streamStart, std::memory_order_release);
    currentState.store(FilterState::Running, std::memory_order_release);
    return S_OK;
}

Pin& Filter::addPin(std::unique_ptr<Pin> newPin)
{
    pins.push_back(std::move(newPin));
    // The reference stays valid when the list grows, because each pin is its own heap object.
    return *pins.back();
}

void Filter::joinGraph(FilterGraph* graphJoined, std::string nameGiven)
{
    owningGraph = graphJoined;
    filterName = std::move(nameGiven);
}

} // namespace platform::media
