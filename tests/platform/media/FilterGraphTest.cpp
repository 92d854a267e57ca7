// The filter graph with small scripted filters: connecting, rendering, states,
// positions, completion and the sound levels.
#include "platform/files/Files.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/FilterRegistry.h"
#include "platform/text/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace platform::media;
using platform::com::Ref;

// Drives a FilterGraph built from scripted filters. One filter class plays source, converter and
// renderer alike: the type lists of its pins decide what connects, and its public fields set or
// record the rest. Factories put into FilterRegistry supply the filters a test does not add
// itself; the registry is shared, so the fixture clears it after each test. Time comes from a
// manual clock that tests advance by hand, which keeps positions exact. Event logs and sound
// recorders are borrowed by raw pointer, so they must outlive the filters that use them.
MediaType typeOf(MajorType major, SubType sub)
{
    MediaType type;
    type.major = major;
    type.sub = sub;
    type.formatType = major == MajorType::Video ? FormatType::VideoInfo : FormatType::WaveFormat;
    return type;
}

// A pin that offers some types and takes others.
class ScriptedPin final : public Pin {
public:
    ScriptedPin(Filter& owner, std::string name, PinDirection direction, std::vector<MediaType> offered,
                std::vector<SubType> taken)
        : Pin(owner, std::move(name), direction), offers(std::move(offered)), accepts(std::move(taken))
    {
    }
    std::vector<MediaType> mediaTypes() const override { return offers; }
    HResult checkMediaType(const MediaType& type) override
    {
        // Only the sub type is compared; the major type and the format play no part in the answer.
        return std::find(accepts.begin(), accepts.end(), type.sub) != accepts.end() ? S_OK : E_FAIL;
    }
    HResult setMediaType(const MediaType& type) override
    {
        settled = type.sub;
        return S_OK;
    }

    // The sub type last handed to setMediaType(), or Unknown if there has been none.
    SubType settled = SubType::Unknown;

private:
    std::vector<MediaType> offers;
    std::vector<SubType> accepts;
};

// A filter that logs its state changes and may be a source that seeks or a renderer.
class ScriptedFilter final : public Filter, public SourceSeeking {
public:
    // The log is optional and not owned. It has to live as long as the filter can still change
    // state, including when the graph is torn down.
    explicit ScriptedFilter(std::string label, std::vector<std::string>* eventLog = nullptr)
        : tag(std::move(label)), log(eventLog)
    {
    }
    // The second list holds types the input itself proposes; left empty, the pin can just answer
    // to what the other side offers. The pin is handed to the filter, so the returned reference is
    // good for as long as the filter lives.
    ScriptedPin& input(std::vector<SubType> taken, std::vector<MediaType> wished = {})
    {
        return static_cast<ScriptedPin&>(addPin(std::make_unique<ScriptedPin>(
            *this, "In", PinDirection::Input, std::move(wished), std::move(taken))));
    }
    ScriptedPin& output(std::string name, std::vector<MediaType> offered, std::vector<SubType> taken = {})
    {
        // Without a list of its own the pin takes exactly the sub types it offers. This has to
        // come before the offered types are moved away below.
        if (taken.empty())
            for (const MediaType& type : offered)
                taken.push_back(type.sub);
        return static_cast<ScriptedPin&>(addPin(std::make_unique<ScriptedPin>(
            *this, std::move(name), PinDirection::Output, std::move(offered), std::move(taken))));
    }

    HResult stop() override { return note("stop", Filter::stop()); }
    HResult pause() override { return note("pause", Filter::pause()); }
    HResult run(ReferenceTime start) override { return note("run", Filter::run(start)); }

    bool isRenderer() const override { return renderer; }
    bool endOfStreamReached() const override { return ended.load(); }
    void clearEndOfStream() override { ended = false; }
    // A length above zero is what makes the filter a seekable source; at the default of 0 the
    // graph gets null here.
    SourceSeeking* seeking() override { return length > 0 ? this : nullptr; }
    AudioOutput* audioOutput() override { return sound; }

    ReferenceTime duration() const override { return length; }
    HResult setPosition(ReferenceTime position) override
    {
        // Just remembers the request, so that a test can see which position reached the source.
        seekedTo = position;
        return S_OK;
    }

    bool renderer = false;
    // Atomic, so one thread may set the flag while another reads it.
    std::atomic<bool> ended{false};
    ReferenceTime length = 0;
    // Stays at -1 until the first seek, which tells no seek apart from a seek to 0.
    ReferenceTime seekedTo = -1;
    // Borrowed, and null for a filter without sound.
    AudioOutput* sound = nullptr;

private:
    // The base class call is an argument, so it has already run when the line is logged. The line
    // is written even if that call failed, and its result is passed on unchanged.
    HResult note(const char* what, HResult result)
    {
        if (log)
            log->push_back(std::string(what) + " " + tag);
        return result;
    }
    std::string tag;
    std::vector<std::string>* log;
};

// The caller holds a reference of its own, beside the one the graph takes when the filter is
// added, so a test can go on inspecting the filter.
Ref<ScriptedFilter> makeFilter(std::string label, std::vector<std::string>* log = nullptr)
{
    return com::makeRef<ScriptedFilter>(std::move(label), log);
}

// Makes a converter from one sub type to another when asked for the first.
class ConverterFactory final : public FilterFactory {
public:
    ConverterFactory(SubType fromType, SubType toType) : from(fromType), to(toType) {}
    Ref<Filter> createFor(const MediaType& type) override
    {
        // Null means that this factory has nothing for the type.
        if (type.sub != from)
            return nullptr;
        auto converter = makeFilter("converter");
        converter->input({from});
        // The output keeps the major type it was asked about and changes just the sub type.
        converter->output("Out", {typeOf(type.major, to)});
        ++made;
        return converter;
    }
    int made = 0;

private:
    SubType from;
    SubType to;
};

// Makes a renderer for audio types.
class AudioRendererFactory final : public FilterFactory {
public:
    Ref<Filter> createFor(const MediaType& type) override
    {
        // Asks about the major type alone, though the pin made below accepts PcmFloat and nothing
        // else.
        if (type.major != MajorType::Audio)
            return nullptr;
        auto renderer = makeFilter("speaker");
        renderer->input({SubType::PcmFloat});
        renderer->renderer = true;
        return renderer;
    }
};

// Knows files that start with "TEST": a source with a video and an audio pin.
class TestFileSourceFactory final : public SourceFactory {
public:
    HResult createSource(const std::string& path, Ref<Filter>& out) override
    {
        auto bytes = files::readWholeFile(path);
        // The size is tested before the first four bytes are read, so a shorter file is not read
        // past its end. A file that cannot be read gets the same answer as one with other content.
        if (!bytes || bytes->size() < 4 || std::string(bytes->begin(), bytes->begin() + 4) != "TEST")
            return VFW_E_UNKNOWN_FILE_TYPE;
        auto source = makeFilter("file");
        source->output("Video", {typeOf(MajorType::Video, SubType::YV12)});
        source->output("Audio", {typeOf(MajorType::Audio, SubType::PcmFloat)});
        // Five seconds; a length above 0 also makes the source seekable.
        source->length = 5 * UNITS_PER_SECOND;
        out = source;
        return S_OK;
    }
};

class FilterGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        createFilterGraph(graph);
        graph->setClock(clock);
    }
    void TearDown() override { FilterRegistry::instance().clear(); }

    // Puts the file into the build directory and returns its path in UTF-16, the form the graph's
    // file calls take. Tests that use the same name share the file.
    std::u16string writeFile(const std::string& name, const std::string& contents)
    {
        const std::string path = std::string(VALMORET_BINARY_DIR) + "/graph_" + name;
        files::writeWholeFile(path, contents);
        return *text::toUtf16(path);
    }

    Ref<FilterGraph> graph;
    std::shared_ptr<ManualGraphClock> clock = std::make_shared<ManualGraphClock>();
};

TEST_F(FilterGraphTest, ConnectDirectAgreesOnTheFirstTypeBothTake)
{
    auto source = makeFilter("source");
    ScriptedPin& out = source->output(
        "Output", {typeOf(MajorType::Video, SubType::YV12), typeOf(MajorType::Video, SubType::RGB24)});
    auto sink = makeFilter("sink");
    // The input lists RGB24 first, yet YV12 is agreed on below: the order of the output's offers
    // decides, not that of the input.
    ScriptedPin& in = sink->input({SubType::RGB24, SubType::YV12});
    ASSERT_EQ(graph->addFilter(source.get(), "SOURCE"), S_OK);
    ASSERT_EQ(graph->addFilter(sink.get(), "SINK"), S_OK);

    EXPECT_EQ(graph->connectDirect(&out, &in, nullptr), S_OK);
    EXPECT_EQ(out.connectedTo(), &in);
    EXPECT_EQ(in.connectedTo(), &out);
    EXPECT_EQ(in.connectionMediaType().sub, SubType::YV12);
    EXPECT_EQ(in.settled, SubType::YV12);
    // Pins already joined are refused, not joined anew.
    EXPECT_EQ(graph->connectDirect(&out, &in, nullptr), VFW_E_ALREADY_CONNECTED);
    // Disconnecting one end frees the other as well.
    EXPECT_EQ(graph->disconnect(&out), S_OK);
    EXPECT_FALSE(in.isConnected());
}

TEST_F(FilterGraphTest, ConnectDirectTriesTheInputsWishesAfterTheOutputsOffers)
{
    auto source = makeFilter("source");
    // The output offers YV12 but would also take RGB32. The input refuses the offer, so its own
    // wish for RGB32 is tried against the output and both agree.
    ScriptedPin& out = source->output("Output", {typeOf(MajorType::Video, SubType::YV12)},
                                      {SubType::YV12, SubType::RGB32});
    auto sink = makeFilter("sink");
    ScriptedPin& in = sink->input({SubType::RGB32}, {typeOf(MajorType::Video, SubType::RGB32)});
    graph->addFilter(source.get(), "a");
    graph->addFilter(sink.get(), "b");
    EXPECT_EQ(graph->connectDirect(&out, &in, nullptr), S_OK);
    EXPECT_EQ(out.connectionMediaType().sub, SubType::RGB32);
}

TEST_F(FilterGraphTest, ConnectionsThatCannotBeMade)
{
    auto source = makeFilter("source");
    ScriptedPin& out = source->output("Output", {typeOf(MajorType::Video, SubType::YV12)});
    auto sink = makeFilter("sink");
    ScriptedPin& in = sink->input({SubType::RGB24});
    auto stray = makeFilter("stray");
    ScriptedPin& strayIn = stray->input({SubType::YV12});
    graph->addFilter(source.get(), "a");
    graph->addFilter(sink.get(), "b");

    // The direct attempt reports the types as the cause. connect() may also look for a converter,
    // but none is registered, so it answers with the more general code.
    EXPECT_EQ(graph->connectDirect(&out, &in, nullptr), VFW_E_NO_ACCEPTABLE_TYPES);
    EXPECT_EQ(graph->connect(&out, &in), VFW_E_CANNOT_CONNECT);
    // The pins are given the wrong way round: the output has to come first.
    EXPECT_EQ(graph->connectDirect(&in, &out, nullptr), VFW_E_INVALID_DIRECTION);
    // The types would match here; the pin is refused because its filter was not added to the
    // graph.
    EXPECT_EQ(graph->connectDirect(&out, &strayIn, nullptr), E_INVALIDARG);
    EXPECT_EQ(graph->connect(nullptr, &in), E_POINTER);
    EXPECT_FALSE(out.isConnected());
}

TEST_F(FilterGraphTest, ConnectPutsARegisteredConverterBetween)
{
    auto converters = std::make_shared<ConverterFactory>(SubType::YV12, SubType::RGB24);
    FilterRegistry::instance().addFilter(converters);
    auto source = makeFilter("source");
    ScriptedPin& out = source->output("Output", {typeOf(MajorType::Video, SubType::YV12)});
    auto sink = makeFilter("sink");
    ScriptedPin& in = sink->input({SubType::RGB24});
    graph->addFilter(source.get(), "SOURCE");
    graph->addFilter(sink.get(), "SINK");

    EXPECT_EQ(graph->connect(&out, &in), S_OK);
    // The source, the sink and the converter the graph added by itself.
    ASSERT_EQ(graph->filters().size(), 3u);
    ASSERT_TRUE(out.isConnected());
    Filter& middle = out.connectedTo()->filter();
    // Both ends lead to the same filter, so the chain is source, one converter, sink.
    EXPECT_EQ(in.connectedTo()->filter().name(), middle.name());
    // The converter turned YV12 into the one sub type the sink takes.
    EXPECT_EQ(in.connectionMediaType().sub, SubType::RGB24);
}

TEST_F(FilterGraphTest, RenderUsesAFilterAlreadyInTheGraphBeforeNewOnes)
{
    FilterRegistry::instance().addFilter(std::make_shared<ConverterFactory>(SubType::YV12, SubType::RGB24));
    auto renderer = makeFilter("renderer");
    ScriptedPin& in = renderer->input({SubType::RGB24});
    renderer->renderer = true;
    // Added before rendering starts, so the graph can find it as the end of the chain.
    graph->addFilter(renderer.get(), "TextureRenderer");
    auto source = makeFilter("source");
    ScriptedPin& out = source->output("Output", {typeOf(MajorType::Video, SubType::YV12)});
    graph->addFilter(source.get(), "SOURCE");

    EXPECT_EQ(graph->render(&out), S_OK);
    EXPECT_TRUE(in.isConnected());
    // Just the converter is new; the renderer already present took its output, so no second one
    // was needed.
    EXPECT_EQ(graph->filters().size(), 3u);
}

TEST_F(FilterGraphTest, RenderWithNothingToTakeTheStreamFailsAndLeavesNoFilterBehind)
{
    FilterRegistry::instance().addFilter(std::make_shared<ConverterFactory>(SubType::YV12, SubType::RGB24));
    auto source = makeFilter("source");
    ScriptedPin& out = source->output("Output", {typeOf(MajorType::Video, SubType::YV12)});
    graph->addFilter(source.get(), "SOURCE");
    // The converter can be made, but nothing takes its RGB24 output. The graph has to undo that
    // step: the converter is gone again and the source pin is free.
    EXPECT_EQ(graph->render(&out), VFW_E_CANNOT_RENDER);
    EXPECT_EQ(graph->filters().size(), 1u);
    EXPECT_FALSE(out.isConnected());
}

TEST_F(FilterGraphTest, AddSourceFilterResults)
{
    FilterRegistry::instance().addSource(std::make_shared<TestFileSourceFactory>());
    Ref<Filter> source;
    struct Case {
        std::u16string path;
        HResult expected;
    };
    // A path that leads to no file, the empty one included, is reported differently from a file
    // that exists but that no source factory knows.
    const Case cases[] = {
        {writeFile("known.bin", "TEST data"), S_OK},
        {writeFile("unknown.bin", "what is this"), VFW_E_UNKNOWN_FILE_TYPE},
        {*text::toUtf16(std::string(VALMORET_BINARY_DIR) + "/graph_missing.bin"), VFW_E_NOT_FOUND},
        {u"", VFW_E_NOT_FOUND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(graph->addSourceFilter(c.path, "SOURCE", source), c.expected);
        // The same reference is used for all cases, and the first one fills it. A failing call
        // therefore has to empty it, or the second case would still see the old source.
        EXPECT_EQ(static_cast<bool>(source), c.expected == S_OK);
    }
    Pin* pin = nullptr;
    ASSERT_EQ(graph->addSourceFilter(cases[0].path, "SOURCE", source), S_OK);
    // The loop already left a filter called SOURCE in the graph, so the second one gets a number
    // to keep the names apart.
    EXPECT_EQ(source->name(), "SOURCE 0001");
    EXPECT_EQ(source->findPin("Video", pin), S_OK);
    EXPECT_EQ(pin->name(), "Video");
    EXPECT_EQ(source->findPin("Output", pin), VFW_E_NOT_FOUND);
    // The failed search also clears the pin, which still pointed at Video from the search before.
    EXPECT_EQ(pin, nullptr);
}

TEST_F(FilterGraphTest, RenderFileRendersWhatItCan)
{
    FilterRegistry::instance().addSource(std::make_shared<TestFileSourceFactory>());
    const std::u16string path = writeFile("render.bin", "TEST");
    // Neither pin finds a renderer, so the source added for the file is taken out again and the
    // graph ends up empty.
    EXPECT_EQ(graph->renderFile(path), VFW_E_CANNOT_RENDER);
    EXPECT_TRUE(graph->filters().empty());

    FilterRegistry::instance().addFilter(std::make_shared<AudioRendererFactory>());
    // Now the audio pin can be rendered while the video pin still cannot. That counts as a partial
    // success, and the graph keeps the source and the speaker.
    EXPECT_EQ(graph->renderFile(path), VFW_S_PARTIAL_RENDER);
    EXPECT_EQ(graph->filters().size(), 2u);
}

TEST_F(FilterGraphTest, StatesReachRenderersBeforeSources)
{
    std::vector<std::string> log;
    auto source = makeFilter("source", &log);
    ScriptedPin& out = source->output("Output", {typeOf(MajorType::Audio, SubType::PcmFloat)});
    auto renderer = makeFilter("renderer", &log);
    ScriptedPin& in = renderer->input({SubType::PcmFloat});
    graph->addFilter(source.get(), "source");
    graph->addFilter(renderer.get(), "renderer");
    ASSERT_EQ(graph->connectDirect(&out, &in, nullptr), S_OK);

    EXPECT_EQ(graph->run(), S_OK);
    // Running from the stopped state passes through pause first. In each step the receiving filter
    // goes before the one that feeds it, though the source was the first to be added.
    EXPECT_EQ(log, (std::vector<std::string>{"pause renderer", "pause source", "run renderer", "run source"}));
    FilterState state = FilterState::Stopped;
    graph->getState(0, state);
    EXPECT_EQ(state, FilterState::Running);
    EXPECT_EQ(source->state(), FilterState::Running);
    log.clear();
    graph->pause();
    graph->stop();
    EXPECT_EQ(log, (std::vector<std::string>{"pause renderer", "pause source", "stop renderer", "stop source"}));
    EXPECT_EQ(renderer->state(), FilterState::Stopped);
    // The log goes before the fixture's graph would stop the filters again.
    source.reset();
    renderer.reset();
    graph.reset();
}

// A graph with a five-second source whose position the clock gives.
class PositionTest : public FilterGraphTest {
protected:
    void SetUp() override
    {
        FilterGraphTest::SetUp();
        source = makeFilter("source");
        source->length = 5 * UNITS_PER_SECOND;
        ScriptedPin& out = source->output("Output", {typeOf(MajorType::Audio, SubType::PcmFloat)});
        renderer = makeFilter("renderer");
        // Marks this as the filter whose end of stream the completion tests wait for.
        renderer->renderer = true;
        ScriptedPin& in = renderer->input({SubType::PcmFloat});
        graph->addFilter(source.get(), "source");
        graph->addFilter(renderer.get(), "renderer");
        graph->connectDirect(&out, &in, nullptr);
    }
    ReferenceTime position()
    {
        // None of the checks expects -1, so a call that leaves the value untouched is noticed.
        ReferenceTime current = -1;
        graph->getCurrentPosition(current);
        return current;
    }
    Ref<ScriptedFilter> source;
    Ref<ScriptedFilter> renderer;
};

TEST_F(PositionTest, PositionFollowsTheClockWhileRunningOnly)
{
    EXPECT_EQ(position(), 0);
    graph->run();
    clock->advance(UNITS_PER_SECOND);
    EXPECT_EQ(position(), UNITS_PER_SECOND);
    graph->pause();
    // Time that passes while paused is not counted; the next run carries on from one second.
    clock->advance(UNITS_PER_SECOND);
    EXPECT_EQ(position(), UNITS_PER_SECOND);
    graph->run();
    clock->advance(UNITS_PER_SECOND / 2);
    // One second from the first run and half a second from the next, in units of which 10,000,000
    // make a second.
    EXPECT_EQ(position(), 15'000'000);
    graph->stop();
    clock->advance(UNITS_PER_SECOND);
    // Stopping keeps the position and does not rewind it to 0.
    EXPECT_EQ(position(), 15'000'000);
    graph->run();
    clock->advance(10 * UNITS_PER_SECOND);
    // 1.5 + 10 seconds would be 11.5; the position is held at the end of the five-second source.
    EXPECT_EQ(position(), 5 * UNITS_PER_SECOND);
}

TEST_F(PositionTest, SeekingMovesTheSourceAndKeepsTheStop)
{
    ReferenceTime target = 15'000'000;
    // The stop position is left alone: it is passed as null with None.
    EXPECT_EQ(graph->setPositions(&target, Positioning::Absolute, nullptr, Positioning::None), S_OK);
    EXPECT_EQ(source->seekedTo, 15'000'000);
    EXPECT_EQ(position(), 15'000'000);
    ReferenceTime current = 0;
    ReferenceTime stop = 0;
    graph->getPositions(&current, &stop);
    // Until it is set, the stop position equals the duration.
    EXPECT_EQ(stop, 5 * UNITS_PER_SECOND);

    double seconds = 0;
    graph->putStopSeconds(4.0);
    graph->getStopSeconds(seconds);
    EXPECT_DOUBLE_EQ(seconds, 4.0);
    graph->putCurrentSeconds(0.25);
    graph->getCurrentSeconds(seconds);
    EXPECT_DOUBLE_EQ(seconds, 0.25);
    graph->getStopSeconds(seconds);
    // The stop set above survives a change of the current position.
    EXPECT_DOUBLE_EQ(seconds, 4.0);
    graph->getDurationSeconds(seconds);
    EXPECT_DOUBLE_EQ(seconds, 5.0);

    ReferenceTime back = -UNITS_PER_SECOND;
    graph->setPositions(&back, Positioning::Relative, nullptr, Positioning::None);
    // One second back from 0.25 would be negative, so the position is held at 0.
    EXPECT_EQ(position(), 0);
}

TEST_F(PositionTest, SeekWhileRunningRestartsTheStreamFromThere)
{
    graph->run();
    clock->advance(3 * UNITS_PER_SECOND);
    graph->putCurrentSeconds(1.0);
    // The seek takes effect at once and replaces the three seconds already played.
    EXPECT_EQ(position(), UNITS_PER_SECOND);
    clock->advance(UNITS_PER_SECOND);
    EXPECT_EQ(position(), 2 * UNITS_PER_SECOND);
    // Stream time starts again at the seek, so it shows the one second since then, while the
    // position is that second plus the 1.0 sought.
    EXPECT_EQ(graph->streamTime(), UNITS_PER_SECOND);
}

TEST_F(PositionTest, CompletionIsReportedWithoutWaiting)
{
    long code = -1;
    // Waiting makes sense only while the graph runs. It is refused when stopped and, at the end of
    // this test, when paused.
    EXPECT_EQ(graph->waitForCompletion(0, code), VFW_E_WRONG_STATE);
    graph->run();
    // With a timeout of 0 the call does not block; E_ABORT says that the end has not come yet.
    EXPECT_EQ(graph->waitForCompletion(0, code), E_ABORT);
    renderer->ended = true;
    EXPECT_EQ(graph->waitForCompletion(0, code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    // Asking again gives the same answer: waiting does not use up the completion.
    EXPECT_EQ(graph->waitForCompletion(0, code), S_OK);

    std::intptr_t p1 = -1;
    std::intptr_t p2 = -1;
    // The completion is also queued as one event. Taking it empties the queue, so the next call
    // finds nothing.
    EXPECT_EQ(graph->getEvent(code, p1, p2, 0), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    EXPECT_EQ(graph->getEvent(code, p1, p2, 0), E_ABORT);

    graph->putCurrentSeconds(0.0);
    // The seek clears the renderer's end of stream. If it did not, the wait below would report
    // completion straight after going back to the start.
    EXPECT_FALSE(renderer->ended.load());
    EXPECT_EQ(graph->waitForCompletion(0, code), E_ABORT);
    graph->pause();
    EXPECT_EQ(graph->waitForCompletion(0, code), VFW_E_WRONG_STATE);
}

TEST_F(PositionTest, AnAbortEventEndsTheWait)
{
    graph->run();
    // The renderer has not reached its end, so it is this event that ends the wait, and the code
    // tells an abort from a normal completion.
    graph->notifyEvent(EC_ERRORABORT, E_FAIL, 0);
    long code = 0;
    EXPECT_EQ(graph->waitForCompletion(0, code), S_OK);
    EXPECT_EQ(code, EC_ERRORABORT);
    graph->stop();
    graph->run();
    // Stopping and running again forgets the earlier abort, and the wait times out as in any
    // unfinished run.
    EXPECT_EQ(graph->waitForCompletion(0, code), E_ABORT);
}

TEST_F(FilterGraphTest, AnEmptyGraphHasNoPositionAndCompletesAtOnce)
{
    // A value other than 0, to show that the failing call still sets its output.
    ReferenceTime position = 7;
    EXPECT_EQ(graph->getCurrentPosition(position), E_NOTIMPL);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(graph->putCurrentSeconds(1.0), E_NOTIMPL);
    EXPECT_EQ(graph->putVolume(0), E_NOTIMPL);
    graph->run();
    long code = 0;
    // Without a renderer there is no end of stream to wait for.
    EXPECT_EQ(graph->waitForCompletion(0, code), S_OK);
}

// Records the levels a renderer was given.
struct RecordingOutput final : AudioOutput {
    void setVolume(long level) override { volume = level; }
    void setBalance(long level) override { balance = level; }
    // The 1 stands for not set. It cannot be mistaken for an accepted volume, since volumes above
    // 0 are refused.
    long volume = 1;
    long balance = 1;
};

TEST_F(FilterGraphTest, VolumeAndBalanceGoToEverySoundRenderer)
{
    RecordingOutput first;
    RecordingOutput second;
    auto a = makeFilter("a");
    a->sound = &first;
    auto b = makeFilter("b");
    b->sound = &second;
    graph->addFilter(a.get(), "a");
    graph->addFilter(b.get(), "b");

    struct Case {
        long level;
        HResult volumeResult;
        HResult balanceResult;
    };
    // Volume runs from -10000 to 0 and balance from -10000 to 10000. That is why 1 and 10000 are
    // good for balance alone, and -10001 is good for neither.
    const Case cases[] = {
        {0, S_OK, S_OK},           {-10000, S_OK, S_OK},         {10000, E_INVALIDARG, S_OK},
        {-301, S_OK, S_OK},        {-10001, E_INVALIDARG, E_INVALIDARG}, {1, E_INVALIDARG, S_OK},
    };
    for (const Case& c : cases) {
        // Put back before each case, so a refused volume shows by leaving both recorders at 1.
        first.volume = second.volume = 1;
        EXPECT_EQ(graph->putVolume(c.level), c.volumeResult) << c.level;
        EXPECT_EQ(graph->putBalance(c.level), c.balanceResult) << c.level;
        long expectedVolume = c.volumeResult == S_OK ? c.level : 1;
        EXPECT_EQ(first.volume, expectedVolume);
        EXPECT_EQ(second.volume, expectedVolume);
        if (c.balanceResult == S_OK) {
            EXPECT_EQ(second.balance, c.level);
            long balance = 0;
            graph->getBalance(balance);
            EXPECT_EQ(balance, c.level);
        }
    }
    // The graph drops its filters before the recorders go.
    graph.reset();
}

TEST(FilterGraphFaces, EachFaceHoldsTheGraph)
{
    Ref<FilterGraph> graph;
    ASSERT_EQ(createFilterGraph(graph), S_OK);
    auto source = com::makeRef<ScriptedFilter>("kept");
    graph->addFilter(source.get(), "kept");
    // One reference is held by the test and one by the graph.
    EXPECT_EQ(source->refCount(), 2u);

    Ref<MediaControl> control;
    Ref<MediaEvent> events;
    Ref<MediaSeeking> seeking;
    Ref<MediaPosition> position;
    Ref<BasicAudio> audio;
    graph->queryInterface(control);
    graph->queryInterface(events);
    graph->queryInterface(seeking);
    graph->queryInterface(position);
    graph->queryInterface(audio);
    // The reference from creation and one for each of the five interfaces: they share one count.
    EXPECT_EQ(graph->refCount(), 6u);
    graph.reset();
    control.reset();
    events.reset();
    seeking.reset();
    position.reset();
    // The audio interface is the last one left and still keeps the whole graph alive, filters
    // included.
    EXPECT_EQ(source->refCount(), 2u);
    EXPECT_NE(source->graph(), nullptr);
    audio.reset();
    EXPECT_EQ(source->refCount(), 1u);
    // With the last interface gone the graph is destroyed. It gives up its reference to the filter
    // and clears the filter's pointer back to it, which would otherwise dangle.
    EXPECT_EQ(source->graph(), nullptr);
}

} // namespace
