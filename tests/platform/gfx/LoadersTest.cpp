// Textures and models made from files and bytes on the fake device, with the fake decoders.
#include "platform/fake/FakeCodecs.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/gfx/ModelMesh.h"
#include "platform/gfx/TextureLoader.h"
#include "support/FakeBackendTest.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace platform::gfx;
using platform::com::Ref;

// Runs the texture and model loaders against a fake device, with decoders that recognise byte
// strings the tests register beforehand. A test first adds a picture or model under a short key,
// then passes that key as if it were file content, so no real image or mesh data is needed.
// Results are checked through what the fakes keep: texel bytes, recorded draws and a decode count.
// The fixture brings the fake backend up before the device and drops the device before the
// backend.
class LoadersTest : public FakeBackendTest {
protected:
    void SetUp() override
    {
        FakeBackendTest::SetUp();
        PresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        device = std::make_unique<platform::fake::FakeDevice>(parameters);
    }
    void TearDown() override
    {
        device.reset();
        FakeBackendTest::TearDown();
    }

    // gtest builds a new fixture for each test, so recorded draws and a forced creation failure do
    // not carry over into the next one.
    std::unique_ptr<platform::fake::FakeDevice> device;
};

// Reads one texel as a 32-bit value by its byte offset in the level: with a width of 4, x 3 and y
// 1 give (1 * 4 + 3) * 4 = 28. The texture must come from the fake device, as the cast is
// unchecked, and the level must exist and hold four bytes a texel.
std::uint32_t texelAt(const Texture& texture, std::uint32_t level, std::uint32_t x, std::uint32_t y)
{
    const auto& fake = static_cast<const platform::fake::FakeTexture&>(texture);
    SurfaceDesc desc;
    texture.getLevelDesc(level, desc);
    std::uint32_t texel = 0;
    std::memcpy(&texel, fake.texels(level).data() + (static_cast<std::size_t>(y) * desc.width + x) * 4, 4);
    return texel;
}

TEST_F(LoadersTest, TextureFromBytesReportsThePictureAndFillsItsSurface)
{
    // A 3 x 1 picture: blue, green, red; without alpha.
    Image picture;
    picture.width = 3;
    picture.height = 1;
    picture.pixels = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    platform::fake::fakeImageCodec().addImage("three", picture);
    struct Case {
        const char* name;
        TextureLoadOptions options;
        std::uint32_t width, height, levels;
        Format format;
    };
    TextureLoadOptions oneLevel;
    oneLevel.mipLevels = 1;
    TextureLoadOptions exact;
    exact.width = 3;
    exact.height = 1;
    exact.format = Format::A8R8G8B8;
    // Without a size asked for, 3 rounds up to 4, and the full chain is 4, 2, 1: three levels. The
    // exact size stays 3 wide, and its chain is 3, 1: two levels.
    const Case cases[] = {
        {"defaults", {}, 4, 1, 3, Format::X8R8G8B8},
        {"one level", oneLevel, 4, 1, 1, Format::X8R8G8B8},
        {"exact size", exact, 3, 1, 2, Format::A8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Texture> texture;
        ImageInfo info;
        ASSERT_EQ(createTextureFromFileInMemoryEx(*device, "three", 5, c.options, &info, texture), platform::S_OK);
        // The info describes the picture as stored, so it stays 3 x 1 even where the texture
        // became 4 wide.
        EXPECT_EQ(info.width, 3u);
        EXPECT_EQ(info.height, 1u);
        EXPECT_EQ(info.format, Format::X8R8G8B8);
        SurfaceDesc desc;
        ASSERT_TRUE(texture->getLevelDesc(0, desc));
        EXPECT_EQ(desc.width, c.width);
        EXPECT_EQ(desc.height, c.height);
        EXPECT_EQ(desc.format, c.format);
        EXPECT_EQ(desc.pool, Pool::Managed);
        EXPECT_EQ(texture->levelCount(), c.levels);
        EXPECT_EQ(texelAt(*texture, 0, 0, 0), 0xFF0000FFu);
        // The last column is 3 in the widened texture and 2 in the exact one; red must end up
        // there either way.
        EXPECT_EQ(texelAt(*texture, 0, c.width - 1, 0), 0xFFFF0000u);
    }
}

TEST_F(LoadersTest, TextureLoadFailuresLeaveNoTexture)
{
    platform::fake::fakeImageCodec().addImage("huge", 9000, 1, 0xFFFFFFFFu);
    platform::fake::fakeImageCodec().addHeaderOnly("vast", 16384, 16384);
    platform::fake::fakeImageCodec().addImage("fine", 4, 4, 0xFFFFFFFFu);
    Ref<Texture> texture;
    EXPECT_EQ(createTextureFromFileInMemory(*device, "unknown", 7, texture), E_INVALID_IMAGE_DATA);
    EXPECT_FALSE(texture);
    EXPECT_EQ(createTextureFromFileInMemory(*device, nullptr, 0, texture), platform::E_INVALIDARG);
    // Too large for the device: refused from the header, before a pixel is decoded.
    EXPECT_EQ(createTextureFromFileInMemory(*device, "huge", 4, texture), platform::E_INVALIDARG);
    EXPECT_EQ(createTextureFromFileInMemory(*device, "vast", 4, texture), platform::E_INVALIDARG);
    // Checked before "fine" is loaded, so the count covers just the refused loads above.
    EXPECT_EQ(platform::fake::fakeImageCodec().decodeCount, 0);
    EXPECT_EQ(createTextureFromFile(*device, "/nonexistent/picture.png", texture), platform::E_FILE_NOT_FOUND);
    EXPECT_FALSE(texture);
    // "fine" is a registered picture of 4 x 4, so the failure here comes from the device and not
    // from the bytes.
    device->failTextureCreation(true);
    EXPECT_TRUE(platform::failed(createTextureFromFileInMemory(*device, "fine", 4, texture)));
    EXPECT_FALSE(texture);
}

// The device's largest side, and a picture that rounds up to it, are held.
TEST_F(LoadersTest, APictureUpToTheDevicesLargestSideLoads)
{
    // The second side is just past half the largest, so rounding up lands on the largest: with a
    // limit of 8 it would be 5, which becomes 8.
    const std::uint32_t sides[] = {MAX_TEXTURE_SIDE, MAX_TEXTURE_SIDE / 2 + 1};
    for (const std::uint32_t side : sides) {
        SCOPED_TRACE(side);
        const std::string bytes = "wide " + std::to_string(side);
        platform::fake::fakeImageCodec().addImage(bytes, static_cast<int>(side), 2, 0xFF102030u);
        Ref<Texture> texture;
        ASSERT_EQ(createTextureFromFileInMemory(*device, bytes.data(), bytes.size(), texture), platform::S_OK);
        SurfaceDesc desc;
        ASSERT_TRUE(texture->getLevelDesc(0, desc));
        EXPECT_EQ(desc.width, MAX_TEXTURE_SIDE);
        EXPECT_EQ(desc.height, 2u);
        EXPECT_EQ(texelAt(*texture, 0, MAX_TEXTURE_SIDE - 1, 1), 0xFF102030u);
    }
}

TEST_F(LoadersTest, FillGivesEachTexelItsCentre)
{
    Ref<Texture> texture;
    ASSERT_EQ(device->createTexture(2, 2, 2, usage::NONE, Format::A8R8G8B8, Pool::Managed, texture), platform::S_OK);
    // Red from u, green from v: the texel centres are 0.25 and 0.75 on level 0, 0.5 on level 1.
    const FillCallback gradient = [](const Vector2& at, const Vector2&, void*) {
        return ColorValue{at.x, at.y, 0, 1};
    };
    ASSERT_EQ(fillTexture(*texture, gradient, nullptr), platform::S_OK);
    // Channels round to the nearest of 255 steps: 0.25 gives 63.75, so 0x40; 0.75 gives 191.25, so
    // 0xBF; 0.5 gives 127.5, so 0x80.
    EXPECT_EQ(texelAt(*texture, 0, 0, 0), 0xFF404000u);
    EXPECT_EQ(texelAt(*texture, 0, 1, 0), 0xFFBF4000u);
    EXPECT_EQ(texelAt(*texture, 0, 0, 1), 0xFF40BF00u);
    EXPECT_EQ(texelAt(*texture, 1, 0, 0), 0xFF808000u);
    EXPECT_EQ(fillTexture(*texture, nullptr, nullptr), platform::E_POINTER);
}

TEST_F(LoadersTest, ModelFromBytesDrawsOneRangePerSubset)
{
    MeshData model;
    for (int i = 0; i < 6; ++i)
        model.vertices.push_back({{static_cast<float>(i), 0, 0}, {0, 1, 0}, 0, 0});
    model.indices = {0, 1, 2, 3, 4, 5};
    // Each pair is a first index and an index count; the middle subset is empty but still counts
    // towards the three.
    model.subsets = {{0, 3}, {3, 0}, {3, 3}};
    model.materials.resize(3);
    model.materials[2].textureFile = "skin.png";
    platform::fake::fakeMeshCodec().addMesh("model", model);

    std::unique_ptr<ModelMesh> mesh;
    std::vector<MeshMaterial> materials;
    ASSERT_EQ(loadMeshFromXInMemory(*device, "model", 5, mesh, materials), platform::S_OK);
    ASSERT_EQ(mesh->subsetCount(), 3u);
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_EQ(materials[2].textureFile, "skin.png");
    // Runs one past the last subset on purpose.
    for (std::uint32_t i = 0; i < 4; ++i)
        mesh->drawSubset(i);
    // The empty subset and the one that does not exist draw nothing.
    const auto& draws = device->draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].firstIndex, 0u);
    EXPECT_EQ(draws[1].firstIndex, 3u);
    // The empty subset starts at index 3 as well, so the count is what shows that this draw
    // belongs to the last one.
    EXPECT_EQ(draws[1].indexCount, 3u);
    const auto* geometry = static_cast<const platform::fake::FakeGeometry*>(draws[0].geometry);
    ASSERT_NE(geometry, nullptr);
    // The geometry holds all six vertices although the draw uses three indices.
    EXPECT_EQ(geometry->vertexCount(), 6u);
}

TEST_F(LoadersTest, ModelLoadFailuresLeaveNothing)
{
    test::ScratchFolder folder;
    folder.write("garbage.x", "garbage");
    std::unique_ptr<ModelMesh> mesh;
    // Starts with two entries so that the final check proves a failed load empties the list, not
    // merely that nothing was added.
    std::vector<MeshMaterial> materials(2);
    EXPECT_TRUE(platform::failed(loadMeshFromX(*device, folder.file("missing.x"), mesh, materials)));
    EXPECT_TRUE(platform::failed(loadMeshFromX(*device, folder.file("garbage.x"), mesh, materials)));
    EXPECT_TRUE(platform::failed(loadMeshFromXInMemory(*device, nullptr, 0, mesh, materials)));
    EXPECT_FALSE(mesh);
    EXPECT_TRUE(materials.empty());
}

} // namespace
