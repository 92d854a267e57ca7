// The .x model decoder on assimp, giving back the file's own left-handed numbers.
#pragma once

#include "platform/gfx/MeshData.h"

namespace platform::real {

class AssimpMeshCodec final : public gfx::MeshCodec {
public:
    bool decodeX(const void* data, std::size_t size, gfx::MeshData& out) override;
};

} // namespace platform::real
