// Graphics on the fake device: creation attempts, read-back, present bookkeeping,
// lights, blending and effect loading.
#include "framework/graphics/Graphics.h"

#include "platform/Service.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"

#include <cmath>

namespace {

using namespace platform::gfx;
using platform::fake::DeviceCallKind;
using platform::fake::fakeGraphics;
using platform::fake::fakeWindows;
using platform::window::WindowHandle;
namespace style = platform::window::style;

// Drives Graphics against a fake window system and a fake graphics driver. The fixture makes a
// real-looking window first, because Graphics creates its device for that window in its
// constructor. Tests set failures on the driver before construction or on the device after it,
// call Graphics, and then read the recorded attempts, calls and state. Settings such as full
// screen and refresh rate are followed by createOrReset, after which the window style and the
// reported rate are checked.
class GraphicsTest : public FakeBackendTest {
protected:
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        fakeWindows().registerClass(platform::window::WindowClass{"test", nullptr});
        // Starts as the wanted client area of 640 x 480 and is widened for the caption and border
        // of the style, so the outer size goes to createWindow.
        platform::window::Rect r{0, 0, 640, 480};
        fakeWindows().adjustWindowRect(r, windowStyle, false);
        window = fakeWindows().createWindow("test", "test", windowStyle, 0, 0, r.width(), r.height());
    }

    // Kept as a constant because the full-screen test compares the restored style with it.
    static constexpr std::uint32_t windowStyle = style::VISIBLE | style::CAPTION | style::SYSMENU;
    WindowHandle window = WindowHandle::None;
};

TEST_F(GraphicsTest, TheFirstAttemptThatSucceedsMakesTheDevice)
{
    // The number of forced failures, whether accelerated devices exist, the attempts expected, and
    // whether a device results.
    struct Case {
        int failures;
        bool hardware;
        std::size_t attempts;
        bool device;
    };
    // One failure moves on to the second attempt. Without hardware the three accelerated attempts
    // fail and the fourth, the reference device, succeeds. Four failures use up the whole list.
    for (const Case c : {Case{0, true, 1, true}, Case{1, true, 2, true}, Case{0, false, 4, true},
                         Case{4, true, 4, false}}) {
        fakeGraphics().failCreationAttempts(c.failures);
        fakeGraphics().setHardwareAvailable(c.hardware);
        // The attempt list keeps growing across the cases, so each case looks at the entries after
        // this mark.
        const std::size_t before = fakeGraphics().creationAttempts().size();
        Graphics graphics(window);
        const auto& attempts = fakeGraphics().creationAttempts();
        // ASSERT, because the loop below indexes the list by the expected count.
        ASSERT_EQ(attempts.size() - before, c.attempts);
        EXPECT_EQ(graphics.device() != nullptr, c.device);
        // Accelerated with mixed, hardware, then software vertex processing; last the reference device.
        const std::pair<DeviceType, VertexProcessing> order[] = {
            {DeviceType::Hardware, VertexProcessing::Mixed},
            {DeviceType::Hardware, VertexProcessing::Hardware},
            {DeviceType::Hardware, VertexProcessing::Software},
            {DeviceType::Reference, VertexProcessing::Software},
        };
        for (std::size_t i = 0; i < c.attempts; ++i) {
            const auto& attempt = attempts[before + i];
            EXPECT_EQ(attempt.type, order[i].first) << i;
            EXPECT_EQ(attempt.processing, order[i].second) << i;
            EXPECT_EQ(attempt.focusWindow, window) << i;
        }
        EXPECT_EQ(attempts.back().succeeded, c.device);
    }
}

TEST_F(GraphicsTest, PresentParametersAskForTheGamesBackBuffer)
{
    Graphics graphics(window);
    const PresentParameters& p = fakeGraphics().device()->parameters();
    EXPECT_EQ(p.backBufferWidth, 640u);
    EXPECT_EQ(p.backBufferHeight, 480u);
    EXPECT_EQ(p.backBufferFormat, Format::A8R8G8B8);
    EXPECT_EQ(p.swapEffect, SwapEffect::Discard);
    EXPECT_TRUE(p.windowed);
    EXPECT_TRUE(p.enableAutoDepthStencil);
    EXPECT_EQ(p.autoDepthStencilFormat, Format::D16);
    EXPECT_EQ(p.fullscreenRefreshRate, 0u);
    EXPECT_EQ(p.presentationInterval, PresentInterval::One);
    EXPECT_EQ(p.deviceWindow, window);
}

// With no driver the constructor leaves the device null, and createOrReset must report false
// instead of using it.
TEST_F(GraphicsTest, WithoutADriverNothingIsAttempted)
{
    fakeGraphics().setDriverAvailable(false);
    Graphics graphics(window);
    EXPECT_EQ(graphics.device(), nullptr);
    EXPECT_FALSE(graphics.createOrReset());
    EXPECT_TRUE(fakeGraphics().creationAttempts().empty());
}

TEST_F(GraphicsTest, ReadBackFailuresGiveZero)
{
    Graphics graphics(window);
    // The failures can be set only now, as the device does not exist before Graphics is built. The
    // createOrReset call then repeats the queries.
    auto& device = *fakeGraphics().device();
    device.failBackBufferQuery(true);
    device.failDisplayModeQuery(true);
    // Failed queries do not make the reset itself fail; they show up as zero sizes and a zero
    // rate.
    ASSERT_TRUE(graphics.createOrReset());
    EXPECT_EQ(graphics.width(), 0);
    EXPECT_EQ(graphics.height(), 0);
    EXPECT_EQ(graphics.refreshRate(), 0);
}

TEST_F(GraphicsTest, AFailedResetReportsFalse)
{
    Graphics graphics(window);
    // One failing reset, then success: the failure must leave the device in a condition to be
    // reset again.
    fakeGraphics().device()->failResets(1);
    EXPECT_FALSE(graphics.createOrReset());
    EXPECT_TRUE(graphics.createOrReset());
}

// Each successful present swaps the surface that GDI draws to, so after 1 or 3 presents it is
// hidden and one more brings it back. After 0 or 2 it is already visible and nothing is presented.
TEST_F(GraphicsTest, PresentIfGdiHiddenPresentsOnlyAfterAnOddNumberOfPresents)
{
    struct Case {
        int presentsBefore;
        bool presents;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{3, true}}) {
        // A new object per case starts the bookkeeping from zero.
        Graphics graphics(window);
        auto& device = *fakeGraphics().device();
        for (int i = 0; i < c.presentsBefore; ++i) {
            graphics.present();
        }
        const auto before = device.presentCount();
        graphics.presentIfGdiHidden();
        EXPECT_EQ(device.presentCount() - before, c.presents ? 1u : 0u) << c.presentsBefore;
    }
}

TEST_F(GraphicsTest, AFailedPresentLeavesTheGdiSurfaceWhereItWas)
{
    Graphics graphics(window);
    auto& device = *fakeGraphics().device();
    // A lost device makes present() fail. Had the failure been counted as a swap, the later
    // presentIfGdiHidden would present once.
    device.setCooperativeLevel(CooperativeLevel::Lost);
    EXPECT_FALSE(graphics.present());
    device.setCooperativeLevel(CooperativeLevel::Ok);
    // Taken after the failed call, so the comparison covers presentIfGdiHidden alone.
    const auto before = device.presentCount();
    graphics.presentIfGdiHidden();
    EXPECT_EQ(device.presentCount(), before);
}

TEST_F(GraphicsTest, ClearCoversTargetAndDepth)
{
    Graphics graphics(window);
    auto& device = *fakeGraphics().device();
    graphics.clear(0xFF102030);
    // The clear must be the last call on the device; anything issued after it would be read here
    // instead.
    const auto& call = device.calls().back();
    EXPECT_EQ(call.kind, DeviceCallKind::Clear);
    EXPECT_EQ(call.a, clearflag::TARGET | clearflag::ZBUFFER);
    EXPECT_EQ(call.b, 0xFF102030u);
    EXPECT_EQ(call.c, 0u);
    EXPECT_EQ(call.z, 1.0f);
}

TEST_F(GraphicsTest, TheWhiteLightIsDirectionalAlongTheNormalisedVector)
{
    Graphics graphics(window);
    auto& device = *fakeGraphics().device();
    // Switched off first, so the check at the end shows that setWhiteLight turns lighting on
    // itself.
    device.setRenderState(RenderState::Lighting, 0);
    graphics.setWhiteLight(0, LightType::Directional, -1, -1, -1, 1000);
    const LightSlot& slot = device.state().lights[0];
    EXPECT_TRUE(slot.enabled);
    EXPECT_EQ(slot.light.type, LightType::Directional);
    // The vector (-1, -1, -1) has length sqrt(3), so each component becomes about -0.577. The
    // position keeps the raw -1.
    const float n = -1.0f / std::sqrt(3.0f);
    EXPECT_NEAR(slot.light.direction.x, n, 1e-6);
    EXPECT_NEAR(slot.light.direction.y, n, 1e-6);
    EXPECT_NEAR(slot.light.direction.z, n, 1e-6);
    EXPECT_EQ(slot.light.position.x, -1.0f);
    EXPECT_EQ(slot.light.diffuse.r, 1.0f);
    EXPECT_EQ(slot.light.diffuse.a, 1.0f);
    EXPECT_EQ(slot.light.specular.r, 0.0f);
    EXPECT_EQ(slot.light.ambient.g, 0.0f);
    EXPECT_EQ(slot.light.attenuation0, 0.0f);
    EXPECT_EQ(slot.light.range, 1000.0f);
    EXPECT_EQ(device.state().renderState(RenderState::Lighting), 1u);
}

TEST_F(GraphicsTest, SetLightFillsOnlyTypeDiffusePositionDirectionAndRange)
{
    Graphics graphics(window);
    auto& device = *fakeGraphics().device();
    // Slot 3 shows that the index is honoured and that slot 0 stays disabled. The direction (0, 0,
    // 5) is normalised to (0, 0, 1), while the position is taken as given.
    graphics.setLight(3, LightType::Spot, 1, 2, 3, 0, 0, 5, 0.1f, 0.2f, 0.3f, 0.4f, 250);
    const LightSlot& slot = device.state().lights[3];
    EXPECT_TRUE(slot.enabled);
    EXPECT_FALSE(device.state().lights[0].enabled);
    const Light& l = slot.light;
    EXPECT_EQ(l.type, LightType::Spot);
    EXPECT_EQ(l.position.x, 1.0f);
    EXPECT_EQ(l.position.y, 2.0f);
    EXPECT_EQ(l.position.z, 3.0f);
    EXPECT_EQ(l.direction.x, 0.0f);
    EXPECT_EQ(l.direction.y, 0.0f);
    EXPECT_FLOAT_EQ(l.direction.z, 1.0f);
    EXPECT_EQ(l.diffuse.r, 0.1f);
    EXPECT_EQ(l.diffuse.g, 0.2f);
    EXPECT_EQ(l.diffuse.b, 0.3f);
    EXPECT_EQ(l.diffuse.a, 0.4f);
    EXPECT_EQ(l.range, 250.0f);
    // Fields without a parameter must be zeroed; left unset they would hold arbitrary values.
    for (const float zero : {l.specular.r, l.specular.a, l.ambient.r, l.ambient.a, l.falloff, l.attenuation0,
                             l.attenuation1, l.attenuation2, l.theta, l.phi}) {
        EXPECT_EQ(zero, 0.0f);
    }
    EXPECT_EQ(device.state().renderState(RenderState::Lighting), 1u);
}

TEST_F(GraphicsTest, BlendModeIsAdditiveOrOrdinary)
{
    Graphics graphics(window);
    auto& device = *fakeGraphics().device();
    // Additive comes first, so the second pass shows that the ordinary mode replaces the
    // destination factor.
    for (const bool additive : {true, false}) {
        graphics.setBlendMode(additive);
        EXPECT_EQ(device.state().renderState(RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(device.state().renderState(RenderState::SrcBlend), stateValue(Blend::SrcAlpha));
        EXPECT_EQ(device.state().renderState(RenderState::DestBlend),
                  stateValue(additive ? Blend::One : Blend::InvSrcAlpha));
    }
}

TEST_F(GraphicsTest, FullScreenTakesTheStyleAwayAndWindowedPutsItBack)
{
    Graphics graphics(window);
    graphics.setFullscreen(true);
    graphics.setRefreshRate(60);
    ASSERT_TRUE(graphics.createOrReset());
    // The caption and system menu bits are gone in full screen; only VISIBLE remains.
    EXPECT_EQ(fakeWindows().getWindowStyle(window), style::VISIBLE);
    EXPECT_EQ(graphics.refreshRate(), 60);
    graphics.setFullscreen(false);
    graphics.setRefreshRate(0);
    ASSERT_TRUE(graphics.createOrReset());
    EXPECT_EQ(fakeWindows().getWindowStyle(window), windowStyle);
    // A requested rate of 0 means no fixed rate, so the value read back is the desktop's.
    EXPECT_EQ(graphics.refreshRate(), static_cast<int>(fakeGraphics().desktopRefreshRate()));
}

TEST_F(GraphicsTest, LoadEffectReportsMissingAndBrokenFiles)
{
    test::ScratchFolder folder;
    // An effect file holds a vertex and a fragment section. The broken one lacks the second, which
    // is what its error text is checked for.
    folder.write("good.fx", "[vertex]\nvoid main() {}\n[fragment]\nvoid main() {}\n");
    folder.write("broken.fx", "[vertex]\nvoid main() {}\n");
    const std::string good = folder.file("good.fx");
    const std::string broken = folder.file("broken.fx");
    Graphics graphics(window);
    struct Case {
        std::string path;
        bool loads;
        const char* caption;
    };
    const Case cases[] = {
        {good, true, ""},
        {folder.file("missing.fx"), false, "Shader File Not Found"},
        {broken, false, "Shader Compile Error"},
    };
    for (const Case& c : cases) {
        // Take the quit message an earlier case posted, so that each case shows its own.
        platform::window::Message pending;
        // Peeking removes the message, so the loop ends when the queue is empty.
        while (fakeWindows().peekMessage(pending)) {
        }
        ASSERT_FALSE(fakeWindows().quitPosted());
        // Earlier boxes stay in the list, so the test compares counts instead of expecting an
        // empty list.
        const std::size_t boxes = fakeWindows().messageBoxes().size();
        EXPECT_EQ(graphics.loadEffect(c.path) != nullptr, c.loads) << c.path;
        if (c.loads) {
            EXPECT_EQ(fakeWindows().messageBoxes().size(), boxes);
            EXPECT_FALSE(fakeWindows().quitPosted());
            // A successful load must leave no box and no quit message; the checks below are for
            // failures.
            continue;
        }
        ASSERT_EQ(fakeWindows().messageBoxes().size(), boxes + 1);
        const auto& box = fakeWindows().messageBoxes().back();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.owner, WindowHandle::None);
        // A missing file is reported by its path, a compile error by text that names the absent
        // section.
        if (std::string(c.caption) == "Shader File Not Found") {
            EXPECT_EQ(box.text, c.path);
        } else {
            EXPECT_NE(box.text.find("[fragment]"), std::string::npos);
        }
        EXPECT_TRUE(fakeWindows().quitPosted());
        // Both failures ask the program to end with exit code 1, besides returning null.
        EXPECT_EQ(fakeWindows().quitCode(), 1);
    }
}

} // namespace
