// Model geometry in GL buffers: the vertices and the triangle list, with the vertex
// array that feeds the fixed-function shader's position, normal and texture coordinate.
// It keeps its indices to tell which vertices an index range uses.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/MeshData.h"
#include "platform/gl/GlObjects.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::real {

class GlDrawQueue;

// The lowest and highest vertex an index range uses.
struct VertexSpan {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

class GlGeometry final : public gfx::Geometry {
public:
    // Draws of it waiting in `queue` are sent before it goes.
    GlGeometry(const gfx::MeshVertex* vertices, std::uint32_t vertexCount, const std::uint32_t* indices,
               std::uint32_t indexCount, std::weak_ptr<GlDrawQueue> queue = {});
    ~GlGeometry() override;
    GlGeometry(const GlGeometry&) = delete;
    GlGeometry& operator=(const GlGeometry&) = delete;

    std::uint32_t vertexCount() const override { return vertices; }
    std::uint32_t indexCount() const override { return static_cast<std::uint32_t>(indices.size()); }

    GLuint vertexArray() const { return array.get(); }
    // Whether [firstIndex, firstIndex + count) is a non-empty range of the indices.
    bool holdsRange(std::uint32_t firstIndex, std::uint32_t count) const;
    // The vertices a range uses (the range must be held).
    VertexSpan vertexSpan(std::uint32_t firstIndex, std::uint32_t count) const;

private:
    struct KnownSpan {
        std::uint32_t firstIndex;
        std::uint32_t count;
        VertexSpan span;
    };

    GlVertexArrayName array;
    GlBufferName vertexBuffer;
    GlBufferName indexBuffer;
    std::uint32_t vertices;
    std::vector<std::uint32_t> indices;
    mutable std::vector<KnownSpan> spans; // the ranges asked for so far: a model's subsets
    std::weak_ptr<GlDrawQueue> queue;
};

} // namespace platform::real
