// Writes through an unsynchronised mapping: parts already handed to GL are never
// overwritten, because a full buffer is given fresh storage (the old one lives on
// until GL is done with it).
#include "platform/gl/GlStreamBuffer.h"

#include <cstring>

namespace platform::real {

GlStreamBuffer::GlStreamBuffer(std::size_t bytes) : buffer(makeBuffer()), size(bytes)
{
    // The copy-write target is this buffer's alone, so binding it never disturbs a draw.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.get());
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
}

void GlStreamBuffer::renew()
{
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.get());
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STREAM_DRAW);
    used = 0;
    ++renewals;
}

void GlStreamBuffer::reserve(std::size_t bytes)
{
    if (used + bytes > size)
        renew();
}

std::size_t GlStreamBuffer::write(const void* data, std::size_t bytes, std::size_t alignment)
{
    if (bytes > size || bytes == 0)
        return npos;
    std::size_t offset = (used + alignment - 1) / alignment * alignment;
    if (offset + bytes > size) {
        renew();
        offset = 0;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer.get());
    void* target = glMapBufferRange(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset),
                                    static_cast<GLsizeiptr>(bytes),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (target == nullptr)
        return npos;
    std::memcpy(target, data, bytes);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    used = offset + bytes;
    return offset;
}

} // namespace platform::real
