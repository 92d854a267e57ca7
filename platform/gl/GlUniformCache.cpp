// Uniform values compared byte for byte with what the program holds.
#include "platform/gl/GlUniformCache.h"

#include <cstring>

namespace platform::real {

// The new bytes are recorded before GL has them, so a caller that gets true must send them at
// once. The cache does not know its program: that program must be in use, and linking it again
// resets its uniforms and calls for a new cache.
bool GlUniformCache::changed(GLint location, const void* data, std::size_t bytes)
{
    if (location < 0)
        return false;
    const auto at = static_cast<std::size_t>(location);
    if (at >= sent.size())
        sent.resize(at + 1);
    std::vector<std::uint8_t>& last = sent[at];
    // A location never sent has an empty record, so a first value of zero still differs by its
    // length.
    if (last.size() == bytes && std::memcmp(last.data(), data, bytes) == 0)
        return false;
    last.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + bytes);
    return true;
}

void GlUniformCache::setInt(GLint location, GLint value)
{
    if (changed(location, &value, sizeof value))
        glUniform1i(location, value);
}

void GlUniformCache::setInts(GLint location, GLsizei count, const GLint* values)
{
    // The count is part of the comparison through the byte length: two values after three are sent
    // even if the first two are unchanged.
    if (changed(location, values, sizeof(GLint) * static_cast<std::size_t>(count)))
        glUniform1iv(location, count, values);
}

void GlUniformCache::setFloat3(GLint location, float x, float y, float z)
{
    const float v[3] = {x, y, z};
    if (changed(location, v, sizeof v))
        glUniform3f(location, x, y, z);
}

void GlUniformCache::setFloat4(GLint location, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    if (changed(location, v, sizeof v))
        glUniform4f(location, x, y, z, w);
}

void GlUniformCache::setFloat3s(GLint location, GLsizei count, const float* values)
{
    if (changed(location, values, sizeof(float) * 3 * static_cast<std::size_t>(count)))
        glUniform3fv(location, count, values);
}

} // namespace platform::real
