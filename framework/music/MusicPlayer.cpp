// The music graph's life and the level arithmetic of volume and balance.
#include "framework/music/MusicPlayer.h"

#include "platform/com/Com.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace platform;
using namespace platform::media;

// Plays a tune through a filter graph whose control, event, seeking and audio interfaces are
// fetched in open and dropped together in releaseGraph. Each playback call tests the interface it
// needs, so before the first open it does nothing or returns a neutral value. Times are seconds
// for the caller and 100 ns units for the graph. COM is initialised here and uninitialised in the
// destructor, so a player must be created and destroyed on the same thread.
MusicPlayer::MusicPlayer()
{
    com::initialize();
}

MusicPlayer::~MusicPlayer()
{
    // The interfaces must go while COM is still initialised; the members' own destructors would
    // run after uninitialize.
    releaseGraph();
    com::uninitialize();
}

void MusicPlayer::releaseGraph()
{
    mediaSeeking.reset();
    mediaEvent.reset();
    mediaControl.reset();
    graph.reset();
    basicAudio.reset();
}

bool MusicPlayer::open(const std::string& path)
{
    // The previous tune ends even if the new one then fails to open.
    releaseGraph();
    if (failed(createFilterGraph(graph)) || !graph)
        return false;
    if (failed(graph->queryInterface(mediaControl)) || failed(graph->queryInterface(mediaEvent)) ||
        failed(graph->queryInterface(mediaSeeking)) || failed(graph->queryInterface(basicAudio)))
        return false;
    const auto widePath = text::toUtf16(path, text::PATH_UNITS);
    if (!widePath)
        return false;
    if (failed(graph->renderFile(*widePath)))
        return false;
    // Needs the audio interface fetched above. A volume or balance set for an earlier tune is not
    // carried over.
    setVolume(1.0f);
    setBalance(0.0f);
    return true;
}

void MusicPlayer::run()
{
    if (mediaControl)
        mediaControl->run();
}

void MusicPlayer::pause()
{
    if (mediaControl)
        mediaControl->pause();
}

void MusicPlayer::stop()
{
    if (mediaControl) {
        mediaControl->stop();
        // Stopping a graph does not rewind it, so the position is set explicitly.
        seek(0.0f);
    }
}

bool MusicPlayer::isComplete()
{
    if (!mediaEvent)
        return true;
    long code = 0;
    // A timeout of 0 returns at once; while the tune still runs the call reports failure, so
    // success alone means the end.
    return succeeded(mediaEvent->waitForCompletion(0, code));
}

namespace {
// Seconds as 100 ns units, truncated toward zero; an undefined time is 0 and a time
// beyond the 64-bit range stops at its end.
ReferenceTime toReferenceTime(double seconds)
{
    const double units = seconds * static_cast<double>(UNITS_PER_SECOND);
    if (std::isnan(units))
        return 0;
    constexpr double LIMIT = 9.2e18;
    // 2.5 seconds become 25,000,000 units. The limit lies just below 2^63, about 9.223e18, because
    // converting a larger double would be undefined.
    return static_cast<ReferenceTime>(std::clamp(units, -LIMIT, LIMIT));
}
} // namespace

void MusicPlayer::seek(float seconds)
{
    if (!mediaSeeking)
        return;
    ReferenceTime position = toReferenceTime(static_cast<double>(seconds));
    // The stop position is left as it is, hence the null pointer.
    mediaSeeking->setPositions(&position, Positioning::Absolute, nullptr, Positioning::None);
}

long MusicPlayer::volumeLevel(float volume)
{
    // Written as a negation so that NaN also lands here; the logarithm of 0 would be minus
    // infinity.
    if (!(volume > 0.0f))
        return -10000;
    // 0.5 gives 1000 x -0.30103, cut to -301, or -3.01 dB; 1e-12 would give about -12000 and is
    // held at -10000.
    const double level = 1000.0 * std::log10(static_cast<double>(std::min(volume, 1.0f)));
    return std::clamp(static_cast<long>(level), -10000L, 0L);
}

long MusicPlayer::balanceLevel(float balance)
{
    // NaN would pass through the clamp, and its conversion to long is undefined.
    if (std::isnan(balance))
        return 0;
    const double level = std::clamp(static_cast<double>(balance) * 10000.0, -10000.0, 10000.0);
    return static_cast<long>(level);
}

void MusicPlayer::setVolume(float newVolume)
{
    if (!basicAudio)
        return;
    // An undefined volume counts as silence, like one below 0.
    volume = std::isnan(newVolume) ? 0.0f : std::clamp(newVolume, 0.0f, 1.0f);
    basicAudio->putVolume(volumeLevel(volume));
}

void MusicPlayer::setBalance(float newBalance)
{
    if (basicAudio)
        basicAudio->putBalance(balanceLevel(newBalance));
}

namespace {
struct Positions {
    float current = 0.0f;
    float stop = 0.0f;
};

// Both positions in seconds from one query; 0 without seeking.
Positions positionsOf(MediaSeeking* seeking)
{
    if (!seeking)
        return {};
    ReferenceTime current = 0;
    ReferenceTime stopAt = 0;
    seeking->getPositions(&current, &stopAt);
    return {static_cast<float>(static_cast<double>(current) / UNITS_PER_SECOND),
            static_cast<float>(static_cast<double>(stopAt) / UNITS_PER_SECOND)};
}
} // namespace

float MusicPlayer::position()
{
    return positionsOf(mediaSeeking.get()).current;
}

float MusicPlayer::stopPosition()
{
    return positionsOf(mediaSeeking.get()).stop;
}

void MusicPlayer::seekRelative(float seconds)
{
    seek(position() + seconds);
}

float MusicPlayer::balance()
{
    if (!basicAudio)
        return 0.0f;
    // Asked from the graph, not from a stored field as the volume is; a level of -5000 reads as
    // -0.5.
    long level = 0;
    basicAudio->getBalance(level);
    return static_cast<float>(level / 10000.0);
}
