// A model description as bytes and back, for handing a decoded model across a process
// boundary; reading checks every count and index against what the bytes hold.
#pragma once

#include "platform/gfx/MeshData.h"

#include <string>

namespace platform::real {

std::string encodeMeshData(const gfx::MeshData& mesh);

// False (and out empty) unless the bytes hold one whole, consistent model.
bool decodeMeshData(const std::string& bytes, gfx::MeshData& out);

// Every subset lies inside the index list, every index names a vertex, and there is
// one subset per material.
bool isConsistent(const gfx::MeshData& mesh);

} // namespace platform::real
