// The game's own video renderer: takes uncompressed 24-bit RGB frames, converts each
// into a frame buffer in the texture's format on the streaming thread, and copies the
// newest one into a texture of the video's exact size on the game thread.
#pragma once

#include "platform/com/Ref.h"
#include "platform/com/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Texture.h"
#include "platform/media/VideoRendererBase.h"

#include <cstdint>
#include <mutex>
#include <vector>

using platform::HResult;

class TextureRenderer : public platform::media::VideoRendererBase {
public:
    // Reported as the filter's class; nothing creates the filter by it.
    static constexpr const char* CLASS_ID = "{6BEEF4E5-FA9E-49A0-BEF6-8AFC11B49294}";

    // Stores S_OK in the result variable when one is given.
    explicit TextureRenderer(HResult* result);

    void setDevice(platform::gfx::Device* newDevice);
    // The texture without an added reference; null before the media type is set.
    platform::gfx::Texture* getTexture() const;
    void getVideoSize(int& width, int& height, int& pitch) const;
    // Game thread: copies a pending frame into the texture.
    void uploadFrame();

protected:
    ~TextureRenderer() override;
    HResult SetMediaType(const platform::media::MediaType* type) override;
    HResult DoRenderSample(platform::media::MediaSample* sample) override;
    HResult CheckMediaType(const platform::media::MediaType* type) override;

private:
    int bytesPerTexel() const;

    platform::gfx::Device* device = nullptr;
    platform::com::Ref<platform::gfx::Texture> texture;
    platform::gfx::Format textureFormat = platform::gfx::Format::Unknown;
    int videoWidth = 0;
    int videoHeight = 0;
    int videoPitch = 0;
    // Guards frameBuffer and framePending between the streaming and the game thread.
    std::mutex frameLock;
    std::vector<std::uint8_t> frameBuffer;
    bool framePending = false;
};
