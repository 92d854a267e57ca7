// The background video: one file played through a media graph that ends in the
// TextureRenderer, whose texture the scrolling background draws. After a failed open
// every operation does nothing and the game plays on without video.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/media/FilterGraph.h"
#include "platform/media/MediaInterfaces.h"

#include <cstdint>
#include <string>

class TextureRenderer;

using platform::HResult;

class VideoTexture {
public:
    VideoTexture();
    ~VideoTexture();
    VideoTexture(const VideoTexture&) = delete;
    VideoTexture& operator=(const VideoTexture&) = delete;

    // Builds and runs the graph for the file; soundOn decides whether its sound plays.
    HResult open(platform::gfx::Device* newDevice, const std::u16string& path, bool soundOn);
    // Stops the graph and lets go of it; the texture and device stay.
    void cleanup();

    HResult run();
    HResult stop();
    HResult setPosition(double seconds);
    // Seconds; 0.0 without a graph or when the query fails.
    double stopTime();
    double currentPosition();

    // Stores the texture with an added reference for the caller, or null.
    void getTexture(platform::gfx::Texture*& out);
    // Copies a frame delivered since the last call into the texture (game thread).
    void uploadFrame();

    // Takes one pending event without waiting and rewinds on completion.
    void pollEvents();
    HResult getEvent(long& code, std::intptr_t& param1, std::intptr_t& param2, long timeout);

private:
    HResult fail(HResult result);
    HResult connectGraph(platform::media::Filter* source, const std::u16string& path, bool soundOn);

    platform::gfx::Device* device = nullptr;
    platform::com::Ref<platform::gfx::Texture> texture;
    platform::com::Ref<platform::media::FilterGraph> graphBuilder;
    platform::com::Ref<platform::media::MediaControl> mediaControl;
    platform::com::Ref<platform::media::MediaPosition> mediaPosition;
    platform::com::Ref<platform::media::MediaEvent> mediaEvent;
    platform::com::Ref<TextureRenderer> rendererFilter;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoPitch = 0;
};

// The one current background video, owned by the game; null until it makes one.
extern VideoTexture* backgroundVideo;
// A counted reference to the current video's texture, null without one.
extern platform::gfx::Texture* backgroundVideoTexture;
