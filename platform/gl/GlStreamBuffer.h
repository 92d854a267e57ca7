// One GL buffer reused for everything drawn from the program's memory: screen vertices,
// their indices and per-instance data are written one after the other, without waiting
// for GL to finish with earlier parts; a full buffer starts over on fresh storage.
#pragma once

#include "platform/gl/GlObjects.h"

#include <cstddef>

namespace platform::real {

class GlStreamBuffer {
public:
    // A buffer of `bytes`; needs a current context.
    explicit GlStreamBuffer(std::size_t bytes);

    GLuint name() const { return buffer.get(); }
    std::size_t capacity() const { return size; }
    // How often the buffer started over on fresh storage (so that users of the whole
    // buffer, such as a buffer texture, can attach it again).
    unsigned generation() const { return renewals; }

    // Makes sure the next writes of `bytes` in all (alignment included) land in the same
    // storage, starting over now when they would not fit.
    void reserve(std::size_t bytes);
    // Copies the bytes to an offset that is a multiple of `alignment` and returns that
    // offset; data larger than the buffer is not written and gives npos.
    std::size_t write(const void* data, std::size_t bytes, std::size_t alignment);

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

private:
    void renew();

    GlBufferName buffer;
    std::size_t size;
    std::size_t used = 0;
    unsigned renewals = 0;
};

} // namespace platform::real
