// A graphics device for the video tests that only makes textures (plain-memory fake
// textures), can be told to make them in another format, without a readable level or
// to fail, and keeps each one it made for inspection; it can note which threads call
// the textures it hands out, and on which thread it makes them. Every other call does nothing.
#pragma once

#include "platform/fake/FakeGraphics.h"
#include "platform/gfx/Device.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

class TextureTestDevice final : public platform::gfx::Device {
public:
    // Textures come out in this format whatever was asked (Unknown: as asked).
    platform::gfx::Format forcedFormat = platform::gfx::Format::Unknown;
    // When not S_OK, creation fails with this result.
    platform::HResult creationResult = platform::S_OK;
    // When set, textures are made whose level description cannot be read (recorded
    // with a null texture).
    bool levelQueryFails = false;

    // The threads that made textures and that called the textures handed out (these
    // only while recordTextureThreads is set); any thread may add to it.
    struct ThreadLog {
        std::mutex lock;
        std::vector<std::thread::id> threads;
        void note();
        std::vector<std::thread::id> all();
    };
    bool recordTextureThreads = false;
    std::shared_ptr<ThreadLog> textureThreads = std::make_shared<ThreadLog>();

    struct Made {
        std::uint32_t width, height, levels, usage;
        platform::gfx::Format format;
        platform::gfx::Pool pool;
        platform::com::Ref<platform::fake::FakeTexture> texture;
    };
    std::vector<Made> made;

    platform::HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                    std::uint32_t usage, platform::gfx::Format format, platform::gfx::Pool pool,
                                    platform::com::Ref<platform::gfx::Texture>& texture) override;

    platform::gfx::CooperativeLevel testCooperativeLevel() override { return platform::gfx::CooperativeLevel::Ok; }
    bool reset(const platform::gfx::PresentParameters&) override { return true; }
    bool clear(std::uint32_t, platform::gfx::Color, float, std::uint32_t) override { return true; }
    bool beginScene() override { return true; }
    bool endScene() override { return true; }
    bool present() override { return true; }
    bool getBackBufferDesc(platform::gfx::SurfaceDesc&) override { return false; }
    bool getDisplayMode(platform::gfx::DisplayMode&) override { return false; }
    void setViewport(const platform::gfx::Viewport&) override {}
    void setRenderState(platform::gfx::RenderState, std::uint32_t) override {}
    void setTextureStageState(std::uint32_t, platform::gfx::TextureStageState, std::uint32_t) override {}
    void setSamplerState(std::uint32_t, platform::gfx::SamplerState, std::uint32_t) override {}
    void setTransform(platform::gfx::TransformKind, const platform::gfx::Matrix&) override {}
    void setMaterial(const platform::gfx::Material&) override {}
    void setLight(std::uint32_t, const platform::gfx::Light&) override {}
    void lightEnable(std::uint32_t, bool) override {}
    void setTexture(std::uint32_t, platform::gfx::Texture*) override {}
    void drawScreenStrip(const platform::gfx::ScreenVertex*, std::uint32_t) override {}
    void drawGeometry(const platform::gfx::Geometry&, std::uint32_t, std::uint32_t) override {}
    std::unique_ptr<platform::gfx::Geometry> createGeometry(const platform::gfx::MeshVertex*, std::uint32_t,
                                                            const std::uint32_t*, std::uint32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<platform::gfx::Effect> createEffect(const std::string&, std::string&) override { return nullptr; }
};

} // namespace testsupport
