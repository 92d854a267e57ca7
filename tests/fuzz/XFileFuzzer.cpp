// .x models as the game loads them: the decode in this process (the game runs it in a
// decoder child, which would hide the crashes of our own code from the fuzzer), the
// model and its materials' textures on a fake device, every subset drawn, and the
// decoded model through the child's hand-back encoding and back unchanged. The child's
// memory limit holds here too, and what a decode loses is freed at its end, as with the
// child's end (DecoderMemoryLimit.h). assimp itself crashes on some damaged files, which
// the game survives in its child: each file goes first through assimp alone in a child
// of this process, and a file that crashes or hangs it there is refused, as in the game.
#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/assimp/MeshDataWire.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/stb/StbImageCodec.h"
#include "tests/fuzz/DecoderMemoryLimit.h"
#include "tests/fuzz/FuzzScratch.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <sanitizer/common_interface_defs.h>

#include <csignal>
#include <cstring>
#include <new>
#include <string>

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

// The game's decoder child's time for a decode.
constexpr int READ_TIMEOUT_MS = 20000;

// assimp's read of the file alone, in the screening child. A crash there is assimp's
// and ends the child only: the fuzzer's own crash handling, inherited with the fork, is
// put out of the way first, so that it does not take the child's end for a finding.
bool assimpReads(const std::string& file, std::string&)
{
    __sanitizer_set_death_callback(nullptr);
    for (const int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        std::signal(s, SIG_DFL);
    const fuzz::DecoderMemoryBudget child(platform::real::AssimpMeshCodec::DECODER_MEMORY_HEADROOM);
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(file.data(), file.size(),
                                                       platform::real::AssimpMeshCodec::IMPORT_FLAGS, "x");
    return scene != nullptr;
}

// The game's codec with the child left out but for the screening of assimp's read.
class InProcessMeshCodec final : public platform::gfx::MeshCodec {
public:
    bool decodeX(const void* data, std::size_t size, MeshData& out) override
    {
        out = {};
        std::string none;
        if (data == nullptr || size == 0 ||
            !screen.call(std::string(static_cast<const char*>(data), size), READ_TIMEOUT_MS, none))
            return false;
        std::string answer;
        MeshData decodedModel;
        bool decoded = false;
        {
            fuzz::DecoderMemoryBudget child(platform::real::AssimpMeshCodec::DECODER_MEMORY_HEADROOM);
            try {
                MeshData mesh;
                decoded = platform::real::AssimpMeshCodec::decodeXInProcess(data, size, mesh);
                if (decoded) {
                    if (!platform::real::isConsistent(mesh))
                        __builtin_trap();
                    child.handBack([&] {
                        answer = platform::real::encodeMeshData(mesh);
                        decodedModel = mesh;
                    });
                }
            } catch (const std::bad_alloc&) {
                decoded = false; // past the child's memory limit: a refusal there too
            }
        } // the child's end: what it still held is freed
        if (decoded) {
            if (!platform::real::decodeMeshData(answer, out) || !sameModel(decodedModel, out))
                __builtin_trap();
        }
        return decoded;
    }

private:
    // No address-space limit under the address sanitizer: the budget stands in for it.
    platform::real::IsolatedWorker screen{assimpReads, 0};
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
