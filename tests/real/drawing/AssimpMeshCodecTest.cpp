// The .x decoder gives back the file's own numbers: left-handed positions, winding,
// texture coordinates, one subset per material in the file's order, and the materials.
#include "platform/assimp/AssimpMeshCodec.h"
#include "support/BinaryXFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace platform::gfx;

std::string readFixture(const std::string& name)
{
    std::ifstream file(std::string(VALMORET_SOURCE_DIR) + "/tests/fixtures/drawing/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Encoding {
    const char* name;
    std::string bytes;
};

std::vector<Encoding> encodings()
{
    const std::string text = readFixture("two_materials.x");
    return {{"text", text}, {"binary", testsupport::binaryXFromText(text)}};
}

void expectColor(const ColorValue& actual, const ColorValue& expected)
{
    EXPECT_FLOAT_EQ(actual.r, expected.r);
    EXPECT_FLOAT_EQ(actual.g, expected.g);
    EXPECT_FLOAT_EQ(actual.b, expected.b);
    EXPECT_FLOAT_EQ(actual.a, expected.a);
}

// The corners of subset triangles, as the file's vertices (position, normal, uv).
struct Corner {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

void expectTriangles(const MeshData& mesh, std::uint32_t subset, const std::vector<Corner>& expected)
{
    ASSERT_LT(subset, mesh.subsets.size());
    const MeshSubset& range = mesh.subsets[subset];
    ASSERT_EQ(range.indexCount, expected.size());
    for (std::uint32_t i = 0; i < range.indexCount; ++i) {
        SCOPED_TRACE(i);
        const MeshVertex& v = mesh.vertices.at(mesh.indices.at(range.firstIndex + i));
        EXPECT_FLOAT_EQ(v.position.x, expected[i].position.x);
        EXPECT_FLOAT_EQ(v.position.y, expected[i].position.y);
        EXPECT_FLOAT_EQ(v.position.z, expected[i].position.z);
        EXPECT_FLOAT_EQ(v.normal.x, expected[i].normal.x);
        EXPECT_FLOAT_EQ(v.normal.y, expected[i].normal.y);
        EXPECT_FLOAT_EQ(v.normal.z, expected[i].normal.z);
        EXPECT_FLOAT_EQ(v.uv.x, expected[i].uv.x);
        EXPECT_FLOAT_EQ(v.uv.y, expected[i].uv.y);
    }
}

TEST(AssimpMeshCodec, KeepsTheFilesNumbersInTextAndBinary)
{
    const Vector3 back = {0, 0, -1};
    const Vector3 slope = {0, 0.6f, 0.8f};
    const Corner v0 = {{-1, 2, 3}, back, {0, 0}};
    const Corner v1 = {{1, 2, 3}, back, {1, 0}};
    const Corner v2 = {{1, -2, 3}, back, {1, 1}};
    const Corner v3 = {{-1, -2, 3}, back, {0, 1}};
    const Corner t0 = {{-1, 2, 3}, slope, {0, 0}};
    const Corner t2 = {{1, -2, 3}, slope, {1, 1}};
    const Corner t4 = {{0, 0, -4}, slope, {0.25f, 0.75f}};
    for (const Encoding& encoding : encodings()) {
        SCOPED_TRACE(encoding.name);
        platform::real::AssimpMeshCodec codec;
        MeshData mesh;
        ASSERT_TRUE(codec.decodeX(encoding.bytes.data(), encoding.bytes.size(), mesh));
        ASSERT_EQ(mesh.materials.size(), 2u);
        ASSERT_EQ(mesh.subsets.size(), 2u);
        // Material 0 holds the triangle, material 1 the quad (as two triangles fanned from corner 0).
        expectTriangles(mesh, 0, {t0, t2, t4});
        expectTriangles(mesh, 1, {v0, v1, v2, v0, v2, v3});

        const MeshMaterial& skin = mesh.materials[0];
        expectColor(skin.diffuse, {1.0f, 0.5f, 0.25f, 0.75f});
        expectColor(skin.specular, {0.1f, 0.2f, 0.3f, 1.0f});
        expectColor(skin.emissive, {0.01f, 0.02f, 0.03f, 1.0f});
        EXPECT_FLOAT_EQ(skin.power, 12.5f);
        EXPECT_EQ(skin.textureFile, "skin.png");

        const MeshMaterial& plain = mesh.materials[1];
        expectColor(plain.diffuse, {0.2f, 0.4f, 0.6f, 1.0f});
        expectColor(plain.emissive, {0.5f, 0.0f, 0.0f, 1.0f});
        EXPECT_FLOAT_EQ(plain.power, 0.0f);
        EXPECT_EQ(plain.textureFile, "");
    }
}

TEST(AssimpMeshCodec, FramesMoveTheirMeshInnerFrameFirst)
{
    // Row vectors: each corner times the inner frame's matrix, then the outer one's.
    const std::string text = readFixture("framed_triangle.x");
    platform::real::AssimpMeshCodec codec;
    MeshData mesh;
    ASSERT_TRUE(codec.decodeX(text.data(), text.size(), mesh));
    ASSERT_EQ(mesh.subsets.size(), 1u);
    const Vector3 expected[] = {{15, 20, 28}, {15, 22, 30}, {17, 20, 30}};
    ASSERT_EQ(mesh.subsets[0].indexCount, 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const MeshVertex& v = mesh.vertices.at(mesh.indices.at(mesh.subsets[0].firstIndex + i));
        EXPECT_NEAR(v.position.x, expected[i].x, 1e-5f);
        EXPECT_NEAR(v.position.y, expected[i].y, 1e-5f);
        EXPECT_NEAR(v.position.z, expected[i].z, 1e-5f);
        // The normal (1, 0, 0) turns with the outer frame to -z.
        const Vector3 n = normalize(v.normal);
        EXPECT_NEAR(n.x, 0.0f, 1e-5f);
        EXPECT_NEAR(n.y, 0.0f, 1e-5f);
        EXPECT_NEAR(n.z, -1.0f, 1e-5f);
    }
}

TEST(AssimpMeshCodec, RefusesWhatIsNotAModel)
{
    const std::string text = readFixture("two_materials.x");
    // This one crashes the library's own reader: the decoder must survive it.
    const std::string damaged = readFixture("damaged_material_list.x");
    ASSERT_FALSE(damaged.empty());
    const std::string cases[] = {
        damaged,
        testsupport::binaryXFromText(damaged),
        "",
        "not a model at all",
        "xof 0303txt 0032\n",
        text.substr(0, text.size() / 2),
        "xof 0303bin 0032" + std::string(40, '\xff'),
    };
    for (const std::string& bytes : cases) {
        platform::real::AssimpMeshCodec codec;
        MeshData mesh;
        EXPECT_FALSE(codec.decodeX(bytes.data(), bytes.size(), mesh)) << bytes.size();
        EXPECT_TRUE(mesh.vertices.empty());
        EXPECT_TRUE(mesh.materials.empty());
    }
}

TEST(AssimpMeshCodec, AModelThatCrashesTheDecoderOnlyFailsToLoad)
{
    const std::string crashing = readFixture("damaged_material_list.x");
    const std::string good = readFixture("two_materials.x");
    platform::real::AssimpMeshCodec codec;
    MeshData mesh;
    ASSERT_TRUE(codec.decodeX(good.data(), good.size(), mesh));
    const pid_t first = codec.decoderProcess();
    EXPECT_FALSE(codec.decodeX(crashing.data(), crashing.size(), mesh));
    EXPECT_EQ(codec.decoderProcess(), 0); // the child died with that model
    ASSERT_TRUE(codec.decodeX(good.data(), good.size(), mesh));
    EXPECT_EQ(mesh.subsets.size(), 2u);
    EXPECT_NE(codec.decoderProcess(), first);
}

// A number from a line "name ... value" of a /proc file; -1 when there is none.
long long procField(const std::string& path, const std::string& name, int column)
{
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(name, 0) != 0)
            continue;
        std::istringstream words(line.substr(name.size()));
        std::string word;
        for (int i = 0; i <= column && words >> word; ++i) {
        }
        return word == "unlimited" ? -1 : std::atoll(word.c_str());
    }
    return -1;
}

TEST(AssimpMeshCodec, ADamagedCountIsRefusedWithinTheDecodersMemoryLimit)
{
    // 156526777 vertices announced in 33 bytes: without a limit the library takes
    // 1.8 GB for them before it refuses the file.
    const std::string damaged = "xof 0302txt 0032\nMesh{156526777;\n";
    ASSERT_EQ(damaged.size(), 33u);
    const std::string good = readFixture("two_materials.x");
    platform::real::AssimpMeshCodec codec;
    MeshData mesh;
    ASSERT_TRUE(codec.decodeX(good.data(), good.size(), mesh));
    const std::string proc = "/proc/" + std::to_string(codec.decoderProcess());
    const long long sizeKb = procField(proc + "/status", "VmSize:", 0);
    const long long limit = procField(proc + "/limits", "Max address space", 0);
    ASSERT_GT(sizeKb, 0);
    // A few hundred megabytes above what the child had at its start.
    const long long bound = sizeKb * 1024 + (1024LL << 20);
    EXPECT_GT(limit, 0) << "the decoder child has no address-space limit";
    EXPECT_LE(limit, bound);

    EXPECT_FALSE(codec.decodeX(damaged.data(), damaged.size(), mesh));
    if (codec.decoderProcess() != 0) { // refused without a crash: the child never grew past the bound
        EXPECT_LE(procField(proc + "/status", "VmPeak:", 0) * 1024, bound);
    }
    EXPECT_TRUE(codec.decodeX(good.data(), good.size(), mesh)); // and the next model loads
}

// A text model of `triangles` separate triangles: tens of megabytes to decode.
std::string largeModel(int triangles)
{
    std::string text = "xof 0303txt 0032\nMesh big {\n" + std::to_string(3 * triangles) + ";\n";
    for (int i = 0; i < 3 * triangles; ++i)
        text += std::to_string(i % 1000) + ".0;" + std::to_string(i / 1000) + ".0;0.0;" + (i + 1 < 3 * triangles ? ",\n" : ";\n");
    text += std::to_string(triangles) + ";\n";
    for (int i = 0; i < triangles; ++i)
        text += "3;" + std::to_string(3 * i) + "," + std::to_string(3 * i + 1) + "," + std::to_string(3 * i + 2) +
                (i + 1 < triangles ? ";,\n" : ";;\n");
    return text + "}\n";
}

// A damaged binary file on which the library loses over 100 MB of the decoder child's
// memory each time (found by the .x fuzz target): the child that has lost half its
// headroom gives way to a new one, so that a large model after such files still loads.
TEST(AssimpMeshCodec, ModelsStillLoadAfterDamagedFilesTheLibraryLeaksOn)
{
    const std::string leaking = readFixture("leaking_mesh.x");
    const std::string large = largeModel(100000);
    ASSERT_FALSE(leaking.empty());
    platform::real::AssimpMeshCodec codec;
    MeshData mesh;
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(codec.decodeX(leaking.data(), leaking.size(), mesh)) << i;
    ASSERT_TRUE(codec.decodeX(large.data(), large.size(), mesh));
    EXPECT_EQ(mesh.indices.size(), 300000u);
}

} // namespace
