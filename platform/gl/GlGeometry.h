// Model geometry in GL buffers: the vertices and the triangle list, with the vertex
// array that feeds the fixed-function shader's position, normal and texture coordinate.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/MeshData.h"
#include "platform/gl/GlObjects.h"

#include <cstdint>

namespace platform::real {

class GlGeometry final : public gfx::Geometry {
public:
    GlGeometry(const gfx::MeshVertex* vertices, std::uint32_t vertexCount, const std::uint32_t* indices,
               std::uint32_t indexCount);

    std::uint32_t vertexCount() const override { return vertices; }
    std::uint32_t indexCount() const override { return indexTotal; }

    GLuint vertexArray() const { return array.get(); }

private:
    GlVertexArrayName array;
    GlBufferName vertexBuffer;
    GlBufferName indexBuffer;
    std::uint32_t vertices;
    std::uint32_t indexTotal;
};

} // namespace platform::real
