// One music file at a time through a media graph: open, run, pause, stop (which
// rewinds), seek, a completion test that never waits, volume and balance.
#pragma once

#include "platform/com/Ref.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/MediaInterfaces.h"

#include <string>

class MusicPlayer {
public:
    MusicPlayer();
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Ends the tune: gives back every interface of its graph.
    void releaseGraph();
    // Builds the graph for the file (Shift-JIS path), stopped at 0, full volume,
    // centred; false when the file cannot be played.
    bool open(const std::string& path);
    void run();
    void pause();
    // Stops and rewinds, so the next run starts from the beginning.
    void stop();
    // True without a tune, and once the running tune has reached its end.
    bool isComplete();
    void seek(float seconds);
    // 0 silent .. 1 full.
    void setVolume(float volume);
    // -1 left .. +1 right.
    void setBalance(float balance);
    float position();
    float stopPosition();
    void seekRelative(float seconds);
    float balance();

    // The graph levels that a volume and a balance give, in hundredths of a decibel.
    static long volumeLevel(float volume);
    static long balanceLevel(float balance);

    float getVolume() const { return volume; }
    platform::media::FilterGraph* getGraph() const { return graph.get(); }
    platform::media::MediaControl* getMediaControl() const { return mediaControl.get(); }
    platform::media::MediaEvent* getMediaEvent() const { return mediaEvent.get(); }
    platform::media::MediaSeeking* getMediaSeeking() const { return mediaSeeking.get(); }
    platform::media::BasicAudio* getBasicAudio() const { return basicAudio.get(); }

private:
    platform::com::Ref<platform::media::FilterGraph> graph;
    platform::com::Ref<platform::media::MediaControl> mediaControl;
    platform::com::Ref<platform::media::MediaEvent> mediaEvent;
    platform::com::Ref<platform::media::MediaSeeking> mediaSeeking;
    platform::com::Ref<platform::media::BasicAudio> basicAudio;
    // The last volume applied to an open tune, clamped to 0..1.
    float volume = 1.0f;
};
