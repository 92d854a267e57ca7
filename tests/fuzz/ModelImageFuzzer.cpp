// Fuzzes the .x model decoder (its library reader runs in a child process, so a crash
// there must come back as a refusal) and the image decoder with the texture chain built
// from what decodes. The first byte picks the decoder; the rest is the file.
#include "platform/assimp/AssimpMeshCodec.h"
#include "platform/gfx/TextureLevels.h"
#include "platform/stb/StbImageCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::uint8_t* file = data + 1;
    const std::size_t length = size - 1;
    if (data[0] & 1) {
        static platform::real::AssimpMeshCodec codec; // one decoder child for the whole run
        platform::gfx::MeshData mesh;
        if (codec.decodeX(file, length, mesh)) {
            // Every index and subset the decoder hands out must lie inside its arrays.
            for (const platform::gfx::MeshSubset& subset : mesh.subsets) {
                for (std::uint32_t i = 0; i < subset.indexCount; ++i) {
                    const std::uint32_t index = mesh.indices.at(subset.firstIndex + i);
                    (void)mesh.vertices.at(index);
                }
            }
            if (mesh.subsets.size() != mesh.materials.size())
                __builtin_trap();
        }
    } else {
        platform::real::StbImageCodec codec;
        platform::gfx::Image image;
        if (codec.decode(file, length, image) && image.width <= 1024 && image.height <= 1024) {
            using namespace platform::gfx;
            const std::uint32_t width = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(image.width));
            const std::uint32_t height = surfaceSide(SIZE_DEFAULT, static_cast<std::uint32_t>(image.height));
            buildTextureLevels(codec, image, width, height, mipLevelCount(SIZE_DEFAULT, width, height));
        }
    }
    return 0;
}
