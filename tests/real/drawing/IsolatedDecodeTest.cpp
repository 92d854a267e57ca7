// The child-process run and the model hand-back that keep a crashing decoder out of the program.
#include "platform/assimp/IsolatedCall.h"
#include "platform/assimp/MeshDataWire.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using namespace platform::gfx;
using platform::real::decodeMeshData;
using platform::real::encodeMeshData;
using platform::real::runIsolated;

TEST(IsolatedCall, OnlyAFinishedSuccessfulChildAnswers)
{
    struct Case {
        const char* name;
        std::function<bool(std::string&)> work;
        int timeoutMs; // generous unless the case is about the deadline
        bool answered;
    };
    const Case cases[] = {
        {"answers", [](std::string& bytes) { bytes = std::string("a\0b", 3); return true; }, 10000, true},
        {"fails", [](std::string& bytes) { bytes = "ignored"; return false; }, 10000, false},
        {"throws", [](std::string&) -> bool { throw 1; }, 10000, false},
        {"crashes", [](std::string&) -> bool { raise(SIGSEGV); return true; }, 10000, false},
        {"hangs", [](std::string&) -> bool { pause(); return true; }, 200, false},
    };
    for (const Case& c : cases) {
        std::string result = "stale";
        EXPECT_EQ(runIsolated(c.work, c.timeoutMs, result), c.answered) << c.name;
        EXPECT_EQ(result, c.answered ? std::string("a\0b", 3) : std::string()) << c.name;
    }
}

MeshData sample()
{
    MeshData mesh;
    mesh.vertices = {{{1, 2, 3}, {0, 1, 0}, {0.25f, 0.5f}}, {{4, 5, 6}, {0, 0, -1}, {1, 0}}, {{7, 8, 9}, {1, 0, 0}, {0, 1}}};
    mesh.indices = {0, 1, 2, 2, 1, 0};
    mesh.subsets = {{0, 3}, {3, 3}};
    MeshMaterial a;
    a.diffuse = {1, 0.5f, 0.25f, 0.75f};
    a.power = 12.5f;
    a.textureFile = "skin.png";
    MeshMaterial b;
    b.emissive = {0.5f, 0, 0, 1};
    mesh.materials = {a, b};
    return mesh;
}

TEST(MeshDataWire, RoundTripKeepsEveryNumberAndName)
{
    MeshData back;
    ASSERT_TRUE(decodeMeshData(encodeMeshData(sample()), back));
    ASSERT_EQ(back.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(back.vertices[2].position.z, 9);
    EXPECT_FLOAT_EQ(back.vertices[0].uv.x, 0.25f);
    EXPECT_EQ(back.indices, sample().indices);
    ASSERT_EQ(back.subsets.size(), 2u);
    EXPECT_EQ(back.subsets[1].firstIndex, 3u);
    ASSERT_EQ(back.materials.size(), 2u);
    EXPECT_EQ(back.materials[0].textureFile, "skin.png");
    EXPECT_FLOAT_EQ(back.materials[0].power, 12.5f);
    EXPECT_FLOAT_EQ(back.materials[0].diffuse.a, 0.75f);
    EXPECT_FLOAT_EQ(back.materials[1].emissive.r, 0.5f);
}

TEST(MeshDataWire, RefusesTruncatedOrInconsistentModels)
{
    const std::string whole = encodeMeshData(sample());
    MeshData badIndex = sample();
    badIndex.indices[4] = 3;
    MeshData badSubset = sample();
    badSubset.subsets[1].indexCount = 4;
    MeshData missingMaterial = sample();
    missingMaterial.materials.pop_back();
    const std::string cases[] = {
        "",
        whole.substr(0, whole.size() - 1),
        whole.substr(0, 10),
        whole + "x",
        encodeMeshData(badIndex),
        encodeMeshData(badSubset),
        encodeMeshData(missingMaterial),
    };
    for (const std::string& bytes : cases) {
        MeshData out = sample();
        EXPECT_FALSE(decodeMeshData(bytes, out)) << bytes.size();
        EXPECT_TRUE(out.vertices.empty());
    }
}

} // namespace
