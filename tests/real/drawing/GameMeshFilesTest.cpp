// Every mesh of the game's data folder loads with the .x decoder: its subsets match its
// materials, its triangles face the way their normals say, its size fits its draw scale,
// and the background plane tiles the field at every scroll offset.
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/gfx/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace platform::gfx;

const std::string MODEL_DIR = std::string(VALMORET_SOURCE_DIR) + "/data/Media/Model/";

struct MeshSize {
    const char* name;
    float smallest; // the larger of its x and z extents, in model units
    float largest;
};

// Model sizes before the draw scale the game uses for each.
const MeshSize MESH_SIZES[] = {
    {"obj1", 4.0f, 5.5f},    {"beam", 7.0f, 9.0f},     {"crash_1", 1.8f, 2.2f},  {"crash_2", 1.8f, 2.2f},
    {"obj2", 4.0f, 5.5f},    {"big1", 5.0f, 6.0f},     {"obj3", 2.5f, 3.2f},     {"obj4", 2.5f, 3.2f},
    {"item1", 0.8f, 1.2f},   {"item2", 0.7f, 1.3f},    {"effect1", 3.5f, 4.5f},  {"bg1", 3.0f, 4.0f},
    {"ship", 4.0f, 5.0f},    {"shot", 3.5f, 4.5f},     {"obj5", 4.0f, 5.5f},     {"obj6", 2.5f, 3.2f},
    {"bomb1", 4.5f, 5.5f},   {"bomb2", 4.5f, 5.5f},    {"bomb3", 4.5f, 5.5f},    {"bomb4", 4.5f, 5.5f},
    {"bomb5", 1.2f, 1.8f},   {"bullet1", 1.2f, 1.6f},  {"bullet2", 1.2f, 1.6f},  {"needle1", 2.2f, 2.9f},
    {"needle2", 2.2f, 2.9f},
};

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool loadMesh(const std::string& name, MeshData& mesh)
{
    const std::string bytes = readFile(MODEL_DIR + name + ".x");
    platform::real::AssimpMeshCodec codec;
    return !bytes.empty() && codec.decodeX(bytes.data(), bytes.size(), mesh);
}

Vector3 minus(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

struct Bounds {
    Vector3 low{1e9f, 1e9f, 1e9f};
    Vector3 high{-1e9f, -1e9f, -1e9f};
};

Bounds boundsOf(const MeshData& mesh)
{
    Bounds b;
    for (const MeshVertex& v : mesh.vertices) {
        b.low = {std::min(b.low.x, v.position.x), std::min(b.low.y, v.position.y), std::min(b.low.z, v.position.z)};
        b.high = {std::max(b.high.x, v.position.x), std::max(b.high.y, v.position.y),
                  std::max(b.high.z, v.position.z)};
    }
    return b;
}

TEST(GameMeshFiles, EachLoadsWithOneSubsetPerMaterial)
{
    for (const MeshSize& size : MESH_SIZES) {
        SCOPED_TRACE(size.name);
        MeshData mesh;
        ASSERT_TRUE(loadMesh(size.name, mesh));
        ASSERT_FALSE(mesh.materials.empty());
        ASSERT_EQ(mesh.subsets.size(), mesh.materials.size());
        for (const MeshSubset& subset : mesh.subsets) {
            EXPECT_GT(subset.indexCount, 0u);
            EXPECT_EQ(subset.indexCount % 3, 0u);
            EXPECT_LE(subset.firstIndex + subset.indexCount, mesh.indices.size());
        }
        for (std::uint32_t index : mesh.indices) {
            EXPECT_LT(index, mesh.vertices.size());
        }
        for (const MeshMaterial& m : mesh.materials) {
            for (float c : {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a, m.emissive.r, m.emissive.g,
                            m.emissive.b}) {
                EXPECT_GE(c, 0.0f);
                EXPECT_LE(c, 1.0f);
            }
            EXPECT_GT(m.diffuse.a, 0.5f);
        }
    }
}

TEST(GameMeshFiles, TrianglesAreClockwiseSeenFromTheSideTheirNormalsFace)
{
    for (const MeshSize& size : MESH_SIZES) {
        SCOPED_TRACE(size.name);
        MeshData mesh;
        ASSERT_TRUE(loadMesh(size.name, mesh));
        int wrong = 0;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            // Left-handed: cross(b - a, c - a) points toward a viewer who sees a, b, c clockwise.
            const Vector3 face = cross(minus(b.position, a.position), minus(c.position, a.position));
            const Vector3 normal = {a.normal.x + b.normal.x + c.normal.x, a.normal.y + b.normal.y + c.normal.y,
                                    a.normal.z + b.normal.z + c.normal.z};
            if (dot(face, normal) <= 0.0f) {
                ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(GameMeshFiles, SizesFitTheirDrawScales)
{
    for (const MeshSize& size : MESH_SIZES) {
        SCOPED_TRACE(size.name);
        MeshData mesh;
        ASSERT_TRUE(loadMesh(size.name, mesh));
        const Bounds b = boundsOf(mesh);
        const float footprint = std::max(b.high.x - b.low.x, b.high.z - b.low.z);
        EXPECT_GE(footprint, size.smallest);
        EXPECT_LE(footprint, size.largest);
    }
}

TEST(GameMeshFiles, ShotsAndNeedlesLieAlongTheirFlight)
{
    // Unturned, a shot or a needle flies toward the top of the screen (+z).
    for (const char* name : {"shot", "needle1", "needle2", "beam"}) {
        SCOPED_TRACE(name);
        MeshData mesh;
        ASSERT_TRUE(loadMesh(name, mesh));
        const Bounds b = boundsOf(mesh);
        EXPECT_GT(b.high.z - b.low.z, 3.0f * (b.high.x - b.low.x));
    }
}

TEST(GameMeshFiles, OnlyTheBackgroundIsTexturedAndItsTextureIsThere)
{
    for (const MeshSize& size : MESH_SIZES) {
        SCOPED_TRACE(size.name);
        MeshData mesh;
        ASSERT_TRUE(loadMesh(size.name, mesh));
        for (const MeshMaterial& m : mesh.materials) {
            if (std::string(size.name) == "bg1") {
                ASSERT_FALSE(m.textureFile.empty());
                EXPECT_TRUE(std::filesystem::is_regular_file(MODEL_DIR + m.textureFile));
            } else {
                EXPECT_TRUE(m.textureFile.empty());
            }
        }
    }
}

TEST(GameMeshFiles, FourBackgroundCopiesTileTheFieldAtEveryScrollOffset)
{
    MeshData mesh;
    ASSERT_TRUE(loadMesh("bg1", mesh));
    const Bounds b = boundsOf(mesh);
    EXPECT_FLOAT_EQ(b.low.y, 0.0f);
    EXPECT_FLOAT_EQ(b.high.y, 0.0f);
    // Scaled by 40 and tilted an eighth of a turn about x, model z becomes screen z times 40 cos 45.
    const float onScreen = 40.0f * std::cos(3.14159265f / 4.0f);
    const float below = b.low.z * onScreen;
    const float above = b.high.z * onScreen;
    EXPECT_NEAR(above - below, 60.0f, 0.01f); // the copies stand 60 apart: they meet, never overlap
    EXPECT_GE(b.high.x * std::cos(0.115f * 6.2831853f) * 40.0f, 50.0f);
    EXPECT_LE(b.low.x * std::cos(0.115f * 6.2831853f) * 40.0f, -50.0f);
    for (int tick = 0; tick < 120; ++tick) {
        SCOPED_TRACE(tick);
        const float offset = -static_cast<float>(tick % 120);
        EXPECT_LE(offset + below, -50.0f);            // the lowest copy reaches the bottom edge
        EXPECT_GE(offset + 3.0f * 60.0f + above, 50.0f); // the highest copy reaches the top edge
    }
}

} // namespace
