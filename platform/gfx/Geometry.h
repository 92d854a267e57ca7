// Model geometry kept by the device: vertices and a triangle list of indices,
// made once and drawn in index ranges (one range per material of a mesh).
#pragma once

#include <cstdint>

namespace platform::gfx {

class Geometry {
public:
    virtual ~Geometry() = default;

    virtual std::uint32_t vertexCount() const = 0;
    virtual std::uint32_t indexCount() const = 0;
};

} // namespace platform::gfx
