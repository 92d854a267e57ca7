// A .x model made on Windows, through the real decoders (onto the fake device): its texture names use
// backslashes for folders and may differ in case from the files beside it. Each
// material is textured by the file its name means, laid out on disk in each way; a
// texture that is not there leaves its material untextured.
#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/stb/StbImageCodec.h"
#include "real/drawing/PngFiles.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace platform;

struct Layout {
    const char* name;
    const char* deckFile;    // the file ".\test.png" finds; "" for none
    const char* platingFile; // the file "textures\HULL.PNG" finds; "" for none
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

std::string fixture(const std::string& name)
{
    std::ifstream file(std::string(VALMORET_SOURCE_DIR) + "/tests/fixtures/drawing/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

gfx::Argb grey(int, int)
{
    return 0xFF808080u;
}

// A picture of its own size, so that the texture tells which file it came from.
void writePicture(const test::ScratchFolder& folder, const std::string& name, int width, int height)
{
    std::filesystem::create_directories(std::filesystem::path(folder.file(name)).parent_path());
    folder.write(name, testsupport::encodePng(testsupport::makeImage(width, height, false, grey)));
}

// The width of the material's texture; 0 when it has none.
std::uint32_t textureWidth(const Mesh& mesh, std::uint32_t material)
{
    gfx::SurfaceDesc desc;
    gfx::Texture* texture = mesh.getTexture(material);
    return texture != nullptr && texture->getLevelDesc(0, desc) ? desc.width : 0;
}

class OutsideModel : public testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        Service<gfx::ImageCodec>::install(std::make_unique<real::StbImageCodec>());
        Service<gfx::MeshCodec>::install(std::make_unique<real::AssimpMeshCodec>());
    }
    void TearDown() override
    {
        Service<gfx::ImageCodec>::uninstall();
        Service<gfx::MeshCodec>::uninstall();
    }
};

TEST_P(OutsideModel, EachMaterialIsTexturedByTheFileItsNameMeans)
{
    const Layout layout = GetParam();
    test::ScratchFolder folder;
    std::filesystem::create_directories(folder.file("Model"));
    folder.write("Model/hull.x", fixture("windows_texture_names.x"));
    if (*layout.deckFile != '\0')
        writePicture(folder, std::string("Model/") + layout.deckFile, 4, 2);
    if (*layout.platingFile != '\0')
        writePicture(folder, std::string("Model/") + layout.platingFile, 16, 16);
    // A decoy in another folder with the plating's bare name.
    writePicture(folder, "Model/HULL.PNG", 2, 2);

    fake::FakeDevice device{gfx::PresentParameters{}};
    Mesh mesh(&device, folder.file("Model/hull.x"));
    ASSERT_EQ(mesh.getMaterialCount(), 2u);
    EXPECT_EQ(textureWidth(mesh, 0), *layout.deckFile != '\0' ? 4u : 0u);
    EXPECT_EQ(textureWidth(mesh, 1), *layout.platingFile != '\0' ? 16u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryLayout, OutsideModel,
    testing::Values(Layout{"AsNamed", "test.png", "textures/HULL.PNG"},
                    Layout{"FolderAndNamesInOtherCase", "TEST.png", "Textures/hull.png"},
                    Layout{"NamesInOtherCase", "Test.PNG", "textures/Hull.Png"},
                    Layout{"PlatingMissing", "test.png", ""}, Layout{"NoneThere", "", ""}),
    [](const testing::TestParamInfo<Layout>& param) { return std::string(param.param.name); });

} // namespace
