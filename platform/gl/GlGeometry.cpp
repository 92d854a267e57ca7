// Vertex and index buffers of a model, laid out as MeshVertex.
#include "platform/gl/GlGeometry.h"

#include "platform/gl/GlFixedFunctionShader.h"

#include <cstddef>

namespace platform::real {

GlGeometry::GlGeometry(const gfx::MeshVertex* vertexData, std::uint32_t vertexCount, const std::uint32_t* indexData,
                       std::uint32_t indexCount)
    : array(makeVertexArray()), vertexBuffer(makeBuffer()), indexBuffer(makeBuffer()), vertices(vertexCount),
      indexTotal(indexCount)
{
    glBindVertexArray(array.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(gfx::MeshVertex) * vertexCount), vertexData,
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(std::uint32_t) * indexCount), indexData,
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(gfx::MeshVertex));
    glEnableVertexAttribArray(attribute::POSITION);
    glVertexAttribPointer(attribute::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::MeshVertex, position)));
    glEnableVertexAttribArray(attribute::NORMAL);
    glVertexAttribPointer(attribute::NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::MeshVertex, normal)));
    glEnableVertexAttribArray(attribute::TEXCOORD);
    glVertexAttribPointer(attribute::TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::MeshVertex, uv)));
    glBindVertexArray(0);
}

} // namespace platform::real
