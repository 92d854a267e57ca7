// .x models as the game loads them: the library's decode in this process (the game runs
// it in a decoder child, which would hide its coverage and crashes from the fuzzer), the
// model and its materials' textures on a fake device, every subset drawn, and the
// decoded model through the child's hand-back encoding and back unchanged. The child's
// memory limit holds here too (DecoderMemoryLimit.h).
#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/assimp/MeshDataWire.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/stb/StbImageCodec.h"
#include "tests/fuzz/DecoderMemoryLimit.h"
#include "tests/fuzz/FuzzScratch.h"

#include <cstring>
#include <new>

namespace {

using platform::gfx::MeshData;

bool sameBytes(const void* a, const void* b, std::size_t size) { return size == 0 || std::memcmp(a, b, size) == 0; }

bool sameModel(const MeshData& a, const MeshData& b)
{
    if (a.vertices.size() != b.vertices.size() || a.indices.size() != b.indices.size() ||
        a.subsets.size() != b.subsets.size() || a.materials.size() != b.materials.size())
        return false;
    for (std::size_t i = 0; i < a.materials.size(); ++i)
        if (a.materials[i].textureFile != b.materials[i].textureFile)
            return false;
    return sameBytes(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(a.vertices[0])) &&
           sameBytes(a.indices.data(), b.indices.data(), a.indices.size() * sizeof(a.indices[0])) &&
           sameBytes(a.subsets.data(), b.subsets.data(), a.subsets.size() * sizeof(a.subsets[0]));
}

// The game's codec with the child left out, counting what it decoded.
class InProcessMeshCodec final : public platform::gfx::MeshCodec {
public:
    bool decodeX(const void* data, std::size_t size, MeshData& out) override
    {
        bool decoded = false;
        try {
            const fuzz::DecoderMemoryBudget budget(platform::real::AssimpMeshCodec::DECODER_MEMORY_HEADROOM);
            decoded = platform::real::AssimpMeshCodec::decodeXInProcess(data, size, out);
        } catch (const std::bad_alloc&) {
            out = {}; // past the child's memory limit: a refusal there too
        }
        if (decoded) {
            if (!platform::real::isConsistent(out))
                __builtin_trap();
            MeshData back;
            if (!platform::real::decodeMeshData(platform::real::encodeMeshData(out), back) || !sameModel(out, back))
                __builtin_trap();
        }
        return decoded;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::Service<platform::gfx::MeshCodec>::install(std::make_unique<InProcessMeshCodec>());
    platform::Service<platform::gfx::ImageCodec>::install(std::make_unique<platform::real::StbImageCodec>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::writeScratch(data, size, "model.x");
    platform::fake::FakeDevice device{platform::gfx::PresentParameters{}};
    Mesh mesh(&device, path);
    mesh.drawSubsets();
    mesh.drawAt(1.0f, 2.0f, 3.0f, 1.0f, 1.0f, 1.0f, 0.25f, 0.5f, 0.75f, 15, 0.5f, true);
    return 0;
}
