// Meshes, their textures, textures and the font loaded from a resource pack: the
// loaders look each path up in the pack and never fall back to the file.
#include "DrawingTestBase.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/Texture.h"
#include "framework/pack/ArchiveReader.h"
#include "framework/pack/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform::gfx;

// Checks that loaders given an ArchiveReader take their data from the pack and treat an absent
// entry as a failed load. A test writes files to the scratch folder, calls pack() to save them and
// load the result into the shared reader, then deletes the originals or adds files that the pack
// lacks. After that it passes the reader's address to the Mesh, Texture or BitmapFont under test.
// The entry names are the full file paths, so the loader must be given the same path that was
// packed.
class PackLoadingTest : public DrawingTest {
protected:
    // Packs the named files under their full paths, then loads the pack.
    void pack(const std::vector<std::string>& paths)
    {
        ArchiveWriter writer;
        for (const std::string& path : paths)
            writer.addFile(path);
        // A failed ASSERT here leaves this helper but not the calling test, which then goes on
        // with whatever the reader holds.
        ASSERT_TRUE(writer.save(folder.file("assets.pak")));
        ASSERT_TRUE(reader.load(folder.file("assets.pak")));
    }

    // The materials share one triangle, so their subsets use the same three vertices but separate
    // index ranges.
    MeshData model(const std::vector<std::string>& textures)
    {
        MeshData mesh;
        mesh.vertices = {{{0, 0, 0}, {0, 1, 0}, {0, 0}}, {{1, 0, 0}, {0, 1, 0}, {1, 0}}, {{0, 0, 1}, {0, 1, 0}, {0, 1}}};
        for (const std::string& name : textures) {
            mesh.subsets.push_back({static_cast<std::uint32_t>(mesh.indices.size()), 3});
            mesh.indices.insert(mesh.indices.end(), {0, 1, 2});
            MeshMaterial material;
            material.diffuse = {1, 1, 1, 1};
            material.textureFile = name;
            mesh.materials.push_back(material);
        }
        return mesh;
    }

    // Empty until pack() has run. As a fixture member it outlives the meshes and textures that a
    // test body creates.
    ArchiveReader reader;
};

TEST_F(PackLoadingTest, MeshAndItsTexturesComeFromThePackAlone)
{
    std::filesystem::create_directories(folder.file("Media/Model"));
    const std::string meshPath = addMeshFile("Media/Model/ship.x", model({"skin.png", "other.png"}));
    const std::string skinPath = addImageFile("Media/Model/skin.png", 32, 16);
    pack({meshPath, skinPath});
    // other.png lies on disk only: the pack has no entry, so its slot stays empty.
    addImageFile("Media/Model/other.png", 8, 8);
    // With the originals gone, a successful load can come from nowhere but the pack.
    std::filesystem::remove(meshPath);
    std::filesystem::remove(skinPath);

    Mesh mesh(device.get(), meshPath, &reader);
    ASSERT_EQ(mesh.getMaterialCount(), 2u);
    ASSERT_NE(mesh.getTexture(0), nullptr);
    SurfaceDesc desc;
    ASSERT_TRUE(mesh.getTexture(0)->getLevelDesc(0, desc));
    EXPECT_EQ(desc.width, 32u);
    EXPECT_EQ(mesh.getTexture(1), nullptr);
    mesh.drawAt(0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, false);
    // The subset without a texture is drawn as well.
    EXPECT_EQ(draws().size(), 2u);
}

TEST_F(PackLoadingTest, MeshMissingFromThePackIsNotReadFromDisk)
{
    const std::string inPack = addImageFile("a.png", 4, 4);
    pack({inPack});
    // Written after packing, so the model exists on disk under the very path that is looked up,
    // yet the mesh stays empty.
    const std::string meshPath = addMeshFile("obj1.x", model({""}));
    Mesh mesh(device.get(), meshPath, &reader);
    EXPECT_EQ(mesh.getMaterialCount(), 0u);
    mesh.drawAt(0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, false);
    EXPECT_TRUE(draws().empty());
}

TEST_F(PackLoadingTest, TextureAndFontFromThePack)
{
    const std::string picture = addImageFile("title.png", 100, 50);
    const std::string font = addImageFile("fonts.png", 512, 112);
    // This file is neither packed nor deleted, so a fallback to the disk would find it and show a
    // width of 32.
    const std::string diskOnly = addImageFile("ship.png", 32, 32);
    pack({picture, font});
    std::filesystem::remove(picture);
    std::filesystem::remove(font);

    ::Texture texture(device.get(), picture, &reader);
    EXPECT_EQ(texture.getImageWidth(), 100);
    EXPECT_EQ(texture.getSurfaceWidth(), 128);

    ::Texture notInPack(device.get(), diskOnly, &reader);
    EXPECT_EQ(notInPack.getTexture(), nullptr);
    EXPECT_EQ(notInPack.getImageWidth(), 0);

    BitmapFont text(device.get(), font, &reader, "AB", 1.0f / 32, 1.0f / 7, 16, 20, 2, 2);
    ASSERT_NE(text.getTexture()->getTexture(), nullptr);
    EXPECT_EQ(text.getTexture()->getImageWidth(), 512);
}

} // namespace
