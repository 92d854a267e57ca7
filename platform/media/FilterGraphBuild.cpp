// Building a filter graph: adding filters and sources, connecting pins directly or
// through registered filters, and rendering pins and files.
#include "platform/files/Files.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/FilterRegistry.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace platform::media {

namespace {
// Deep enough for source, splitter, decoder, converter and renderer.
constexpr int MAX_CHAIN_DEPTH = 6;
} // namespace

// Finds a name no member has. A free name is used as it is; a taken "Tone" becomes "Tone 0001",
// then "Tone 0002". An empty request is always numbered, starting at "Filter 0001".
std::string FilterGraph::uniqueName(std::string_view wanted) const
{
    std::string base = wanted.empty() ? std::string("Filter") : std::string(wanted);
    auto taken = [this](const std::string& candidate) {
        return std::any_of(members.begin(), members.end(),
                           [&](const com::Ref<Filter>& f) { return f->name() == candidate; });
    };
    if (!wanted.empty() && !taken(base))
        return base;
    for (int number = 1;; ++number) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, " %04d", number);
        if (!taken(base + suffix))
            return base + suffix;
    }
}

HResult FilterGraph::addFilter(Filter* filter, std::string_view name)
{
    if (!filter)
        return E_POINTER;
    // A filter has room for one graph pointer, so one that already belongs to a graph, even this
    // one, is refused.
    if (filter->graph())
        return E_INVALIDARG;
    const std::string given = uniqueName(name);
    // An unnamed filter always gets a made-up name, so this is not reported as a duplicate.
    const bool renamed = !name.empty() && given != name;
    filter->joinGraph(this, given);
    members.emplace_back(filter);
    return renamed ? VFW_S_DUPLICATE_NAME : S_OK;
}

void FilterGraph::disconnectAll(Filter* filter)
{
    for (std::size_t i = 0; i < filter->pinCount(); ++i)
        disconnect(filter->pin(i));
}

HResult FilterGraph::removeFilter(Filter* filter)
{
    auto found = std::find_if(members.begin(), members.end(),
                              [&](const com::Ref<Filter>& f) { return f.get() == filter; });
    if (found == members.end())
        return VFW_E_NOT_FOUND;
    // Streaming ends before the pins are disconnected, so the filter is no longer delivering
    // through a connection being taken apart.
    filter->stop();
    disconnectAll(filter);
    filter->joinGraph(nullptr, {});
    // Erasing comes last because it may drop the final reference and destroy the filter.
    members.erase(found);
    return S_OK;
}

HResult FilterGraph::findFilterByName(std::string_view name, com::Ref<Filter>& out) const
{
    for (const auto& member : members) {
        if (member->name() == name) {
            out = member;
            return S_OK;
        }
    }
    out.reset();
    return VFW_E_NOT_FOUND;
}

// Returns a snapshot of plain pointers in joining order. They hold no references, so each is good
// only while something else keeps its filter alive.
std::vector<Filter*> FilterGraph::filters() const
{
    std::vector<Filter*> list;
    for (const auto& member : members)
        list.push_back(member.get());
    return list;
}

HResult FilterGraph::addSourceFilter(const std::u16string& path, std::string_view name, com::Ref<Filter>& out)
{
    out.reset();
    const std::string bytes = text::fromUtf16(path);
    files::InputFile probe;
    // Opening the file once here separates a missing file from one that no factory recognises.
    if (bytes.empty() || !probe.open(bytes))
        return VFW_E_NOT_FOUND;
    probe.close();
    for (const auto& factory : FilterRegistry::instance().sources()) {
        com::Ref<Filter> source;
        const HResult made = factory->createSource(bytes, source);
        // Only this result passes the file on to the next factory. Any other failure means the
        // factory knew the file but could not use it, and ends the search.
        if (made == VFW_E_UNKNOWN_FILE_TYPE)
            continue;
        if (failed(made) || !source)
            return failed(made) ? made : E_FAIL;
        // Without a name the source is called by its path. A renaming result counts as success, so
        // the caller gets S_OK.
        const HResult added = addFilter(source.get(), name.empty() ? std::string_view(bytes) : name);
        if (failed(added))
            return added;
        out = source;
        return S_OK;
    }
    return VFW_E_UNKNOWN_FILE_TYPE;
}

HResult FilterGraph::renderFile(const std::u16string& path)
{
    com::Ref<Filter> source;
    const HResult added = addSourceFilter(path, {}, source);
    if (failed(added))
        return added;
    int outputs = 0;
    int rendered = 0;
    for (std::size_t i = 0; i < source->pinCount(); ++i) {
        Pin* pin = source->pin(i);
        if (pin->direction() != PinDirection::Output || pin->isConnected())
            continue;
        ++outputs;
        if (succeeded(render(pin)))
            ++rendered;
    }
    // A source with no rendered output is taken out again, which also covers one with no free
    // output pins. With one of two outputs rendered the source stays and the result is
    // VFW_S_PARTIAL_RENDER.
    if (rendered == 0) {
        removeFilter(source.get());
        return VFW_E_CANNOT_RENDER;
    }
    return rendered == outputs ? S_OK : VFW_S_PARTIAL_RENDER;
}

// Tries one type on both pins and links them only when both have accepted it. On failure neither
// pin is linked, and the reason goes to lastFailure, which is left alone on success.
bool FilterGraph::tryMediaType(Pin* output, Pin* input, const MediaType& type, HResult& lastFailure)
{
    HResult result = input->checkMediaType(type);
    if (succeeded(result))
        result = output->checkMediaType(type);
    if (succeeded(result))
        result = output->setMediaType(type);
    if (succeeded(result)) {
        result = input->setMediaType(type);
        // The output has already taken the type at this point, so it must be told to let go when
        // the input refuses.
        if (failed(result))
            output->breakConnection();
    }
    if (failed(result)) {
        lastFailure = result;
        return false;
    }
    output->link(input, type);
    input->link(output, type);
    return true;
}

HResult FilterGraph::connectDirect(Pin* output, Pin* input, const MediaType* type)
{
    if (!output || !input)
        return E_POINTER;
    if (output->direction() != PinDirection::Output || input->direction() != PinDirection::Input)
        return VFW_E_INVALID_DIRECTION;
    if (output->isConnected() || input->isConnected())
        return VFW_E_ALREADY_CONNECTED;
    if (output->filter().graph() != this || input->filter().graph() != this)
        return E_INVALIDARG;
    // With a type given, only that one is tried and its own failure is returned. Otherwise the
    // output's types come first, in their order, then the input's, and failure always gives
    // VFW_E_NO_ACCEPTABLE_TYPES.
    HResult lastFailure = VFW_E_NO_ACCEPTABLE_TYPES;
    if (type)
        return tryMediaType(output, input, *type, lastFailure) ? S_OK : lastFailure;
    for (const MediaType& offered : output->mediaTypes())
        if (tryMediaType(output, input, offered, lastFailure))
            return S_OK;
    for (const MediaType& wished : input->mediaTypes())
        if (tryMediaType(output, input, wished, lastFailure))
            return S_OK;
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

HResult FilterGraph::disconnect(Pin* pin)
{
    if (!pin)
        return E_POINTER;
    // Either end may be passed in. The peer is fetched before anything is unlinked, since both
    // sides must be released.
    Pin* peer = pin->connectedTo();
    if (!peer)
        return S_FALSE;
    pin->unlink();
    peer->unlink();
    return S_OK;
}

// Undoes an attempt by removing members, newest first, until firstIndex of them are left.
void FilterGraph::removeFiltersFrom(std::size_t firstIndex)
{
    while (members.size() > firstIndex) {
        // This extra reference keeps the filter alive while removeFilter erases its entry from the
        // list.
        com::Ref<Filter> last = members.back();
        removeFilter(last.get());
    }
}

namespace {
Pin* firstFreePin(Filter& filter, PinDirection direction)
{
    for (std::size_t i = 0; i < filter.pinCount(); ++i) {
        Pin* pin = filter.pin(i);
        if (pin->direction() == direction && !pin->isConnected())
            return pin;
    }
    return nullptr;
}
} // namespace

bool FilterGraph::throughNewFilter(Pin* output, const std::function<bool(Filter&)>& onward)
{
    for (const MediaType& offered : output->mediaTypes()) {
        for (const auto& factory : FilterRegistry::instance().filters()) {
            com::Ref<Filter> next = factory->createFor(offered);
            if (!next)
                continue;
            // The mark records the member count before the attempt, so a failure also removes
            // whatever `onward` added. With 3 members at the start and 2 added on the way, the
            // list is cut back to 3.
            const std::size_t mark = members.size();
            addFilter(next.get(), {});
            Pin* input = firstFreePin(*next, PinDirection::Input);
            if (input && succeeded(connectDirect(output, input, nullptr)) && onward(*next))
                return true;
            // Removing the filter also disconnects its pins, which frees the output for the next
            // candidate.
            removeFiltersFrom(mark);
        }
    }
    return false;
}

HResult FilterGraph::connectThrough(Pin* output, Pin* input, int depth)
{
    // The direct connection is tried first at every depth, so a chain gets a new filter only where
    // the pins do not fit. With a limit of 6, at most six filters end up in between.
    if (succeeded(connectDirect(output, input, nullptr)))
        return S_OK;
    if (depth >= MAX_CHAIN_DEPTH)
        return VFW_E_CANNOT_CONNECT;
    const bool joined = throughNewFilter(output, [&](Filter& middle) {
        // The first free output that reaches the input is enough; the filter's other outputs stay
        // unconnected.
        for (std::size_t i = 0; i < middle.pinCount(); ++i) {
            Pin* next = middle.pin(i);
            if (next->direction() == PinDirection::Output && !next->isConnected() &&
                succeeded(connectThrough(next, input, depth + 1)))
                return true;
        }
        return false;
    });
    return joined ? S_OK : VFW_E_CANNOT_CONNECT;
}

HResult FilterGraph::connect(Pin* output, Pin* input)
{
    if (!output || !input)
        return E_POINTER;
    if (output->direction() != PinDirection::Output || input->direction() != PinDirection::Input)
        return VFW_E_INVALID_DIRECTION;
    if (output->isConnected() || input->isConnected())
        return VFW_E_ALREADY_CONNECTED;
    return connectThrough(output, input, 0);
}

bool FilterGraph::renderOutputsOf(Filter& filter, int depth)
{
    bool anyOutput = false;
    bool anyRendered = false;
    for (std::size_t i = 0; i < filter.pinCount(); ++i) {
        Pin* next = filter.pin(i);
        if (next->direction() != PinDirection::Output || next->isConnected())
            continue;
        anyOutput = true;
        // The call stands before the || so that every output is tried, even after one has
        // rendered.
        anyRendered = succeeded(renderPin(next, depth + 1)) || anyRendered;
    }
    // A renderer has no outputs and ends the chain.
    return !anyOutput || anyRendered;
}

bool FilterGraph::renderThroughExisting(Pin* output, int depth)
{
    // The loop runs over a copy of the list, because rendering further down can add and remove
    // members.
    for (Filter* candidate : filters()) {
        // Skipping the output's own filter keeps it from being connected to itself.
        if (candidate == &output->filter())
            continue;
        Pin* input = firstFreePin(*candidate, PinDirection::Input);
        if (!input || failed(connectDirect(output, input, nullptr)))
            continue;
        if (renderOutputsOf(*candidate, depth))
            return true;
        // The pins fit but nothing behind the candidate rendered, so the output is freed for the
        // next one.
        disconnect(output);
    }
    return false;
}

bool FilterGraph::renderThroughNew(Pin* output, int depth)
{
    return throughNewFilter(output, [&](Filter& next) { return renderOutputsOf(next, depth); });
}

HResult FilterGraph::renderPin(Pin* output, int depth)
{
    // Depth counts the filters already placed behind the starting pin. At 6 the search gives up,
    // which also stops filters that keep accepting each other's output from chaining forever.
    if (depth >= MAX_CHAIN_DEPTH)
        return VFW_E_CANNOT_RENDER;
    // Filters already in the graph are preferred, so a renderer the caller added is used before a
    // new one is created.
    if (renderThroughExisting(output, depth) || renderThroughNew(output, depth))
        return S_OK;
    return VFW_E_CANNOT_RENDER;
}

HResult FilterGraph::render(Pin* output)
{
    if (!output)
        return E_POINTER;
    if (output->direction() != PinDirection::Output)
        return VFW_E_INVALID_DIRECTION;
    if (output->isConnected())
        return VFW_E_ALREADY_CONNECTED;
    if (output->filter().graph() != this)
        return E_INVALIDARG;
    return renderPin(output, 0);
}

} // namespace platform::media
