// Graphics::loadTexture on the fake device: a texture with the loader's defaults, or null.
#include "framework/graphics/Graphics.h"

#include "platform/fake/FakeCodecs.h"
#include "platform/fake/FakeWindowSystem.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"

namespace {

using namespace platform::gfx;
using platform::fake::fakeWindows;

// Loads pictures through Graphics::loadTexture and checks the resulting texture, or the null
// reference when loading fails. A window and a Graphics object with a working device come first,
// and the files are registered with the fake decoder by their content.
class GraphicsLoadTextureTest : public FakeBackendTest {};

TEST_F(GraphicsLoadTextureTest, LoadsWithDefaultsOrGivesNull)
{
    fakeWindows().registerClass(platform::window::WindowClass{"test", nullptr});
    const auto window = fakeWindows().createWindow("test", "test", platform::window::style::VISIBLE, 0, 0, 640, 480);
    Graphics graphics(window);
    ASSERT_NE(graphics.device(), nullptr);
    test::ScratchFolder folder;
    folder.write("a.png", "picture a");
    folder.write("broken.png", "not a picture");
    // The key is the file's content, "picture a", not its name; broken.png has content that is not
    // registered.
    platform::fake::fakeImageCodec().addImage("picture a", 100, 50, 0xFFFFFFFFu, false);

    const platform::com::Ref<Texture> texture = graphics.loadTexture(folder.file("a.png"));
    ASSERT_TRUE(texture);
    SurfaceDesc desc;
    ASSERT_TRUE(texture->getLevelDesc(0, desc));
    // 100 x 50 is enlarged to 128 x 64, powers of two, and the larger side gives 8 levels.
    EXPECT_EQ(desc.width, 128u);
    EXPECT_EQ(desc.height, 64u);
    EXPECT_EQ(desc.format, Format::X8R8G8B8);
    EXPECT_EQ(desc.pool, Pool::Managed);
    EXPECT_EQ(texture->levelCount(), 8u);
    // The returned reference is the sole owner, so the texture goes away with it.
    EXPECT_EQ(texture->refCount(), 1u);

    EXPECT_FALSE(graphics.loadTexture(folder.file("broken.png")));
    EXPECT_FALSE(graphics.loadTexture(folder.file("missing.png")));
}

} // namespace
