#include "platform/gl/GlViewportClear.h"

namespace platform::real {

void clearViewport(const gfx::Viewport& viewport, std::uint32_t targetHeight, GLbitfield buffers)
{
    glEnable(GL_SCISSOR_TEST);
    // Viewports count rows from the top, GL from the bottom.
    glScissor(static_cast<GLint>(viewport.x),
              static_cast<GLint>(targetHeight) - static_cast<GLint>(viewport.y + viewport.height),
              static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
    glClear(buffers);
    glDisable(GL_SCISSOR_TEST);
}

} // namespace platform::real
