// Vertex and index buffers of a model, laid out as MeshVertex. Making them leaves the
// vertex array and buffer bindings as they were, so the renderer's record of them holds.
#include "platform/gl/GlGeometry.h"

#include "platform/gl/GlDrawQueue.h"
#include "platform/gl/GlFixedFunctionShader.h"

#include <algorithm>
#include <cstddef>

namespace platform::real {

namespace {

// Uploads a model's vertices and triangle indices once into buffers tied to one vertex array, and
// keeps its own copy of the indices to answer questions about ranges. holdsRange tests the
// condition that vertexSpan relies on without checking. Spans already worked out are remembered up
// to this limit, and stay right because the indices do not change after construction.
constexpr std::size_t MAX_KNOWN_SPANS = 32;

} // namespace

GlGeometry::GlGeometry(const gfx::MeshVertex* vertexData, std::uint32_t vertexCount, const std::uint32_t* indexData,
                       std::uint32_t indexCount, std::weak_ptr<GlDrawQueue> pending)
    : array(makeVertexArray()), vertexBuffer(makeBuffer()), indexBuffer(makeBuffer()), vertices(vertexCount),
      indices(indexData, indexData + indexCount), queue(std::move(pending))
{
    GLint previousArray = 0;
    GLint previousBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &previousArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &previousBuffer);
    // The vertex array is bound first because it records the index buffer binding and the
    // attribute layout set below.
    glBindVertexArray(array.get());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(gfx::MeshVertex) * vertexCount), vertexData,
                 GL_STATIC_DRAW);
    // This binding belongs to the vertex array, so bringing back the previous array also brings
    // back its index buffer; that is why only two bindings are saved.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(std::uint32_t) * indexCount), indexData,
                 GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(gfx::MeshVertex));
    glEnableVertexAttribArray(attribute::POSITION);
    // The call ties the attribute to the buffer now bound to GL_ARRAY_BUFFER, and the last
    // argument is a byte offset into it.
    glVertexAttribPointer(attribute::POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::MeshVertex, position)));
    glEnableVertexAttribArray(attribute::NORMAL);
    glVertexAttribPointer(attribute::NORMAL, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::MeshVertex, normal)));
    glEnableVertexAttribArray(attribute::TEXCOORD);
    glVertexAttribPointer(attribute::TEXCOORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(gfx::MeshVertex, uv)));
    glBindVertexArray(static_cast<GLuint>(previousArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(previousBuffer));
}

// The body runs before the members are destroyed, so the array and buffers still exist while the
// waiting draws are sent. A queue that has already gone is skipped.
GlGeometry::~GlGeometry()
{
    // Its waiting draws go out now; GL unbinds the deleted vertex array.
    if (const auto pending = queue.lock())
        pending->beforeRelease();
}

bool GlGeometry::holdsRange(std::uint32_t firstIndex, std::uint32_t count) const
{
    // Subtracting avoids a sum that could wrap: with 12 indices, 6 + 0xFFFFFFFF would become 5 in
    // 32 bits and pass, while 12 - 6 = 6 refuses it.
    return count > 0 && firstIndex <= indices.size() && count <= indices.size() - firstIndex;
}

VertexSpan GlGeometry::vertexSpan(std::uint32_t firstIndex, std::uint32_t count) const
{
    for (const KnownSpan& known : spans)
        if (known.firstIndex == firstIndex && known.count == count)
            return known.span;
    const auto begin = indices.begin() + firstIndex;
    // Indices 4, 7, 5 give the span 4 to 7, both ends included. An empty range would leave nothing
    // to dereference.
    const auto [low, high] = std::minmax_element(begin, begin + count);
    const VertexSpan span{*low, *high};
    // Once the list is full, further ranges are still answered correctly but scanned each time.
    if (spans.size() < MAX_KNOWN_SPANS)
        spans.push_back({firstIndex, count, span});
    return span;
}

} // namespace platform::real
