// Hidden SDL window, GL 3.3 core context and an offscreen target for readback.
#include "GlTestContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

namespace testsupport {

// Sets up a hidden window with a GL 3.3 core context and a framebuffer holding 8-bit RGBA colour
// and 16-bit depth, then clears it and reads it back for tests. Setup stops at the first SDL step
// that fails, keeping the SDL message in failure and leaving the later handles null, which the
// destructor checks. clear() and the readers bind the framebuffer themselves, so draws that follow
// a clear() land in it. GL counts rows from the bottom, and both readers turn that into rows from
// the top.
GlTestContext::GlTestContext(int w, int h) : width(w), height(h)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure = SDL_GetError();
        return;
    }
    // SDL reads the context attributes when it makes the window and context, so they have to be
    // set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("drawing test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        failure = SDL_GetError();
        return;
    }
    context = SDL_GL_CreateContext(static_cast<SDL_Window*>(window));
    if (context == nullptr) {
        failure = SDL_GetError();
        return;
    }
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        failure = "offscreen target incomplete";
}

GlTestContext::~GlTestContext()
{
    // GL names can only be deleted while their context lives, so they go before it. With no
    // context none were ever generated.
    if (context != nullptr) {
        glDeleteRenderbuffers(1, &colour);
        glDeleteRenderbuffers(1, &depth);
        glDeleteFramebuffers(1, &framebuffer);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    }
    if (window != nullptr)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlTestContext::clear(std::uint32_t argb)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // glClear obeys the depth mask, so a draw that left depth writes off would otherwise keep its
    // old depth values through the clear.
    glDepthMask(GL_TRUE);
    glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

std::vector<std::uint32_t> GlTestContext::pixels()
{
    std::vector<std::uint32_t> bottomUp(static_cast<std::size_t>(width) * height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // BGRA bytes read as a little-endian 32-bit number give 0xAARRGGBB, so no channel swap is
    // needed.
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint32_t> result(bottomUp.size());
    // At a height of 480, result row 0 comes from GL row 479 and row 479 from GL row 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            result[static_cast<std::size_t>(y) * width + x] = bottomUp[static_cast<std::size_t>(height - 1 - y) * width + x];
    return result;
}

std::uint32_t GlTestContext::pixel(int x, int y)
{
    std::uint32_t value = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The same flip for one pixel: at a height of 480, y = 4 reads GL row 475.
    glReadPixels(x, height - 1 - y, 1, 1, GL_BGRA, GL_UNSIGNED_BYTE, &value);
    return value;
}

void GlTestContext::savePng(const std::string& path)
{
    const std::vector<std::uint32_t> all = pixels();
    std::vector<unsigned char> rgb;
    rgb.reserve(all.size() * 3);
    // Alpha is dropped, so 0x80112233 is written as the bytes 11 22 33 and the PNG is opaque
    // whatever the target's alpha holds.
    for (std::uint32_t p : all) {
        rgb.push_back(static_cast<unsigned char>(p >> 16));
        rgb.push_back(static_cast<unsigned char>(p >> 8));
        rgb.push_back(static_cast<unsigned char>(p));
    }
    stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
}

} // namespace testsupport
