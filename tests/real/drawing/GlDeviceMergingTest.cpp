// The GL device's merged draws: a mixed sequence of screen quads, text, rectangles and
// models of several materials, with state changes and blended overlaps between them,
// gives the same pixels with merging on as with every draw sent on its own, in far
// fewer GL draws; state toggles, texture updates and a model going between draws
// show as they were drawn. The merged frame is written to merged-frame.png in the build
// folder to look at.
#include "GameDrawingState.h"
#include "PngFiles.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/ScreenQuad.h"
#include "framework/drawing/Texture.h"
#include "framework/graphics/Graphics.h"
#include "platform/Service.h"
#include "platform/gfx/ModelMesh.h"
#include "platform/gl/GlDevice.h"
#include "platform/sdl/RealBackend.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace platform::gfx;
using platform::window::WindowSystem;

// Ends in a slash because file names are joined to it by plain concatenation.
const std::string MEDIA = std::string(VALMORET_SOURCE_DIR) + "/data/Media/";
const std::string CHARSET = "0123456789@?{}ABCDEFGHIJKLMNOPQRSTUVWXYZ=.";

// Every message goes to the default handling, so the window does nothing of its own that could
// disturb a frame.
platform::window::LResult passOn(platform::window::WindowHandle window, platform::window::MessageKind kind,
                                 platform::window::WParam wParam, platform::window::LParam lParam)
{
    return platform::Service<WindowSystem>::get().defaultWindowProc(window, kind, wParam, lParam);
}

// One window and device for the suite, with the game's models, font and icon.
class GlDeviceMerging : public ::testing::Test {
protected:
    // The order matters: the backend comes first because the window system is fetched from the
    // service it fills, the class is registered before a window names it, and the window exists
    // before Graphics is built on it.
    static void SetUpTestSuite()
    {
        platform::real::installRealBackend();
        WindowSystem& windows = platform::Service<WindowSystem>::get();
        windows.registerClass({"merging", &passOn});
        const std::uint32_t style = platform::window::style::VISIBLE | platform::window::style::CAPTION;
        platform::window::Rect rect{0, 0, 640, 480};
        // The rectangle starts as the wanted 640 x 480 drawing area and grows by the frame and
        // caption, so the size passed to createWindow is the outer one. Passing 640 x 480 directly
        // would leave a smaller area than the pixel checks count on.
        windows.adjustWindowRect(rect, style, false);
        window = windows.createWindow("merging", "merging", style, 0, 0, rect.width(), rect.height());
        graphics = new Graphics(window);
    }

    static void TearDownTestSuite()
    {
        // Graphics was built on the window, so it goes first. Both pointers are shared by the
        // whole suite and are released only here.
        delete graphics;
        graphics = nullptr;
        platform::Service<WindowSystem>::get().destroyWindow(window);
    }

    void SetUp() override
    {
        // When this fails, SetUp returns at once and gl stays null, which is why TearDown tests
        // it.
        ASSERT_NE(graphics->device(), nullptr);
        device = graphics->device();
        // The cast is unchecked and relies on the real backend having been installed in
        // SetUpTestSuite.
        gl = static_cast<platform::real::GlDevice*>(device);
        gl->setMergingDraws(true);
        testsupport::setGameState(*device);
    }

    void TearDown() override
    {
        // Runs even when an assertion ended the test early, so merging that was switched off does
        // not leak into the next test on the shared device.
        if (gl != nullptr)
            gl->setMergingDraws(true);
    }

    // The frame's pixels after clearing, drawing and ending the scene.
    template <class Draw>
    std::vector<Argb> frame(Draw&& draw)
    {
        // States live on in the shared device, so they are set again for each frame. Two calls
        // with the same draw therefore start alike, whatever the first one left behind.
        testsupport::setGameState(*device);
        device->setViewport({0, 0, 640, 480, 0.0f, 1.0f});
        device->clear(clearflag::TARGET | clearflag::ZBUFFER, 0xFF000000u, 1.0f, 0);
        device->beginScene();
        draw();
        device->endScene();
        // Read only after endScene, so the result must hold every draw of the frame, including
        // those that were still waiting to be merged.
        return gl->readBackBuffer();
    }

    static platform::window::WindowHandle window;
    static Graphics* graphics;
    // The same object as gl, seen through the general interface. Graphics owns it, so neither
    // pointer is deleted here.
    Device* device = nullptr;
    platform::real::GlDevice* gl = nullptr;
};

platform::window::WindowHandle GlDeviceMerging::window = platform::window::WindowHandle::None;
Graphics* GlDeviceMerging::graphics = nullptr;

// Counts pixels that are not black. Alpha is masked off, so the clear colour 0xFF000000 counts as
// unlit.
int litPixels(const std::vector<Argb>& pixels)
{
    int lit = 0;
    for (const Argb p : pixels)
        lit += (p & 0xFFFFFFu) != 0 ? 1 : 0;
    return lit;
}

// Where two frames first differ, for the failure message.
std::string firstDifference(const std::vector<Argb>& a, const std::vector<Argb>& b)
{
    // Turns an index into a position for a frame 640 wide: index 1283 is (3, 2). The colours are
    // printed in decimal.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "(" + std::to_string(i % 640) + ", " + std::to_string(i / 640) + "): " + std::to_string(a[i]) +
                   " against " + std::to_string(b[i]);
    // Reached when the shared length is equal throughout, so only the sizes can differ.
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// A model's subsets drawn one by one, so that a sequence can stop inside a model.
void drawSubsets(Device& device, const ModelMesh& model, const std::vector<MeshMaterial>& materials,
                 const Matrix& world, std::uint32_t count)
{
    // Set once, since the transform holds for all the subsets that follow.
    device.setTransform(TransformKind::World, world);
    // Stops at the smaller of count and the model's own number of subsets; materials must have an
    // entry for each one drawn.
    for (std::uint32_t i = 0; i < count && i < model.subsetCount(); ++i) {
        const MeshMaterial& m = materials[i];
        // The diffuse colour is given twice, the second time as the ambient colour.
        device.setMaterial({m.diffuse, m.diffuse, m.specular, m.emissive, m.power});
        device.setTexture(0, nullptr);
        model.drawSubset(i);
    }
}

// One sequence is drawn twice with the same objects, first merged and then draw by draw, so any
// difference in pixels comes from the merging alone.
TEST_F(GlDeviceMerging, MixedSequenceGivesTheSamePixelsMergedOrNot)
{
    Mesh background(device, MEDIA + "Model/bg1.x");
    Mesh bullet(device, MEDIA + "Model/bullet1.x");
    Mesh explosion(device, MEDIA + "Model/crash_1.x");
    Mesh spark(device, MEDIA + "Model/crash_2.x");
    ::Texture icon(device, MEDIA + "Texture/ship.png");
    BitmapFont font(device, MEDIA + "Font/fonts.png", nullptr, CHARSET, 0.03125f, 0.14285715f, 8, 8, 2, 2);
    std::unique_ptr<ModelMesh> enemy;
    std::vector<MeshMaterial> enemyMaterials;
    ASSERT_EQ(loadMeshFromX(*device, MEDIA + "Model/obj1.x", enemy, enemyMaterials), platform::S_OK);
    // The sequence depends on three parts: it stops one enemy after two of them and indexes the
    // materials up to 2 directly.
    ASSERT_EQ(enemy->subsetCount(), 3u);
    ASSERT_EQ(bullet.getMaterialCount(), 3u);
    ASSERT_NE(font.getTexture()->getTexture(), nullptr);

    const auto sequence = [&] {
        for (int i = 0; i < 4; ++i)
            background.drawAt(0, -800, -30.0f + 60.0f * static_cast<float>(i), 40, 40, 40, 0.125f, 0, 0.02f, 8, 1.0f,
                              true);
        // Half-transparent explosions and sparks, crowded so that they overlap.
        for (int i = 0; i < 24; ++i) {
            // Two sparks, then an explosion, over and over, so the model changes within the
            // overlapping crowd and a merge that reordered the draws would change the blended
            // result.
            Mesh& effect = i % 3 == 2 ? explosion : spark;
            // Six columns and four rows, 3 units apart: x runs from -10 to 5 and z from 0 to 9.
            // The next-to-last argument climbs from 0.3 to 0.76, so neighbours do not look alike.
            effect.drawAt(-10.0f + static_cast<float>(i % 6) * 3.0f, -600, static_cast<float>(i / 6) * 3.0f, 1.5f, 1,
                          1.5f, 0, 0.05f * static_cast<float>(i), 0, 15, 0.3f + 0.02f * static_cast<float>(i), i == 7);
        }
        // Enemies whole, one stopped after two of its three parts, one in wireframe.
        for (int i = 0; i < 5; ++i)
            drawSubsets(*device, *enemy, enemyMaterials,
                        Mesh::worldMatrix({-30.0f + 8.0f * static_cast<float>(i), -200, 20}, {3, 3, 3},
                                          {0.125f, 0.1f * static_cast<float>(i), 0}, 15),
                        i == 2 ? 2u : 3u);
        // An enemy whose parts each stand somewhere else.
        for (std::uint32_t part = 0; part < 3; ++part) {
            // The transform changes between parts of one model, at x -20, -14 and -8, so a merge
            // must keep a transform for each part and not one for the whole model.
            device->setTransform(TransformKind::World,
                                 Mesh::worldMatrix({-20.0f + 6.0f * static_cast<float>(part), -200, 0}, {3, 3, 3},
                                                   {0.125f, 0, 0}, 15));
            const MeshMaterial& m = enemyMaterials[part];
            device->setMaterial({m.diffuse, m.diffuse, m.specular, m.emissive, m.power});
            enemy->drawSubset(part);
        }
        // Fill mode applies to a whole GL draw, so the solid enemies before and after this one
        // cannot share its draw.
        device->setRenderState(RenderState::FillMode, stateValue(FillMode::Wireframe));
        drawSubsets(*device, *enemy, enemyMaterials, Mesh::worldMatrix({20, -200, -20}, {4, 4, 4}, {0, 0, 0}, 0), 3);
        device->setRenderState(RenderState::FillMode, stateValue(FillMode::Solid));
        // Bullets in a crowd, some drawn twice at the same place, with depth writes off for a while.
        for (int i = 0; i < 40; ++i) {
            // Falls in the middle of a row, so the change splits a run of otherwise alike bullets:
            // 0 to 24 write depth, 25 to 39 do not.
            if (i == 25)
                device->setRenderState(RenderState::ZWriteEnable, 0);
            const float x = -40.0f + static_cast<float>(i % 10) * 4.0f;
            bullet.drawAt(x, -100, -30.0f + static_cast<float>(i / 10) * 2.0f, 2, 2, 2, 0, 0.02f * i, 0, 15, 1.0f,
                          false);
            // Bullets 0, 7, 14, 21, 28 and 35 get a second copy at the very same depth, the last
            // two with depth writes off. The outcome hangs on draw order and on both paths
            // computing identical depths.
            if (i % 7 == 0)
                bullet.drawAt(x, -100, -30.0f + static_cast<float>(i / 10) * 2.0f, 2, 2, 2, 0, 0.02f * i, 0, 15,
                              0.5f, false);
        }
        device->setRenderState(RenderState::ZWriteEnable, 1);
        // Lighting off and no culling for two bullets.
        device->setRenderState(RenderState::Lighting, 0);
        device->setRenderState(RenderState::CullMode, stateValue(CullMode::None));
        bullet.drawAt(30, -90, 30, 5, 5, 5, 0.25f, 0, 0, 15, 1.0f, false);
        bullet.drawAt(36, -90, 30, 5, 5, 5, 0.5f, 0, 0, 15, 1.0f, false);
        device->setRenderState(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
        device->setRenderState(RenderState::Lighting, 1);
        // Text over overlapping rectangles, icons, and text again.
        for (int i = 0; i < 6; ++i)
            font.drawTextShadow("1000", 100.0f + 5.0f * static_cast<float>(i), 300.0f + 3.0f * static_cast<float>(i),
                                0x80FFFFFFu + static_cast<std::uint32_t>(i) * 0x10000000u, 0x80000000u);
        // This bar covers rows 10 to 13 and the red one rows 8 to 11, so they blend on rows 10 and
        // 11 and their order shows.
        drawRect(device, 2, 10, 240, 4, 0x80404040u);
        drawRect(device, 0, 8, 200, 4, 0xC0FF0000u);
        icon.drawAt(500, 0, 0xFFFFFFFFu);
        icon.drawAt(520, 8, 0x80FFFFFFu);
        font.drawTextShadow("HIGH SCORE 0123456789", 200, 0, 0x00000000u, 0xFFFFFFFFu);
    };

    // The counter only runs upwards, so each frame's share is a difference. With 10 before, 40
    // after the merged frame and 240 after the single one, the shares are 30 and 200.
    const std::uint64_t before = gl->glDrawCalls();
    const std::vector<Argb> merged = frame(sequence);
    const std::uint64_t mergedDraws = gl->glDrawCalls() - before;
    gl->setMergingDraws(false);
    const std::vector<Argb> single = frame(sequence);
    const std::uint64_t singleDraws = gl->glDrawCalls() - before - mergedDraws;

    // The picture's fixed size and the positions in the failure message both rely on this.
    ASSERT_EQ(merged.size(), 640u * 480u);
    Image picture;
    picture.width = 640;
    picture.height = 480;
    picture.pixels = merged;
    testsupport::writeFile(std::string(VALMORET_BINARY_DIR) + "/merged-frame.png", testsupport::encodePng(picture));
    // More than 153600 pixels must be lit; otherwise two equally empty frames would pass the
    // comparison below.
    EXPECT_GT(litPixels(merged), 640 * 480 / 2);
    EXPECT_TRUE(merged == single) << firstDifference(merged, single);
    // At least a fourfold saving: 50 merged draws need 201 or more single ones.
    EXPECT_LT(mergedDraws * 4, singleDraws) << mergedDraws << " merged, " << singleDraws << " single";
}

// Each state change gets its own 40-pixel square, so the pixel read at a square's centre tells
// which change went missing.
TEST_F(GlDeviceMerging, StateTogglesBetweenMergedDrawsReachGl)
{
    device->setRenderState(RenderState::AlphaTestEnable, 0);
    device->setRenderState(RenderState::ZEnable, 1);
    const auto pixels = frame([&] {
        // Blending on, off, on: a blue half over red, then opaque green, then half blue over green.
        drawRect(device, 0, 0, 40, 40, 0xFFFF0000u);
        // Alpha 0x80 is 128/255, which leaves 127 of the red and adds 128 of blue: 0x7F0080.
        drawRect(device, 0, 0, 40, 40, 0x800000FFu);
        device->setRenderState(RenderState::AlphaBlendEnable, 0);
        // With blending off the low alpha is ignored and the green is full. Were this merged into
        // the blended draws, only about 32 of 255 would show.
        drawRect(device, 40, 0, 40, 40, 0x2000FF00u);
        device->setRenderState(RenderState::AlphaBlendEnable, 1);
        drawRect(device, 80, 0, 40, 40, 0xFF00FF00u);
        drawRect(device, 80, 0, 40, 40, 0x800000FFu);
        // Depth writes off: a later quad behind the first still shows; on again: it hides.
        device->setRenderState(RenderState::ZWriteEnable, 0);
        drawRect(device, 0, 60, 40, 40, 0xFFFFFFFFu);
        device->setRenderState(RenderState::ZWriteEnable, 1);
        // The rectangles share one depth, so only Less can tell whether white wrote it. With
        // LessEqual red would win in both squares.
        device->setRenderState(RenderState::ZFunc, stateValue(CompareFunc::Less));
        drawRect(device, 0, 60, 40, 40, 0xFFFF0000u);
        drawRect(device, 40, 60, 40, 40, 0xFFFFFFFFu);
        drawRect(device, 40, 60, 40, 40, 0xFFFF0000u);
        device->setRenderState(RenderState::ZFunc, stateValue(CompareFunc::LessEqual));
        // Culling: a strip that runs counter-clockwise hides, shows with culling off, hides again.
        const ScreenVertex backwards[4] = {{0, 120, 0, 1, 0xFFFFFF00u, 0, 0},
                                           {0, 160, 0, 1, 0xFFFFFF00u, 0, 0},
                                           {40, 120, 0, 1, 0xFFFFFF00u, 0, 0},
                                           {40, 160, 0, 1, 0xFFFFFF00u, 0, 0}};
        // The corners run top left, bottom left, top right, bottom right, which turns the strip
        // counter-clockwise on screen.
        device->drawScreenStrip(backwards, 4);
        device->setRenderState(RenderState::CullMode, stateValue(CullMode::None));
        ScreenVertex shown[4];
        std::memcpy(shown, backwards, sizeof shown);
        for (ScreenVertex& v : shown)
            v.x += 40;
        device->drawScreenStrip(shown, 4);
        device->setRenderState(RenderState::CullMode, stateValue(CullMode::CounterClockwise));
        // The array is changed right after it was drawn, while that draw may still be waiting. The
        // device must have taken its own copy, or the strip expected at x 40 would move to 80.
        for (ScreenVertex& v : shown)
            v.x += 40;
        device->drawScreenStrip(shown, 4);
    });
    const auto at = [&pixels](int x, int y) { return pixels[static_cast<std::size_t>(y) * 640 + x] & 0xFFFFFFu; };
    // Allows each colour channel to be off by 2, for the rounding of blending.
    const auto near = [](Argb actual, Argb expected) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 2)
                return false;
        return true;
    };
    EXPECT_TRUE(near(at(20, 20), 0x7F0080u)) << std::hex << at(20, 20);
    EXPECT_EQ(at(60, 20), 0x00FF00u);
    EXPECT_TRUE(near(at(100, 20), 0x007F80u)) << std::hex << at(100, 20);
    EXPECT_EQ(at(20, 80), 0xFF0000u);  // white wrote no depth: red in front of it passes Less
    EXPECT_EQ(at(60, 80), 0xFFFFFFu);  // white wrote depth: red at the same depth fails Less
    EXPECT_EQ(at(20, 140), 0x000000u); // culled
    EXPECT_EQ(at(60, 140), 0xFFFF00u); // not culled
    EXPECT_EQ(at(100, 140), 0x000000u);
}

TEST_F(GlDeviceMerging, ATextureChangedBetweenDrawsShowsEachDrawsTexels)
{
    platform::com::Ref<platform::gfx::Texture> texture;
    ASSERT_EQ(device->createTexture(4, 4, 1, usage::NONE, Format::A8R8G8B8, Pool::Managed, texture), platform::S_OK);
    const auto fill = [&texture](Argb colour) {
        LockedRect locked;
        // An assertion in a lambda leaves only the lambda, so the test itself goes on after a
        // failure here.
        ASSERT_TRUE(texture->lockRect(0, locked));
        // Writes 16 texels in one run, which fits only while a row is exactly 16 bytes, with no
        // padding.
        for (int i = 0; i < 16; ++i)
            static_cast<Argb*>(locked.bits)[i] = colour;
        ASSERT_TRUE(texture->unlockRect(0));
    };
    fill(0xFFFF0000u);
    const auto pixels = frame([&] {
        device->setTexture(0, texture.get());
        drawQuad(device, 0, 0, 40, 40, 0, 0, 1, 1, 0xFFFFFFFFu);
        // The first quad may still be waiting with this texture bound. It has to be sent before
        // the new texels arrive, or both quads would come out green.
        fill(0xFF00FF00u);
        drawQuad(device, 40, 0, 40, 40, 0, 0, 1, 1, 0xFFFFFFFFu);
        device->setTexture(0, nullptr);
    });
    EXPECT_EQ(pixels[20 * 640 + 20] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(pixels[20 * 640 + 60] & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(GlDeviceMerging, ATextureMadeAfterAnotherWentIsTheOneDrawn)
{
    // GL may give the new texture the name of the one that went; the device must bind it all the same.
    const auto solid = [this](Argb colour) {
        platform::com::Ref<platform::gfx::Texture> texture;
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT can only leave a
        // function that returns none.
        EXPECT_EQ(device->createTexture(4, 4, 1, usage::NONE, Format::A8R8G8B8, Pool::Managed, texture),
                  platform::S_OK);
        LockedRect locked;
        EXPECT_TRUE(texture->lockRect(0, locked));
        for (int i = 0; i < 16; ++i)
            static_cast<Argb*>(locked.bits)[i] = colour;
        EXPECT_TRUE(texture->unlockRect(0));
        return texture;
    };
    const auto pixels = frame([&] {
        platform::com::Ref<platform::gfx::Texture> first = solid(0xFFFF0000u);
        device->setTexture(0, first.get());
        drawQuad(device, 0, 0, 40, 40, 0, 0, 1, 1, 0xFFFFFFFFu);
        device->setTexture(0, nullptr);
        // Unbinding and then dropping the reference lets the first texture go before the second is
        // made, which is what gives GL the chance to reuse its name.
        first.reset();
        platform::com::Ref<platform::gfx::Texture> second = solid(0xFF00FF00u);
        device->setTexture(0, second.get());
        drawQuad(device, 40, 0, 40, 40, 0, 0, 1, 1, 0xFFFFFFFFu);
        device->setTexture(0, nullptr);
    });
    EXPECT_EQ(pixels[20 * 640 + 20] & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(pixels[20 * 640 + 60] & 0xFFFFFFu, 0x00FF00u);
}

TEST_F(GlDeviceMerging, AModelReleasedWhileItsDrawWaitsIsStillDrawn)
{
    const auto pixels = frame([&] {
        // Lives only inside the lambda, so it is destroyed before frame calls endScene, while its
        // draws may still be waiting.
        Mesh bullet(device, MEDIA + "Model/bullet1.x");
        ASSERT_EQ(bullet.getMaterialCount(), 3u);
        bullet.drawAt(0, -100, 0, 10, 10, 10, 0, 0, 0, 15, 1.0f, false);
        bullet.drawAt(20, -100, 0, 10, 10, 10, 0, 0, 0, 15, 1.0f, false);
    });
    EXPECT_NE(pixels[240 * 640 + 320] & 0xFFFFFFu, 0u);
    // The second bullet stands 20 units to the right, at 6.4 pixels a unit: 128 pixels from the
    // centre.
    EXPECT_NE(pixels[240 * 640 + 320 + 128] & 0xFFFFFFu, 0u);
}

} // namespace
