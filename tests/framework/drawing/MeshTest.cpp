// Meshes on the fake device: world matrices of the rotation orders, colours, blend
// states, material textures and their reference counts.
#include "DrawingTestBase.h"
#include "framework/drawing/Mesh.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace platform::gfx;
using platform::fake::DeviceCallKind;

// Checks how Mesh turns position, scale, angles and a rotation code into a world matrix, and how
// it draws and owns what a model file gives it. The matrix tests call the static worldMatrix
// directly and need no device. The fixture tests write a model and its pictures into the scratch
// folder, build a Mesh from them, draw, and read back what the fake device recorded; the pictures
// must be on disk before the Mesh is built, because its constructor loads them. Angles are given
// in turns, and TURN converts them to radians, so 0.25 * TURN is a quarter turn.
constexpr float TURN = 6.2831855f;

// One triangle per material; materials with the given texture names ("" for none).
MeshData modelWithTextures(const std::vector<std::string>& textureNames)
{
    // Material i gets a triangle of its own at x = i, so three names give 9 vertices, 9 indices
    // and three subsets.
    MeshData mesh;
    for (std::size_t i = 0; i < textureNames.size(); ++i) {
        // Read before the corners are pushed, so it is the index of the first of them: 0, then 3,
        // then 6.
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (int corner = 0; corner < 3; ++corner)
            mesh.vertices.push_back({{static_cast<float>(i), static_cast<float>(corner), 0}, {0, 1, 0}, 0, 0});
        // The start is the index count before this triangle's indices go in; inserting them first
        // would make the subset begin past its own triangle.
        mesh.subsets.push_back({static_cast<std::uint32_t>(mesh.indices.size()), 3});
        mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2});
        MeshMaterial material;
        material.diffuse = {1, 1, 1, 1};
        // Specular and emissive differ from the white diffuse, so a draw that mixed up the
        // material colours would show in the expected numbers.
        material.specular = {0.1f, 0.2f, 0.3f, 1};
        material.emissive = {0.0f, 0.0f, 0.5f, 1};
        material.power = 4;
        material.textureFile = textureNames[i];
        mesh.materials.push_back(material);
    }
    return mesh;
}

class MeshTest : public DrawingTest {
protected:
    std::string modelFolder()
    {
        // Makes the parent folders too and accepts folders that already exist. Tests call it
        // before they write anything below Media/Model.
        std::filesystem::create_directories(folder.file("Media/Model/sub"));
        return "Media/Model/";
    }
};

// Compares with an absolute tolerance and EXPECT, so one wrong matrix reports all its wrong cells,
// each with its row and column.
void expectMatrixNear(const Matrix& actual, const Matrix& expected, float tolerance = 1e-5f)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], tolerance) << row << "," << column;
}

// The position in the table is the rotation code. Points are row vectors, so the left factor acts
// first: entry 6, y * x, turns about y and then about x.
TEST(MeshWorldMatrix, RotationCodesApplyTheirAxesInOrder)
{
    // Three different angles, none a multiple of a quarter turn, keep the fifteen products apart;
    // with equal or zero angles a swapped order could pass unseen.
    const Vector3 rotation = {0.1f, 0.2f, 0.3f};
    const Matrix x = rotationXMatrix(rotation.x * TURN);
    const Matrix y = rotationYMatrix(rotation.y * TURN);
    const Matrix z = rotationZMatrix(rotation.z * TURN);
    const Matrix none = Matrix::identity();
    const Matrix expected[16] = {
        none,      x,         y,         z,         x * y,     x * z,     y * x,     y * z,
        z * x,     z * y,     x * y * z, x * z * y, y * x * z, y * z * x, z * x * y, z * y * x,
    };
    for (int code = 0; code < 16; ++code) {
        SCOPED_TRACE(code);
        expectMatrixNear(Mesh::worldMatrix({0, 0, 0}, {1, 1, 1}, rotation, code), expected[code]);
    }
    // Codes outside 1..15 turn nothing.
    for (int code : {0, 16, -1, 1000})
        expectMatrixNear(Mesh::worldMatrix({0, 0, 0}, {1, 1, 1}, rotation, code), none);
}

TEST(MeshWorldMatrix, QuarterTurnsInTheTwoOrdersDiffer)
{
    // Code 6: a quarter turn about y, then about x; code 4 the other way round.
    const Vector3 quarterXY = {0.25f, 0.25f, 0};
    // Both calls use the same angles, so the difference between the results comes from the order
    // alone. Traced for (1, 0, 0): code 6 turns it to (0, 0, -1) about y and then to (0, 1, 0)
    // about x, while code 4 leaves it alone about x and then takes it to (0, 0, -1).
    const Matrix yThenX = Mesh::worldMatrix({0, 0, 0}, {1, 1, 1}, quarterXY, 6);
    const Matrix xThenY = Mesh::worldMatrix({0, 0, 0}, {1, 1, 1}, quarterXY, 4);
    struct Case {
        Vector3 point;
        Vector3 code6;
        Vector3 code4;
    };
    // y quarter takes x to -z; x quarter takes y to z and z to -y.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 a = transformPoint(c.point, yThenX);
        const Vector3 b = transformPoint(c.point, xThenY);
        EXPECT_NEAR(a.x, c.code6.x, 1e-6f);
        EXPECT_NEAR(a.y, c.code6.y, 1e-6f);
        EXPECT_NEAR(a.z, c.code6.z, 1e-6f);
        EXPECT_NEAR(b.x, c.code4.x, 1e-6f);
        EXPECT_NEAR(b.y, c.code4.y, 1e-6f);
        EXPECT_NEAR(b.z, c.code4.z, 1e-6f);
    }
    // Code 1 ignores the y and z angles.
    expectMatrixNear(Mesh::worldMatrix({0, 0, 0}, {1, 1, 1}, {0.25f, 0.4f, 0.7f}, 1),
                     rotationXMatrix(0.25f * TURN));
}

// An angle of 1 is 2 pi radians, whose float sine is not exactly zero, hence a comparison by
// tolerance. The codes cover the single axes and two orders of all three, where the rounding
// errors add up.
TEST(MeshWorldMatrix, AFullTurnIsNoTurn)
{
    for (int code : {1, 2, 3, 10, 15})
        expectMatrixNear(Mesh::worldMatrix({0, 0, 0}, {1, 1, 1}, {1, 1, 1}, code), Matrix::identity(), 2e-6f);
}

TEST(MeshWorldMatrix, ScaleThenTurnThenMove)
{
    // Scale 2, half a turn about y, then to (10, 0, -5): translation is neither scaled nor turned.
    const Matrix world = Mesh::worldMatrix({10, 0, -5}, {2, 2, 2}, {0, 0.5f, 0}, 15);
    // Traced for (1, 0, 0): scaling gives (2, 0, 0), the half turn (-2, 0, 0), the move (8, 0,
    // -5). Moving before turning would flip the 10 as well. Code 15 involves all three axes, but
    // the x and z angles are zero.
    struct Case {
        Vector3 point;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, -5}},
        {{1, 0, 0}, {8, 0, -5}},
        {{0, 1, 0}, {10, 2, -5}},
        {{0, 0, 1}, {10, 0, -7}},
    };
    for (const Case& c : cases) {
        const Vector3 p = transformPoint(c.point, world);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
    }
}

TEST_F(MeshTest, DrawAtSetsTheWorldAlphaAndBlendStates)
{
    Mesh mesh(device.get(), addMeshFile("obj1.x", modelWithTextures({""})), nullptr);
    struct Case {
        float alpha;
        bool additive;
        Blend destination;
    };
    // The last case shows that blending stays enabled for an opaque draw too, and the order shows
    // that an additive draw does not leak into the next ordinary one.
    const Case cases[] = {{0.5f, false, Blend::InvSrcAlpha}, {0.5f, true, Blend::One}, {1.0f, false, Blend::InvSrcAlpha}};
    for (const Case& c : cases) {
        // Empties the record, so draws()[0] below belongs to this case.
        device->clearLog();
        mesh.drawAt(10, -200, -5, 2, 2, 2, 0, 0.5f, 0, 15, c.alpha, c.additive);
        ASSERT_EQ(draws().size(), 1u);
        const DeviceState& state = draws()[0].state;
        EXPECT_EQ(state.renderState(RenderState::AlphaBlendEnable), 1u);
        EXPECT_EQ(state.renderState(RenderState::SrcBlend), stateValue(Blend::SrcAlpha));
        EXPECT_EQ(state.renderState(RenderState::DestBlend), stateValue(c.destination));
        // Every colour keeps red, green and blue; its alpha is scaled.
        EXPECT_FLOAT_EQ(state.material.diffuse.a, c.alpha);
        EXPECT_FLOAT_EQ(state.material.ambient.a, c.alpha);
        EXPECT_FLOAT_EQ(state.material.specular.a, c.alpha);
        EXPECT_FLOAT_EQ(state.material.emissive.a, c.alpha);
        EXPECT_FLOAT_EQ(state.material.diffuse.r, 1.0f);
        EXPECT_FLOAT_EQ(state.material.emissive.b, 0.5f);
        expectMatrixNear(state.transform(TransformKind::World),
                         Mesh::worldMatrix({10, -200, -5}, {2, 2, 2}, {0, 0.5f, 0}, 15));
    }
}

TEST_F(MeshTest, ModulateAndAddColoursEveryMaterialColour)
{
    Mesh mesh(device.get(), addMeshFile("obj1.x", modelWithTextures({""})), nullptr);
    mesh.setColors({0.5f, 0.5f, 0.5f, 1}, {0.2f, 0, 0, 0});
    mesh.drawTransformed({0, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0);
    ASSERT_EQ(draws().size(), 1u);
    const Material& m = draws()[0].state.material;
    // Diffuse (1, 1, 1, 1), and ambient, which loading made equal to it.
    for (const ColorValue& c : {m.diffuse, m.ambient}) {
        EXPECT_FLOAT_EQ(c.r, 0.7f);
        EXPECT_FLOAT_EQ(c.g, 0.5f);
        EXPECT_FLOAT_EQ(c.b, 0.5f);
        EXPECT_FLOAT_EQ(c.a, 1.0f);
    }
    EXPECT_FLOAT_EQ(m.specular.r, 0.1f * 0.5f + 0.2f);
    EXPECT_FLOAT_EQ(m.emissive.b, 0.25f);
    EXPECT_FLOAT_EQ(m.power, 4.0f);
    // drawTransformed touches no blend state.
    EXPECT_EQ(device->count(DeviceCallKind::SetRenderState), 0u);
    // The colours stay for later draws.
    mesh.drawSubsets();
    // Also shows that the stored material is left unscaled: applying the colours on top of the
    // first result would give 0.7 * 0.5 + 0.2 = 0.55.
    EXPECT_FLOAT_EQ(draws()[1].state.material.diffuse.r, 0.7f);
}

TEST_F(MeshTest, SubsetsDrawWithTheirOwnMaterialAndTexture)
{
    modelFolder();
    addImageFile("Media/Model/skin.png", 64, 32);
    // Texture names are resolved against the model's own folder, so "sub/skin2.png" means
    // Media/Model/sub/skin2.png. That picture may be written after the model file, as nothing is
    // read until the Mesh is built.
    const std::string path = addMeshFile("Media/Model/ship.x", modelWithTextures({"skin.png", "", "sub/skin2.png"}));
    addImageFile("Media/Model/sub/skin2.png", 16, 16);
    Mesh mesh(device.get(), path, nullptr);
    ASSERT_EQ(mesh.getMaterialCount(), 3u);
    ASSERT_NE(mesh.getTexture(0), nullptr);
    EXPECT_EQ(mesh.getTexture(1), nullptr);
    ASSERT_NE(mesh.getTexture(2), nullptr);
    // Two pictures decoded: the empty name reads nothing.
    EXPECT_EQ(platform::fake::fakeImageCodec().decodeCount, 2);
    // The widths 64 and 16 tell which picture landed in which slot.
    SurfaceDesc desc;
    ASSERT_TRUE(mesh.getTexture(0)->getLevelDesc(0, desc));
    EXPECT_EQ(desc.width, 64u);
    ASSERT_TRUE(mesh.getTexture(2)->getLevelDesc(0, desc));
    EXPECT_EQ(desc.width, 16u);
    EXPECT_EQ(mesh.firstTexture(), mesh.getTexture(0));

    mesh.drawAt(0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, false);
    ASSERT_EQ(draws().size(), 3u);
    // With three indices per triangle the draws start at 0, 3 and 6. The middle one must bind a
    // null texture, or it would show the skin of the draw before it.
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(draws()[i].firstIndex, 3 * i);
        EXPECT_EQ(draws()[i].indexCount, 3u);
        EXPECT_EQ(draws()[i].state.stages[0].texture, mesh.getTexture(i));
    }
}

// An absent file and an undecodable one end alike: the slot is null, the other materials still
// load, and both subsets are drawn.
TEST_F(MeshTest, TextureThatDoesNotLoadLeavesTheMaterialUntextured)
{
    modelFolder();
    folder.write("Media/Model/broken.png", "not a picture");
    const std::string path =
        addMeshFile("Media/Model/obj2.x", modelWithTextures({"missing.png", "broken.png"}));
    Mesh mesh(device.get(), path, nullptr);
    ASSERT_EQ(mesh.getMaterialCount(), 2u);
    EXPECT_EQ(mesh.getTexture(0), nullptr);
    EXPECT_EQ(mesh.getTexture(1), nullptr);
    EXPECT_EQ(mesh.firstTexture(), nullptr);
    mesh.drawAt(0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, false);
    EXPECT_EQ(draws().size(), 2u);
}

TEST_F(MeshTest, MissingOrDamagedModelDrawsNothing)
{
    folder.write("damaged.x", "xof 0303txt 0032 garbage");
    // The third path is a folder, which exists but cannot be read as a file.
    const std::string paths[] = {folder.file("missing.x"), folder.file("damaged.x"), folder.path()};
    for (const std::string& path : paths) {
        device->clearLog();
        Mesh mesh(device.get(), path, nullptr);
        EXPECT_EQ(mesh.getMaterialCount(), 0u);
        EXPECT_EQ(mesh.firstTexture(), nullptr);
        mesh.drawAt(1, 2, 3, 1, 1, 1, 0, 0, 0, 0, 0.5f, true);
        EXPECT_TRUE(draws().empty());
        // The transform and blend states are still set.
        EXPECT_EQ(device->count(DeviceCallKind::SetTransform), 1u);
        // Read from the device itself, because no draw record exists to hold the state.
        EXPECT_EQ(device->state().renderState(RenderState::DestBlend), stateValue(Blend::One));
        // With no materials there are no slots to fill, and the call must still return normally.
        mesh.replaceTextures(nullptr);
    }
}

TEST_F(MeshTest, ReplaceTexturesFillsOnlyTexturedSlotsWithOneReferenceEach)
{
    modelFolder();
    addImageFile("Media/Model/skin.png", 8, 8);
    const std::string path =
        addMeshFile("Media/Model/bg1.x", modelWithTextures({"skin.png", "", "skin.png"}));
    Mesh mesh(device.get(), path, nullptr);
    // A count of 2 also shows that slot 2 holds a texture object of its own, although both
    // materials name skin.png; a shared one would count 3.
    const platform::com::Ref<Texture> own0(mesh.getTexture(0));
    EXPECT_EQ(own0->refCount(), 2u); // the mesh's and ours

    platform::com::Ref<Texture> video;
    ASSERT_EQ(device->createTexture(16, 16, 1, usage::NONE, Format::X8R8G8B8, Pool::Managed, video), platform::S_OK);
    // Repeating the call checks that a slot releases what it held before: the count stays at 1 + 2
    // = 3, where a missing release would add two per call.
    for (int call = 0; call < 3; ++call) {
        SCOPED_TRACE(call);
        mesh.replaceTextures(video.get());
        EXPECT_EQ(mesh.getTexture(0), video.get());
        EXPECT_EQ(mesh.getTexture(1), nullptr);
        EXPECT_EQ(mesh.getTexture(2), video.get());
        EXPECT_EQ(video->refCount(), 3u); // ours and one per filled slot
        EXPECT_EQ(own0->refCount(), 1u);  // the mesh gave its own back
    }
    EXPECT_EQ(mesh.firstTexture(), video.get());
    // No texture at all (a video that did not open) keeps the slots as they are.
    mesh.replaceTextures(nullptr);
    EXPECT_EQ(mesh.getTexture(0), video.get());
    EXPECT_EQ(video->refCount(), 3u);
}

TEST_F(MeshTest, DestroyingTheMeshReleasesItsTextures)
{
    modelFolder();
    addImageFile("Media/Model/skin.png", 8, 8);
    // Declared outside the inner block so that it outlives the mesh and can still read the count
    // afterwards.
    platform::com::Ref<Texture> kept;
    {
        Mesh mesh(device.get(), addMeshFile("Media/Model/a.x", modelWithTextures({"skin.png"})), nullptr);
        kept = platform::com::Ref<Texture>(mesh.firstTexture());
        EXPECT_EQ(kept->refCount(), 2u);
    }
    EXPECT_EQ(kept->refCount(), 1u);
}

} // namespace
