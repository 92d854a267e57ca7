// The .x model decoder on assimp, giving back the file's own left-handed numbers.
#pragma once

#include "platform/gfx/MeshData.h"

namespace platform::real {

class AssimpMeshCodec final : public gfx::MeshCodec {
public:
    // Decodes in a child process, so that a damaged file cannot crash the program.
    bool decodeX(const void* data, std::size_t size, gfx::MeshData& out) override;

    // The decode itself, in this process.
    static bool decodeXInProcess(const void* data, std::size_t size, gfx::MeshData& out);
};

} // namespace platform::real
