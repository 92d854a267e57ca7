// The test graphics backend: devices that record what they are asked (draws with
// the state in force) and that tests can script (lost devices, failed creation
// attempts and resets, display modes).
#pragma once

#include "platform/gfx/DeviceState.h"
#include "platform/gfx/GraphicsSystem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::fake {

class FakeDevice;

// A texture in plain memory: each level a block of texels.
class FakeTexture final : public gfx::Texture {
public:
    FakeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                gfx::Format format, gfx::Pool pool);

    std::uint32_t levelCount() const override { return static_cast<std::uint32_t>(levels.size()); }
    bool getLevelDesc(std::uint32_t level, gfx::SurfaceDesc& desc) const override;
    bool lockRect(std::uint32_t level, gfx::LockedRect& locked) override;
    bool unlockRect(std::uint32_t level) override;

    // The texels of a level as last written.
    const std::vector<std::uint8_t>& texels(std::uint32_t level) const { return levels.at(level).bytes; }
    bool isLocked(std::uint32_t level) const { return levels.at(level).locked; }

private:
    struct Level {
        gfx::SurfaceDesc desc;
        std::vector<std::uint8_t> bytes;
        bool locked = false;
    };

    ~FakeTexture() override = default;

    std::vector<Level> levels;
};

class FakeGeometry final : public gfx::Geometry {
public:
    FakeGeometry(const gfx::MeshVertex* v, std::uint32_t vertexCount, const std::uint32_t* i, std::uint32_t indexCount);

    std::uint32_t vertexCount() const override { return static_cast<std::uint32_t>(vertices.size()); }
    std::uint32_t indexCount() const override { return static_cast<std::uint32_t>(indices.size()); }

    std::vector<gfx::MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

class FakeEffect final : public gfx::Effect {
public:
    explicit FakeEffect(std::string vertex, std::string fragment)
        : vertexProgram(std::move(vertex)), fragmentProgram(std::move(fragment))
    {
    }

    std::string vertexProgram;
    std::string fragmentProgram;
};

enum class DeviceCallKind {
    TestCooperativeLevel,
    Reset,
    Clear,
    BeginScene,
    EndScene,
    Present,
    SetViewport,
    SetRenderState,
    SetTextureStageState,
    SetSamplerState,
    SetTransform,
    SetMaterial,
    SetLight,
    LightEnable,
    SetTexture,
    DrawScreenStrip,
    DrawGeometry,
};

// One call in the order made; the meaning of a, b, c depends on the kind
// (state or stage, state, value; clear flags, colour, stencil; light index, enable).
struct DeviceCall {
    DeviceCallKind kind = DeviceCallKind::Clear;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    float z = 0.0f;
};

// One draw, with everything that was in force for it.
struct DrawRecord {
    bool screenSpace = false; // drawScreenStrip (true) or drawGeometry
    bool inScene = false;     // between beginScene and endScene
    gfx::DeviceState state;
    std::vector<gfx::ScreenVertex> vertices; // screen strips
    const gfx::Geometry* geometry = nullptr; // model draws
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct CreationAttempt {
    gfx::DeviceType type = gfx::DeviceType::Hardware;
    gfx::VertexProcessing processing = gfx::VertexProcessing::Mixed;
    window::WindowHandle focusWindow = window::WindowHandle::None;
    gfx::PresentParameters parameters;
    bool succeeded = false;
};

class FakeDevice final : public gfx::Device {
public:
    explicit FakeDevice(const gfx::PresentParameters& parameters);
    ~FakeDevice() override;

    gfx::CooperativeLevel testCooperativeLevel() override;
    bool reset(const gfx::PresentParameters& parameters) override;
    bool clear(std::uint32_t flags, gfx::Color colour, float z, std::uint32_t stencil) override;
    bool beginScene() override;
    bool endScene() override;
    bool present() override;
    bool getBackBufferDesc(gfx::SurfaceDesc& desc) override;
    bool getDisplayMode(gfx::DisplayMode& mode) override;
    void setViewport(const gfx::Viewport& viewport) override;
    void setRenderState(gfx::RenderState s, std::uint32_t value) override;
    void setTextureStageState(std::uint32_t stage, gfx::TextureStageState s, std::uint32_t value) override;
    void setSamplerState(std::uint32_t stage, gfx::SamplerState s, std::uint32_t value) override;
    void setTransform(gfx::TransformKind kind, const gfx::Matrix& matrix) override;
    void setMaterial(const gfx::Material& material) override;
    void setLight(std::uint32_t index, const gfx::Light& light) override;
    void lightEnable(std::uint32_t index, bool enable) override;
    void setTexture(std::uint32_t stage, gfx::Texture* texture) override;
    void drawScreenStrip(const gfx::ScreenVertex* vertices, std::uint32_t vertexCount) override;
    void drawGeometry(const gfx::Geometry& geometry, std::uint32_t firstIndex, std::uint32_t indexCount) override;
    HResult createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          gfx::Format format, gfx::Pool pool, com::Ref<gfx::Texture>& texture) override;
    std::unique_ptr<gfx::Geometry> createGeometry(const gfx::MeshVertex* vertices, std::uint32_t vertexCount,
                                                  const std::uint32_t* indices, std::uint32_t indexCount) override;
    std::unique_ptr<gfx::Effect> createEffect(const std::string& source, std::string& errors) override;

    // --- scripting and inspection ---

    // What testCooperativeLevel reports from now on; a successful reset makes it Ok.
    void setCooperativeLevel(gfx::CooperativeLevel level) { cooperativeLevel = level; }
    // The next `count` resets fail.
    void failResets(int count) { resetFailures = count; }
    // Makes the back-buffer or display-mode queries fail.
    void failBackBufferQuery(bool fail) { backBufferQueryFails = fail; }
    void failDisplayModeQuery(bool fail) { displayModeQueryFails = fail; }
    // Makes texture creation fail.
    void failTextureCreation(bool fail) { textureCreationFails = fail; }
    // Calls are logged while recording (on at first); counters always run.
    void setRecording(bool on) { recording = on; }
    void clearLog();

    const std::vector<DeviceCall>& calls() const { return callLog; }
    const std::vector<DrawRecord>& draws() const { return drawLog; }
    // How many calls of a kind were logged.
    std::size_t count(DeviceCallKind kind) const;
    const gfx::DeviceState& state() const { return current; }
    const gfx::PresentParameters& parameters() const { return presentParameters; }
    bool inScene() const { return sceneOpen; }
    std::uint64_t presentCount() const { return presents; }
    std::uint32_t resetCount() const { return resets; }
    // The colour of the last clear of the target, presented or not.
    gfx::Color lastClearColour() const { return clearColour; }

private:
    void log(DeviceCallKind kind, std::uint32_t a = 0, std::uint32_t b = 0, std::uint32_t c = 0, float z = 0.0f);
    void recordDraw(DrawRecord record);
    void bindTexture(std::uint32_t stage, gfx::Texture* texture);
    void unbindAll();

    gfx::PresentParameters presentParameters;
    gfx::DeviceState current;
    gfx::CooperativeLevel cooperativeLevel = gfx::CooperativeLevel::Ok;
    int resetFailures = 0;
    bool backBufferQueryFails = false;
    bool displayModeQueryFails = false;
    bool textureCreationFails = false;
    bool recording = true;
    bool sceneOpen = false;
    std::uint64_t presents = 0;
    std::uint32_t resets = 0;
    gfx::Color clearColour = 0;
    std::vector<DeviceCall> callLog;
    std::vector<DrawRecord> drawLog;
};

class FakeGraphicsSystem final : public gfx::GraphicsSystem {
public:
    std::unique_ptr<gfx::Driver> openDriver() override;

    // --- scripting and inspection ---

    // Without a driver openDriver gives null: the machine has no 3D at all.
    void setDriverAvailable(bool available) { driverAvailable = available; }
    // The next `count` device-creation attempts fail.
    void failCreationAttempts(int count) { creationFailures = count; }
    // Device types that never succeed (e.g. no hardware device on this machine).
    void setHardwareAvailable(bool available) { hardwareAvailable = available; }
    // The desktop's refresh rate, reported in a window; full screen reports the rate
    // asked for, or this one when none was asked for.
    void setDesktopRefreshRate(std::uint32_t rate) { desktopRate = rate; }
    std::uint32_t desktopRefreshRate() const { return desktopRate; }

    const std::vector<CreationAttempt>& creationAttempts() const { return attempts; }
    // The device made last while it lives, else null.
    FakeDevice* device() const { return liveDevice; }

private:
    friend class FakeDriver;
    friend class FakeDevice;

    bool driverAvailable = true;
    bool hardwareAvailable = true;
    int creationFailures = 0;
    std::uint32_t desktopRate = 60;
    std::vector<CreationAttempt> attempts;
    FakeDevice* liveDevice = nullptr;
};

// The installed fake graphics system.
FakeGraphicsSystem& fakeGraphics();
// The installed graphics system when it is the fake one, else null: a real-backend test
// may make a fake device while the real system is installed.
FakeGraphicsSystem* installedFakeGraphics();

} // namespace platform::fake
