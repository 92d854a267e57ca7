// The bytes the decoder child hands back for a model, as the game reads them: only a
// whole, consistent model is taken, and what is taken encodes back to the same bytes.
#include "platform/assimp/MeshDataWire.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    platform::gfx::MeshData mesh;
    if (!platform::real::decodeMeshData(bytes, mesh)) {
        if (!mesh.vertices.empty() || !mesh.indices.empty() || !mesh.subsets.empty() || !mesh.materials.empty())
            __builtin_trap();
        return 0;
    }
    if (!platform::real::isConsistent(mesh) || platform::real::encodeMeshData(mesh) != bytes)
        __builtin_trap();
    return 0;
}
