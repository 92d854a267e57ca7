// The fake graphics backend: scripting of creation, loss and reset, and recording.
#include "platform/Service.h"
#include "platform/fake/FakeGraphics.h"
#include "support/FakeBackendTest.h"

namespace {

using namespace platform::gfx;
using platform::fake::DeviceCallKind;
using platform::fake::FakeDevice;
using platform::fake::FakeTexture;
using platform::fake::fakeGraphics;

// Exercises the fake graphics backend from both sides: devices, textures and draws go through the
// public interface, while failures are scripted and results read back through fakeGraphics() and
// FakeDevice. Most tests get their device from makeDevice(), which opens the driver and then
// creates the device, and cast it down to the fake where they need to script or inspect it.
// Scripting has to come before the call it is meant to affect. What the device was asked to do
// then shows in its recorded attempts, states, draws and call log.
class FakeGraphicsTest : public FakeBackendTest {
protected:
    static PresentParameters windowed()
    {
        PresentParameters p;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        p.backBufferFormat = Format::A8R8G8B8;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = Format::D16;
        return p;
    }

    std::unique_ptr<Device> makeDevice()
    {
        // The driver is kept in the fixture, so it outlives the device, which belongs to the test
        // body and is destroyed first.
        driver = platform::Service<GraphicsSystem>::get().openDriver();
        std::unique_ptr<Device> device;
        driver->createDevice(DeviceType::Hardware, VertexProcessing::Mixed, platform::window::WindowHandle{1},
                             windowed(), device);
        return device;
    }

    std::unique_ptr<Driver> driver;
};

TEST_F(FakeGraphicsTest, NoDriverWhenUnavailable)
{
    fakeGraphics().setDriverAvailable(false);
    // A missing driver is reported by a null pointer, not by a result code.
    EXPECT_EQ(platform::Service<GraphicsSystem>::get().openDriver(), nullptr);
}

TEST_F(FakeGraphicsTest, CreationAttemptsFailAsScripted)
{
    struct Case {
        // How many attempts fail, counted from the first, whatever device type they ask for.
        int failures;
        // When false, the three Hardware attempts fail but the Reference one still succeeds.
        bool hardware;
        std::vector<bool> outcomes; // of attempts: Hardware x3, then Reference
    };
    // In the second case the Mixed and Hardware processing attempts use up the two failures, the
    // Software one succeeds and Reference is not tried, hence three outcomes. With four failures
    // even Reference fails and no device is made.
    const Case cases[] = {
        {0, true, {true}},
        {2, true, {false, false, true}},
        {0, false, {false, false, false, true}},
        {4, true, {false, false, false, false}},
    };
    const std::pair<DeviceType, VertexProcessing> order[] = {
        {DeviceType::Hardware, VertexProcessing::Mixed},
        {DeviceType::Hardware, VertexProcessing::Hardware},
        {DeviceType::Hardware, VertexProcessing::Software},
        {DeviceType::Reference, VertexProcessing::Software},
    };
    for (const Case& c : cases) {
        // A new backend for each case drops the attempts recorded so far; otherwise the size check
        // below would count those of earlier cases too.
        platform::fake::uninstallFakeBackend();
        platform::fake::installFakeBackend();
        fakeGraphics().failCreationAttempts(c.failures);
        fakeGraphics().setHardwareAvailable(c.hardware);
        auto d = platform::Service<GraphicsSystem>::get().openDriver();
        std::unique_ptr<Device> device;
        for (const auto& [type, processing] : order) {
            // Stopping at the first success keeps the recorded attempts as long as the expected
            // outcomes.
            if (d->createDevice(type, processing, platform::window::WindowHandle{1}, windowed(), device)) {
                break;
            }
        }
        const auto& attempts = fakeGraphics().creationAttempts();
        // This must stop the test on a mismatch, because the loop below indexes the outcomes by
        // the number of attempts.
        ASSERT_EQ(attempts.size(), c.outcomes.size());
        for (std::size_t i = 0; i < attempts.size(); ++i) {
            EXPECT_EQ(attempts[i].succeeded, c.outcomes[i]) << i;
        }
        // Since the loop ends at the first success, the last outcome alone decides whether there
        // is a device.
        EXPECT_EQ(device != nullptr, c.outcomes.back());
        // The backend points at the device just made, or at none when all attempts failed.
        EXPECT_EQ(fakeGraphics().device(), device.get());
    }
}

// Takes the device from Lost through NotReset to Ok. A reset is refused while the device is Lost,
// and a reset that fails in NotReset leaves the level as it was, so the caller can try again.
TEST_F(FakeGraphicsTest, LostDeviceResetsOnlyWhenReady)
{
    auto device = makeDevice();
    auto& fake = static_cast<FakeDevice&>(*device);
    fake.setCooperativeLevel(CooperativeLevel::Lost);
    EXPECT_EQ(device->testCooperativeLevel(), CooperativeLevel::Lost);
    EXPECT_FALSE(device->present());
    EXPECT_FALSE(device->reset(windowed()));
    EXPECT_EQ(device->testCooperativeLevel(), CooperativeLevel::Lost);
    fake.setCooperativeLevel(CooperativeLevel::NotReset);
    // One scripted failure is used up by the next reset, so the second try succeeds.
    fake.failResets(1);
    EXPECT_FALSE(device->reset(windowed()));
    EXPECT_EQ(device->testCooperativeLevel(), CooperativeLevel::NotReset);
    EXPECT_TRUE(device->reset(windowed()));
    EXPECT_EQ(device->testCooperativeLevel(), CooperativeLevel::Ok);
    // Three resets were asked for; the two that failed are not counted.
    EXPECT_EQ(fake.resetCount(), 1u);
    EXPECT_TRUE(device->present());
}

TEST_F(FakeGraphicsTest, ResetRestoresDefaultStates)
{
    auto device = makeDevice();
    auto& fake = static_cast<FakeDevice&>(*device);
    device->setRenderState(RenderState::Lighting, 0);
    device->setRenderState(RenderState::CullMode, stateValue(CullMode::None));
    // Shows that the change arrived; without it the check for 1 after the reset could pass though
    // nothing had been restored.
    ASSERT_EQ(fake.state().renderState(RenderState::Lighting), 0u);
    PresentParameters full = windowed();
    full.windowed = false;
    full.fullscreenRefreshRate = 60;
    ASSERT_TRUE(device->reset(full));
    EXPECT_EQ(fake.state().renderState(RenderState::Lighting), 1u);
    EXPECT_EQ(fake.state().renderState(RenderState::CullMode), stateValue(CullMode::CounterClockwise));
    DisplayMode mode;
    ASSERT_TRUE(device->getDisplayMode(mode));
    EXPECT_EQ(mode.refreshRate, 60u);
    // A windowed device reports the refresh rate of the desktop, here 75, while the full-screen
    // one above reported the 60 it was reset with.
    fakeGraphics().setDesktopRefreshRate(75);
    ASSERT_TRUE(device->reset(windowed()));
    ASSERT_TRUE(device->getDisplayMode(mode));
    EXPECT_EQ(mode.refreshRate, 75u);
    SurfaceDesc back;
    ASSERT_TRUE(device->getBackBufferDesc(back));
    EXPECT_EQ(back.width, 640u);
    EXPECT_EQ(back.height, 480u);
    // The two queries fail separately by script, and both had succeeded just before, so the
    // failures come from these switches.
    fake.failBackBufferQuery(true);
    fake.failDisplayModeQuery(true);
    EXPECT_FALSE(device->getBackBufferDesc(back));
    EXPECT_FALSE(device->getDisplayMode(mode));
}

// Each recorded draw carries the state as it was at the moment of the call. The strip must still
// show DestBlend as One although it is changed to InvSrcAlpha before the second draw.
TEST_F(FakeGraphicsTest, DrawsRecordTheStateInForce)
{
    auto device = makeDevice();
    auto& fake = static_cast<FakeDevice&>(*device);
    ASSERT_TRUE(device->beginScene());
    // Scenes do not nest: a second begin is refused, and so is a second end below.
    EXPECT_FALSE(device->beginScene());
    device->setRenderState(RenderState::DestBlend, stateValue(Blend::One));
    device->setTextureStageState(0, TextureStageState::ColorOp, stateValue(TextureOp::SelectArg2));
    const ScreenVertex quad[4] = {{0, 0, 0, 1, 0xFFFF0000, 0, 0},
                                  {10, 0, 0, 1, 0xFFFF0000, 1, 0},
                                  {0, 10, 0, 1, 0xFFFF0000, 0, 1},
                                  {10, 10, 0, 1, 0xFFFF0000, 1, 1}};
    device->drawScreenStrip(quad, 4);
    device->setRenderState(RenderState::DestBlend, stateValue(Blend::InvSrcAlpha));
    // The contents of the vertices play no part here; the checks look at the geometry's address
    // and its index count.
    const MeshVertex vertices[3] = {};
    const std::uint32_t indices[3] = {0, 1, 2};
    auto geometry = device->createGeometry(vertices, 3, indices, 3);
    device->drawGeometry(*geometry, 0, 3);
    ASSERT_TRUE(device->endScene());
    EXPECT_FALSE(device->endScene());

    ASSERT_EQ(fake.draws().size(), 2u);
    const auto& strip = fake.draws()[0];
    EXPECT_TRUE(strip.screenSpace);
    EXPECT_TRUE(strip.inScene);
    EXPECT_EQ(strip.state.renderState(RenderState::DestBlend), stateValue(Blend::One));
    EXPECT_EQ(strip.state.stageState(0, TextureStageState::ColorOp), stateValue(TextureOp::SelectArg2));
    ASSERT_EQ(strip.vertices.size(), 4u);
    EXPECT_EQ(strip.vertices[3].x, 10.0f);
    const auto& model = fake.draws()[1];
    EXPECT_FALSE(model.screenSpace);
    EXPECT_EQ(model.geometry, geometry.get());
    EXPECT_EQ(model.indexCount, 3u);
    EXPECT_EQ(model.state.renderState(RenderState::DestBlend), stateValue(Blend::InvSrcAlpha));
    // One call for each change of DestBlend; the texture stage call is not counted under this
    // kind.
    EXPECT_EQ(fake.count(DeviceCallKind::SetRenderState), 2u);

    // With recording off the draw call is still accepted but adds nothing, so the two earlier
    // draws stay until the log is cleared.
    fake.setRecording(false);
    device->drawScreenStrip(quad, 4);
    EXPECT_EQ(fake.draws().size(), 2u);
    fake.clearLog();
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(FakeGraphicsTest, TexturesLockAndAreHeldWhileBound)
{
    auto device = makeDevice();
    platform::com::Ref<Texture> texture;
    // Zero levels asks for the full chain. Halving and rounding down gives 100, 50, 25, 12, 6, 3
    // and 1 for the longer side, which makes 7 levels.
    ASSERT_EQ(device->createTexture(100, 50, 0, usage::NONE, Format::X8R8G8B8, Pool::Managed, texture), platform::S_OK);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->levelCount(), 7u);
    SurfaceDesc desc;
    ASSERT_TRUE(texture->getLevelDesc(1, desc));
    EXPECT_EQ(desc.width, 50u);
    EXPECT_EQ(desc.height, 25u);
    EXPECT_EQ(desc.format, Format::X8R8G8B8);
    // Levels count from 0, so 7 is one past the last.
    EXPECT_FALSE(texture->getLevelDesc(7, desc));

    LockedRect locked;
    ASSERT_TRUE(texture->lockRect(0, locked));
    // 100 texels of 4 bytes each.
    EXPECT_EQ(locked.pitch, 400);
    // A level can be locked once at a time, and the unlock below works once for that lock.
    EXPECT_FALSE(texture->lockRect(0, locked));
    static_cast<std::uint8_t*>(locked.bits)[0] = 0x10;
    EXPECT_TRUE(texture->unlockRect(0));
    EXPECT_FALSE(texture->unlockRect(0));
    auto* fakeTexture = static_cast<FakeTexture*>(texture.get());
    EXPECT_EQ(fakeTexture->texels(0)[0], 0x10);

    device->setTexture(0, texture.get());
    EXPECT_EQ(fakeTexture->refCount(), 2u);
    // The raw fakeTexture pointer stays valid after this because stage 0 still holds a reference;
    // it must not be used once the stage is cleared.
    texture.reset();
    EXPECT_EQ(fakeTexture->refCount(), 1u);
    device->setTexture(0, nullptr); // the device's reference was the last one

    struct Failure {
        std::uint32_t width;
        Format format;
        bool scriptedFailure;
        platform::HResult result;
    };
    // The first two are refused for their arguments, a zero width and an unknown format. The third
    // has good arguments and fails by script, which gives a different code.
    for (const Failure f : {Failure{0, Format::A8R8G8B8, false, platform::E_INVALIDARG},
                            Failure{4, Format::Unknown, false, platform::E_INVALIDARG},
                            Failure{4, Format::A8R8G8B8, true, platform::E_OUTOFMEMORY}}) {
        // Set on each pass, so the switch is off for the two argument cases.
        static_cast<FakeDevice&>(*device).failTextureCreation(f.scriptedFailure);
        platform::com::Ref<Texture> none;
        EXPECT_EQ(device->createTexture(f.width, 4, 1, usage::NONE, f.format, Pool::Managed, none), f.result);
        EXPECT_FALSE(none);
    }
}

TEST_F(FakeGraphicsTest, EffectsBuildFromBothSections)
{
    auto device = makeDevice();
    std::string errors;
    EXPECT_NE(device->createEffect("[vertex]\na\n[fragment]\nb\n", errors), nullptr);
    // A source without its fragment section gives no effect and leaves a message in errors.
    EXPECT_EQ(device->createEffect("[vertex]\na\n", errors), nullptr);
    EXPECT_FALSE(errors.empty());
}

} // namespace
