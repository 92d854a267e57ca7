// .x models as the game loads them: the decode in a child process, as the game's codec
// does it (assimp reads damaged files outside its arrays, and a read that misses in one
// process lands on other memory in another, so no check here could tell the files it
// survives), the child's answer back through the hand-back encoding, the model and its
// materials' textures on a fake device, and every subset drawn. The child's memory limit
// holds in it, and what a decode loses is freed at its end (DecoderMemoryLimit.h).
#include "framework/drawing/Mesh.h"
#include "platform/Service.h"
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/assimp/IsolatedWorker.h"
#include "platform/assimp/MeshDataWire.h"
#include "platform/fake/FakeGraphics.h"
#include "platform/stb/StbImageCodec.h"
#include "tests/fuzz/DecoderMemoryLimit.h"
#include "tests/fuzz/FuzzScratch.h"

#include <sanitizer/common_interface_defs.h>

#include <csignal>
#include <string>

namespace {

using platform::gfx::MeshData;

// The game's decoder child's time for a decode.
constexpr int DECODE_TIMEOUT_MS = 20000;

// The decoder child's work. A crash there ends the child only: the fuzzer's own crash
// handling, inherited with the fork, is put out of the way first, so that it does not
// take the child's end for a finding.
bool decodeInChild(const std::string& file, std::string& answer)
{
    __sanitizer_set_death_callback(nullptr);
    for (const int s : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL})
        std::signal(s, SIG_DFL);
    fuzz::DecoderMemoryBudget budget(platform::real::AssimpMeshCodec::DECODER_MEMORY_HEADROOM);
    MeshData mesh;
    if (!platform::real::AssimpMeshCodec::decodeXInProcess(file.data(), file.size(), mesh))
        return false;
    budget.handBack([&] { answer = platform::real::encodeMeshData(mesh); });
    return true;
}

// The game's codec, its child set up for the sanitizers.
class FuzzedMeshCodec final : public platform::gfx::MeshCodec {
public:
    bool decodeX(const void* data, std::size_t size, MeshData& out) override
    {
        out = {};
        std::string answer;
        if (data == nullptr || size == 0 ||
            !decoder.call(std::string(static_cast<const char*>(data), size), DECODE_TIMEOUT_MS, answer))
            return false;
        // What our own child encoded decodes whole, consistent, and encodes the same again.
        if (!platform::real::decodeMeshData(answer, out) || !platform::real::isConsistent(out) ||
            platform::real::encodeMeshData(out) != answer)
            __builtin_trap();
        return true;
    }

private:
    // No address-space limit under the address sanitizer: the budget stands in for it.
    platform::real::IsolatedWorker decoder{decodeInChild, 0};
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    platform::Service<platform::gfx::MeshCodec>::install(std::make_unique<FuzzedMeshCodec>());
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
