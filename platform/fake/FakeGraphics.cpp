// The recording, scriptable graphics backend for tests.
#include "platform/fake/FakeGraphics.h"

#include "platform/Service.h"
#include "platform/gfx/EffectSource.h"
#include "platform/gfx/Formats.h"
#include "platform/gfx/TextureLevels.h"

#include <algorithm>

namespace platform::fake {

using namespace platform::gfx;

// --- FakeTexture ---

FakeTexture::FakeTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levelsAsked, std::uint32_t usage,
                         Format format, Pool pool)
{
    // Zero levels asks for the full mip chain; any other number is taken as given, even when it
    // runs past the 1 x 1 level.
    const std::uint32_t levelTotal = levelsAsked == 0 ? fullMipChainLength(width, height) : levelsAsked;
    for (std::uint32_t i = 0; i < levelTotal; ++i) {
        Level level;
        level.desc = SurfaceDesc{format, usage, pool, width, height};
        // Texels start as zero and rows are packed without padding, which the pitch given by
        // lockRect relies on.
        level.bytes.assign(std::size_t{width} * height * bytesPerTexel(format), 0);
        levels.push_back(std::move(level));
        // The parameters double as the running size, halved with a floor of 1: 8 x 2 is followed
        // by 4 x 1, 2 x 1 and 1 x 1.
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
}

bool FakeTexture::getLevelDesc(std::uint32_t level, SurfaceDesc& desc) const
{
    if (level >= levels.size()) {
        return false;
    }
    desc = levels[level].desc;
    return true;
}

bool FakeTexture::lockRect(std::uint32_t level, LockedRect& locked)
{
    // A level takes one lock at a time, and a second fails until unlockRect. Other levels can be
    // locked meanwhile.
    if (level >= levels.size() || levels[level].locked) {
        return false;
    }
    Level& l = levels[level];
    l.locked = true;
    // Bytes per row, so a level 16 texels wide at 4 bytes each has a pitch of 64. The pointer
    // leads straight into the level's own storage, so writes show up in texels() without waiting
    // for the unlock.
    locked.pitch = static_cast<std::int32_t>(l.desc.width * bytesPerTexel(l.desc.format));
    locked.bits = l.bytes.data();
    return true;
}

bool FakeTexture::unlockRect(std::uint32_t level)
{
    if (level >= levels.size() || !levels[level].locked) {
        return false;
    }
    levels[level].locked = false;
    return true;
}

FakeGeometry::FakeGeometry(const MeshVertex* v, std::uint32_t vertexCount, const std::uint32_t* i,
                           std::uint32_t indexCount)
    : vertices(v, v + vertexCount), indices(i, i + indexCount)
{
}

// --- FakeDevice ---

FakeDevice::FakeDevice(const PresentParameters& parameters)
    : presentParameters(parameters),
      current(DeviceState::defaults(parameters.backBufferWidth, parameters.backBufferHeight,
                                    parameters.enableAutoDepthStencil))
{
}

FakeDevice::~FakeDevice()
{
    // The state holds plain pointers with a reference taken by hand, so they must be given back
    // here or the bound textures would never be freed.
    unbindAll();
    // The system's pointer is cleared only if it still names this device, since a device made
    // later may have taken its place. The system is looked up anew because it may be absent or not
    // the fake one.
    if (FakeGraphicsSystem* system = installedFakeGraphics(); system != nullptr && system->liveDevice == this) {
        system->liveDevice = nullptr;
    }
}

void FakeDevice::log(DeviceCallKind kind, std::uint32_t a, std::uint32_t b, std::uint32_t c, float z)
{
    if (recording) {
        callLog.push_back(DeviceCall{kind, a, b, c, z});
    }
}

void FakeDevice::recordDraw(DrawRecord record)
{
    if (recording) {
        // Scene flag and state are filled in here for both kinds of draw. The state is copied, so
        // later state changes do not alter the record.
        record.inScene = sceneOpen;
        record.state = current;
        drawLog.push_back(std::move(record));
    }
}

void FakeDevice::clearLog()
{
    callLog.clear();
    drawLog.clear();
}

std::size_t FakeDevice::count(DeviceCallKind kind) const
{
    return static_cast<std::size_t>(
        std::count_if(callLog.begin(), callLog.end(), [kind](const DeviceCall& c) { return c.kind == kind; }));
}

CooperativeLevel FakeDevice::testCooperativeLevel()
{
    log(DeviceCallKind::TestCooperativeLevel, static_cast<std::uint32_t>(cooperativeLevel));
    return cooperativeLevel;
}

bool FakeDevice::reset(const PresentParameters& parameters)
{
    // Logged before the outcome is known, so refused resets appear in calls() while resetCount()
    // counts successes only.
    log(DeviceCallKind::Reset, parameters.backBufferWidth, parameters.backBufferHeight, parameters.windowed ? 1 : 0);
    // A lost device cannot be reset until it is ready for it; a failed reset
    // leaves it waiting for another one.
    if (cooperativeLevel == CooperativeLevel::Lost) {
        return false;
    }
    // A reset refused as Lost has already returned and uses up no scripted failure. After
    // failResets(2), two resets of a device that is not Lost fail and the third succeeds.
    if (resetFailures > 0) {
        --resetFailures;
        cooperativeLevel = CooperativeLevel::NotReset;
        return false;
    }
    ++resets;
    // Must come before the state is overwritten with defaults: that would lose the texture
    // pointers while their references were still held.
    unbindAll();
    presentParameters = parameters;
    current = DeviceState::defaults(parameters.backBufferWidth, parameters.backBufferHeight,
                                    parameters.enableAutoDepthStencil);
    cooperativeLevel = CooperativeLevel::Ok;
    // A scene left open does not survive a reset, so the next beginScene succeeds.
    sceneOpen = false;
    return true;
}

bool FakeDevice::clear(std::uint32_t flags, Color colour, float z, std::uint32_t stencil)
{
    log(DeviceCallKind::Clear, flags, colour, stencil, z);
    // The colour is remembered even when the device is not Ok and the call returns false. A clear
    // without the target flag leaves it alone.
    if ((flags & clearflag::TARGET) != 0) {
        clearColour = colour;
    }
    return cooperativeLevel == CooperativeLevel::Ok;
}

bool FakeDevice::beginScene()
{
    log(DeviceCallKind::BeginScene);
    // Scenes do not nest. The refused call is still logged, and the scene already open stays open.
    if (sceneOpen) {
        return false;
    }
    sceneOpen = true;
    return true;
}

bool FakeDevice::endScene()
{
    log(DeviceCallKind::EndScene);
    if (!sceneOpen) {
        return false;
    }
    sceneOpen = false;
    return true;
}

bool FakeDevice::present()
{
    log(DeviceCallKind::Present);
    // A refused present is logged but does not raise presentCount().
    if (cooperativeLevel != CooperativeLevel::Ok) {
        return false;
    }
    ++presents;
    return true;
}

bool FakeDevice::getBackBufferDesc(SurfaceDesc& desc)
{
    if (backBufferQueryFails) {
        return false;
    }
    // Built from the parameters of creation or of the last successful reset, so a failed reset
    // leaves the reported size unchanged.
    desc = SurfaceDesc{presentParameters.backBufferFormat, usage::RENDER_TARGET, Pool::Default,
                       presentParameters.backBufferWidth, presentParameters.backBufferHeight};
    return true;
}

bool FakeDevice::getDisplayMode(DisplayMode& mode)
{
    if (displayModeQueryFails) {
        return false;
    }
    const FakeGraphicsSystem* system = installedFakeGraphics();
    // The fallback of 60 serves a device made while no fake graphics system is installed.
    const std::uint32_t desktop = system != nullptr ? system->desktopRefreshRate() : 60;
    // A window reports a fixed desktop size whatever its back buffer; full screen reports the back
    // buffer's size as the mode.
    if (presentParameters.windowed) {
        mode = DisplayMode{1280, 1024, desktop, Format::X8R8G8B8};
    } else {
        // With a desktop rate of 75, asking for 0 reports 75 and asking for 85 reports 85.
        const std::uint32_t rate = presentParameters.fullscreenRefreshRate != 0 ? presentParameters.fullscreenRefreshRate
                                                                               : desktop;
        mode = DisplayMode{presentParameters.backBufferWidth, presentParameters.backBufferHeight, rate,
                           Format::X8R8G8B8};
    }
    return true;
}

void FakeDevice::setViewport(const Viewport& viewport)
{
    log(DeviceCallKind::SetViewport, viewport.width, viewport.height);
    current.viewport = viewport;
}

void FakeDevice::setRenderState(RenderState s, std::uint32_t value)
{
    log(DeviceCallKind::SetRenderState, static_cast<std::uint32_t>(s), value);
    // Like the other setters, this logs the call and then updates the current state, even when
    // recording is off, so a later draw record sees the right values.
    current.setRenderState(s, value);
}

void FakeDevice::setTextureStageState(std::uint32_t stage, TextureStageState s, std::uint32_t value)
{
    log(DeviceCallKind::SetTextureStageState, stage, static_cast<std::uint32_t>(s), value);
    current.setStageState(stage, s, value);
}

void FakeDevice::setSamplerState(std::uint32_t stage, SamplerState s, std::uint32_t value)
{
    log(DeviceCallKind::SetSamplerState, stage, static_cast<std::uint32_t>(s), value);
    current.setSamplerState(stage, s, value);
}

void FakeDevice::setTransform(TransformKind kind, const Matrix& matrix)
{
    log(DeviceCallKind::SetTransform, static_cast<std::uint32_t>(kind));
    current.setTransform(kind, matrix);
}

void FakeDevice::setMaterial(const Material& material)
{
    log(DeviceCallKind::SetMaterial);
    current.material = material;
}

void FakeDevice::setLight(std::uint32_t index, const Light& light)
{
    log(DeviceCallKind::SetLight, index);
    current.setLight(index, light);
}

void FakeDevice::lightEnable(std::uint32_t index, bool enable)
{
    log(DeviceCallKind::LightEnable, index, enable ? 1 : 0);
    current.enableLight(index, enable);
}

void FakeDevice::bindTexture(std::uint32_t stage, Texture* texture)
{
    // A stage out of range changes nothing, though setTexture has already logged the call.
    if (stage >= TEXTURE_STAGE_COUNT) {
        return;
    }
    // A reference to the slot, so the assignment at the end changes the device state itself.
    Texture*& slot = current.stages[stage].texture;
    // The new texture gains its reference before the old one loses its own. Rebinding a texture
    // held only by this slot takes its count from 1 to 2 and back to 1; the other order would
    // destroy it first.
    if (texture != nullptr) {
        texture->addRef();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = texture;
}

void FakeDevice::unbindAll()
{
    for (std::uint32_t stage = 0; stage < TEXTURE_STAGE_COUNT; ++stage) {
        // Goes through bindTexture and not setTexture, so clean-up adds no entries to the call
        // log.
        bindTexture(stage, nullptr);
    }
}

void FakeDevice::setTexture(std::uint32_t stage, Texture* texture)
{
    log(DeviceCallKind::SetTexture, stage, texture != nullptr ? 1 : 0);
    bindTexture(stage, texture);
}

void FakeDevice::drawScreenStrip(const ScreenVertex* vertices, std::uint32_t vertexCount)
{
    log(DeviceCallKind::DrawScreenStrip, vertexCount);
    DrawRecord record;
    record.screenSpace = true;
    // The vertices are copied, so the caller may reuse its array after the call.
    record.vertices.assign(vertices, vertices + vertexCount);
    recordDraw(std::move(record));
}

void FakeDevice::drawGeometry(const Geometry& geometry, std::uint32_t firstIndex, std::uint32_t indexCount)
{
    log(DeviceCallKind::DrawGeometry, firstIndex, indexCount);
    DrawRecord record;
    // Only the address is kept, so the geometry must still exist when a test reads it through the
    // record.
    record.geometry = &geometry;
    record.firstIndex = firstIndex;
    record.indexCount = indexCount;
    recordDraw(std::move(record));
}

HResult FakeDevice::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t textureUsage, Format format, Pool pool, com::Ref<Texture>& texture)
{
    // Emptied first, so a failed creation leaves no earlier texture in the output.
    texture.reset();
    // Arguments are checked before the scripted failure, so a zero size gives E_INVALIDARG even
    // while creation is set to fail.
    if (width == 0 || height == 0 || bytesPerTexel(format) == 0) {
        return E_INVALIDARG;
    }
    if (textureCreationFails) {
        return E_OUTOFMEMORY;
    }
    texture = com::Ref<Texture>::adopt(new FakeTexture(width, height, levels, textureUsage, format, pool));
    return S_OK;
}

std::unique_ptr<Geometry> FakeDevice::createGeometry(const MeshVertex* vertices, std::uint32_t vertexCount,
                                                     const std::uint32_t* indices, std::uint32_t indexCount)
{
    return std::make_unique<FakeGeometry>(vertices, vertexCount, indices, indexCount);
}

std::unique_ptr<Effect> FakeDevice::createEffect(const std::string& source, std::string& errors)
{
    EffectSource parts;
    if (!parseEffectSource(source, parts, errors)) {
        return nullptr;
    }
    // Nothing is compiled: the effect keeps the two program texts for tests to read.
    return std::make_unique<FakeEffect>(parts.vertex, parts.fragment);
}

// --- FakeDriver and FakeGraphicsSystem ---

class FakeDriver final : public Driver {
public:
    // Keeps a reference, so the system must outlive its drivers.
    explicit FakeDriver(FakeGraphicsSystem& owner) : system(owner) {}

    bool createDevice(DeviceType type, VertexProcessing processing, window::WindowHandle focusWindow,
                      const PresentParameters& parameters, std::unique_ptr<Device>& device) override
    {
        CreationAttempt attempt{type, processing, focusWindow, parameters, false};
        // The reference type works even when hardware is set as unavailable.
        const bool typeWorks = type == DeviceType::Reference || system.hardwareAvailable;
        // Scripted failures come first and are used up even by an attempt whose type would not
        // have worked. After failCreationAttempts(1), the second attempt is decided by its type.
        if (system.creationFailures > 0) {
            --system.creationFailures;
        } else if (typeWorks) {
            auto made = std::make_unique<FakeDevice>(parameters);
            // The plain pointer is taken before ownership moves to the caller; the device's
            // destructor clears it again.
            system.liveDevice = made.get();
            device = std::move(made);
            attempt.succeeded = true;
        }
        // Stored last, so the copy carries the final result. Failed attempts are listed too, and
        // they leave the device output untouched.
        system.attempts.push_back(attempt);
        return attempt.succeeded;
    }

private:
    FakeGraphicsSystem& system;
};

std::unique_ptr<Driver> FakeGraphicsSystem::openDriver()
{
    if (!driverAvailable) {
        return nullptr;
    }
    return std::make_unique<FakeDriver>(*this);
}

FakeGraphicsSystem& fakeGraphics()
{
    return static_cast<FakeGraphicsSystem&>(Service<GraphicsSystem>::get());
}

FakeGraphicsSystem* installedFakeGraphics()
{
    // Asked before get(), so get() is called only when a system is installed.
    if (!Service<GraphicsSystem>::installed()) {
        return nullptr;
    }
    // The checked cast gives null for a system of another type, where fakeGraphics() would cast
    // blindly.
    return dynamic_cast<FakeGraphicsSystem*>(&Service<GraphicsSystem>::get());
}

} // namespace platform::fake
