// A device for tests on the GL renderer alone: keeps the state as the device interface
// sets it and draws through the fixed-function emulation into a GlTestContext, so the
// framework's drawing classes can be run on real GL under Xvfb.
#pragma once

#include "GlTestContext.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/DeviceState.h"
#include "platform/gl/GlFixedFunction.h"

#include <array>

namespace testsupport {

// Implements the device interface by recording each setting in one DeviceState and handing that
// whole state to the fixed-function renderer at every draw. Setters therefore issue no draw
// themselves, and a setting takes effect at the next drawScreenStrip or drawGeometry. Scene and
// present calls just report success, as the output stays in the GlTestContext for the test to
// read. The context is held by reference, so it has to be made before the device and outlive it.
class GlTestDevice final : public platform::gfx::Device {
public:
    explicit GlTestDevice(GlTestContext& target);

    platform::gfx::CooperativeLevel testCooperativeLevel() override { return platform::gfx::CooperativeLevel::Ok; }
    // Refused, so the recorded state and the target's size stay as they were constructed.
    bool reset(const platform::gfx::PresentParameters&) override { return false; }
    bool clear(std::uint32_t flags, platform::gfx::Color colour, float z, std::uint32_t stencil) override;
    bool beginScene() override { return true; }
    bool endScene() override { return true; }
    bool present() override { return true; }
    bool getBackBufferDesc(platform::gfx::SurfaceDesc& desc) override;
    // Reports failure and leaves the caller's mode untouched; the size of the target comes from
    // getBackBufferDesc instead.
    bool getDisplayMode(platform::gfx::DisplayMode&) override { return false; }
    void setViewport(const platform::gfx::Viewport& viewport) override { state.viewport = viewport; }
    void setRenderState(platform::gfx::RenderState s, std::uint32_t value) override { state.setRenderState(s, value); }
    void setTextureStageState(std::uint32_t stage, platform::gfx::TextureStageState s, std::uint32_t value) override
    {
        state.setStageState(stage, s, value);
    }
    void setSamplerState(std::uint32_t stage, platform::gfx::SamplerState s, std::uint32_t value) override
    {
        state.setSamplerState(stage, s, value);
    }
    void setTransform(platform::gfx::TransformKind kind, const platform::gfx::Matrix& matrix) override
    {
        state.setTransform(kind, matrix);
    }
    void setMaterial(const platform::gfx::Material& material) override { state.material = material; }
    void setLight(std::uint32_t index, const platform::gfx::Light& light) override { state.setLight(index, light); }
    void lightEnable(std::uint32_t index, bool enable) override { state.enableLight(index, enable); }
    void setTexture(std::uint32_t stage, platform::gfx::Texture* texture) override;
    void drawScreenStrip(const platform::gfx::ScreenVertex* vertices, std::uint32_t vertexCount) override
    {
        // Passes the state as it stands now, so settings changed after this call affect only later
        // draws.
        renderer.drawScreenStrip(state, vertices, vertexCount);
    }
    void drawGeometry(const platform::gfx::Geometry& geometry, std::uint32_t firstIndex,
                      std::uint32_t indexCount) override
    {
        renderer.drawGeometry(state, geometry, firstIndex, indexCount);
    }
    platform::HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                    std::uint32_t usage, platform::gfx::Format format, platform::gfx::Pool pool,
                                    platform::com::Ref<platform::gfx::Texture>& texture) override
    {
        // A static call that uses neither the recorded state nor the bound textures: a new texture
        // is drawn with only after setTexture.
        return platform::real::GlFixedFunction::createTexture(width, height, levels, usage, format, pool, texture);
    }
    std::unique_ptr<platform::gfx::Geometry> createGeometry(const platform::gfx::MeshVertex* vertices,
                                                            std::uint32_t vertexCount, const std::uint32_t* indices,
                                                            std::uint32_t indexCount) override
    {
        // The caller owns the geometry through the unique_ptr; the device keeps no record of it.
        return platform::real::GlFixedFunction::createGeometry(vertices, vertexCount, indices, indexCount);
    }
    std::unique_ptr<platform::gfx::Effect> createEffect(const std::string&, std::string& errors) override
    {
        // Callers get a null effect together with a reason, so code that needs effects has to cope
        // with the null on this device.
        errors = "no effects on the test device";
        return nullptr;
    }

    bool ready() const { return renderer.ready(); }
    // A live reference rather than a snapshot: it shows later changes and is valid only as long as
    // the device.
    const platform::gfx::DeviceState& current() const { return state; }

private:
    // Members are built in this order and destroyed in reverse, so the textures in bound are
    // released before the renderer goes, and all of it while the context still exists.
    GlTestContext& context;
    platform::real::GlFixedFunction renderer;
    platform::gfx::DeviceState state;
    // One Ref per stage, kept beside the raw pointer in state.stages. Binding another texture to a
    // stage replaces its Ref.
    std::array<platform::com::Ref<platform::gfx::Texture>, platform::gfx::TEXTURE_STAGE_COUNT> bound;
};

} // namespace testsupport
