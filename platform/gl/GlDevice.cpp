// The GL device: context, back buffer (the window's own when it has the back buffer's
// size, else an off-screen one shown scaled), display modes and presentation.
// D3D-style state lives in a DeviceState; the fixed-function pipeline draws with it.
// A setter that changes what waiting draws depend on sends them before it changes it.
#include "platform/gl/GlDevice.h"

#include "platform/gl/GlEffect.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace platform::real {

using namespace platform::gfx;

namespace {

// epoxy_gl_version gives ten times the major version plus the minor, so 33 is GL 3.3, the version
// asked for in create.
constexpr int MINIMUM_GL_VERSION = 33;
constexpr std::uint32_t FALLBACK_RATE = 60;

// Where a back buffer of w x h shows in a drawable of dw x dh: as large as fits,
// centred, with its own proportions.
SDL_Rect fitted(std::uint32_t w, std::uint32_t h, int dw, int dh)
{
    // An empty back buffer has no proportions to keep, and the divisions below would be by zero.
    if (w == 0 || h == 0) {
        return SDL_Rect{0, 0, dw, dh};
    }
    // The smaller ratio wins, so neither side overflows: 800 x 600 in 1920 x 1080 gives min(2.4,
    // 1.8) = 1.8, a picture of 1440 x 1080 placed at x 240, y 0.
    const double scale = std::min(static_cast<double>(dw) / w, static_cast<double>(dh) / h);
    const int fw = static_cast<int>(w * scale + 0.5);
    const int fh = static_cast<int>(h * scale + 0.5);
    return SDL_Rect{(dw - fw) / 2, (dh - fh) / 2, fw, fh};
}

} // namespace

// Returns null when any step fails, so the caller can try again with other settings. The
// attributes must be set before the context is created, as SDL reads them at that moment.
std::unique_ptr<GlDevice> GlDevice::create(SDL_Window* window, const PresentParameters& parameters, bool accelerated)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // The accelerated attempts insist on acceleration; the last one takes any renderer.
    SDL_GL_SetAttribute(SDL_GL_ACCELERATED_VISUAL, accelerated ? 1 : -1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        return nullptr;
    }
    // From here the device owns the context, and each later return of null deletes it through the
    // destructor, which therefore has to cope with a missing queue or pipeline.
    std::unique_ptr<GlDevice> device(new GlDevice(window, context));
    if (epoxy_gl_version() < MINIMUM_GL_VERSION) {
        return nullptr;
    }
    // The order counts: the constructor has made the context current, the queue refers to the
    // pipeline and to the device's state, and applyParameters flushes the queue.
    device->pipeline = std::make_unique<GlFixedFunction>();
    device->queue = std::make_shared<GlDrawQueue>(*device->pipeline, device->state);
    if (!device->pipeline->ready() || !device->applyParameters(parameters)) {
        return nullptr;
    }
    return device;
}

GlDevice::GlDevice(SDL_Window* sdlWindow, void* glContext) : window(sdlWindow), context(glContext)
{
    SDL_GL_MakeCurrent(window, context);
}

// Takes things down in reverse order of need. Waiting draws go out while their textures, the
// pipeline and the back buffer still exist, and the context goes last because the GL objects are
// deleted through it.
GlDevice::~GlDevice()
{
    SDL_GL_MakeCurrent(window, context);
    if (queue)
        queue->flush();
    unbindTextures();
    // Dropped before the pipeline, to which it holds a reference. With the pipeline gone,
    // releaseBackBuffer sends no pending clear.
    queue.reset();
    pipeline.reset();
    releaseBackBuffer();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
        SDL_SetWindowFullscreen(window, 0); // give the desktop its mode back
    }
}

// Shared by create and reset: sets the window mode, builds the back buffer, chooses the draw
// target and puts the state back to its defaults. On false the old state stays, but the window
// mode may have changed already and the old back buffer may be gone.
bool GlDevice::applyParameters(const PresentParameters& parameters)
{
    // Waiting draws belong to the old back buffer and the old state, both replaced below.
    queue->flush();
    if (parameters.windowed) {
        // The placement is restored only when full screen is really left; a window that was
        // already windowed stays where the user put it.
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0) {
            SDL_SetWindowFullscreen(window, 0);
            sdlWindows().restorePlacement(window);
        }
    } else {
        SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, static_cast<int>(parameters.backBufferWidth),
                               static_cast<int>(parameters.backBufferHeight),
                               static_cast<int>(parameters.fullscreenRefreshRate), nullptr};
        SDL_DisplayMode closest{};
        // SDL answers with a negative number when it cannot tell the display; the first display is
        // used then.
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
        SDL_SetWindowDisplayMode(window, SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr ? &closest
                                                                                                      : &wanted);
        // A display that cannot change its mode shows the game scaled on the desktop's.
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0 &&
            SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            return false;
        }
    }
    SDL_GL_SetSwapInterval(parameters.presentationInterval == PresentInterval::Immediate ? 0 : 1);
    std::uint32_t w = parameters.backBufferWidth;
    std::uint32_t h = parameters.backBufferHeight;
    // A side given as 0 takes the drawable's size, each side on its own: 0 x 600 keeps the 600. It
    // is measured after the mode switch above, so it follows the new window size.
    if (w == 0 || h == 0) {
        int dw = 0;
        int dh = 0;
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        w = w == 0 ? static_cast<std::uint32_t>(dw) : w;
        h = h == 0 ? static_cast<std::uint32_t>(dh) : h;
    }
    if (!makeBackBuffer(w, h)) {
        return false;
    }
    // Stored before windowCanHoldBackBuffer, which reads the depth setting from it; that answer in
    // turn has to be known before chooseDrawTarget.
    presentParameters = parameters;
    windowFits = windowCanHoldBackBuffer();
    chooseDrawTarget();
    // The stages hold references to their textures, and the assignment below overwrites the slots.
    // Without this those references would never be given back.
    unbindTextures();
    state = DeviceState::defaults(width, height, parameters.enableAutoDepthStencil);
    // The steps above bound framebuffers directly, so the pipeline must not count on the bindings
    // it left.
    pipeline->forgetGlState();
    // A scene left open across a reset counts as closed, so the next beginScene succeeds.
    sceneOpen = false;
    return true;
}

// Builds the off-screen buffer, with colour and 16-bit depth, even if the window will be drawn
// into directly: chooseDrawTarget may turn to it after any present. Width and height are set only
// on success; a failure leaves them at 0.
bool GlDevice::makeBackBuffer(std::uint32_t w, std::uint32_t h)
{
    releaseBackBuffer();
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colourBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colourBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        releaseBackBuffer();
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Can be called with no back buffer, as the first makeBackBuffer does: the names are then 0 and
// nothing is deleted.
void GlDevice::releaseBackBuffer()
{
    // A clear still held back goes to the framebuffer it was made for.
    if (pipeline)
        pipeline->sendPendingClear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colourBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    // A framebuffer of 0 is the mark by which present and getBackBufferDesc know that there is no
    // back buffer.
    framebuffer = colourBuffer = depthBuffer = 0;
    width = height = 0;
}

void GlDevice::unbindTextures()
{
    for (auto& stage : state.stages) {
        if (stage.texture != nullptr) {
            stage.texture->release();
            stage.texture = nullptr;
        }
    }
}

CooperativeLevel GlDevice::testCooperativeLevel()
{
    // A GL context is not lost when the display changes hands; only a failed reset
    // leaves the device waiting for another one.
    return resetFailed ? CooperativeLevel::NotReset : CooperativeLevel::Ok;
}

// A failure is remembered: present refuses and testCooperativeLevel reports NotReset until a later
// reset succeeds.
bool GlDevice::reset(const PresentParameters& parameters)
{
    SDL_GL_MakeCurrent(window, context);
    resetFailed = !applyParameters(parameters);
    return !resetFailed;
}

// Draws queued earlier must reach the target before the clear, or they would appear on top of it.
// The clear itself is only handed to the pipeline, which may hold it back until sendPendingClear.
bool GlDevice::clear(std::uint32_t flags, Color colour, float z, std::uint32_t)
{
    queue->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget());
    GLbitfield mask = 0;
    if ((flags & clearflag::TARGET) != 0)
        mask |= GL_COLOR_BUFFER_BIT;
    if ((flags & clearflag::ZBUFFER) != 0)
        mask |= GL_DEPTH_BUFFER_BIT;
    pipeline->clearLater(drawTarget(), state.viewport, height, mask, colour, z);
    return true;
}

// Scenes do not nest: a second call before endScene gives false and leaves the open scene as it
// is.
bool GlDevice::beginScene()
{
    if (sceneOpen) {
        return false;
    }
    sceneOpen = true;
    return true;
}

bool GlDevice::endScene()
{
    if (!sceneOpen) {
        return false;
    }
    queue->flush();
    sceneOpen = false;
    return true;
}

void GlDevice::showBackBuffer()
{
    // The frame is already in the window's own back buffer, so a swap shows it without a copy. The
    // target is chosen again only after the swap, when no frame is half drawn.
    if (drawingIntoWindow) {
        SDL_GL_SwapWindow(window);
        chooseDrawTarget();
        return;
    }
    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    const SDL_Rect to = fitted(width, height, dw, dh);
    // The window is cleared to black before the copy, so that the bars beside a picture of other
    // proportions do not show old content.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would cut both the clear and the blit to the rectangle last set for
    // drawing.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Unscaled pixels are copied exactly, smoothing is for real scaling only. An 800 x 600 buffer
    // in a 1000 x 600 window keeps its size and is just moved to x 100.
    const bool sameSize = to.w == static_cast<int>(width) && to.h == static_cast<int>(height);
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), to.x, to.y, to.x + to.w,
                      to.y + to.h, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(window);
    chooseDrawTarget();
}

// Decided between frames: a window resized or made full screen takes the off-screen
// back buffer from the next frame on, and gives it back when the sizes match again.
void GlDevice::chooseDrawTarget()
{
    int dw = 0;
    int dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // Both sides must match exactly, since drawing into the window leaves no later step that could
    // scale.
    const bool intoWindow = windowFits && dw == static_cast<int>(width) && dh == static_cast<int>(height);
    if (intoWindow != drawingIntoWindow)
        pipeline->sendPendingClear(); // a depth still held back belongs to the old target
    drawingIntoWindow = intoWindow;
    glBindFramebuffer(GL_FRAMEBUFFER, drawTarget());
}

// Eight bits a colour and, when the device has a depth buffer, at least its 16 bits.
bool GlDevice::windowCanHoldBackBuffer()
{
    // The queries below ask about the framebuffer bound here, the window's. It stays bound; in
    // applyParameters chooseDrawTarget binds the right one next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reports an error when a size is asked of an attachment that is not there, so its type is
    // asked first; a missing one counts as 0 bits.
    const auto bits = [](GLenum attachment, GLenum size) {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        GLint value = 0;
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, size, &value);
        return value;
    };
    // Exactly 8 bits are wanted: a window with 10 bits a colour is not drawn into directly but
    // gets the off-screen buffer's copy.
    const bool colour = bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE) == 8 &&
                        bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE) == 8 &&
                        bits(GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE) == 8;
    const bool depth = !presentParameters.enableAutoDepthStencil ||
                       bits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 16;
    return colour && depth;
}

// The result is not 0, which waitForVerticalBlank relies on when it divides by it.
std::uint32_t GlDevice::displayRate()
{
    DisplayMode mode;
    return getDisplayMode(mode) && mode.refreshRate != 0 ? mode.refreshRate : FALLBACK_RATE;
}

void GlDevice::waitForVerticalBlank()
{
    // Presentation interval one: at most one present per refresh. Drivers without a
    // vertical-blank wait (a virtual display) would otherwise let the loop race.
    if (presentParameters.presentationInterval == PresentInterval::Immediate) {
        return;
    }
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / displayRate()));
    // At 60 Hz the period is about 16.7 ms. With the last present at 100 ms, a call at 110 ms
    // sleeps until 116.7 ms.
    const auto due = lastPresent + period;
    const auto now = std::chrono::steady_clock::now();
    if (now < due) {
        std::this_thread::sleep_until(due);
        // The planned time is kept, not the time of waking, so that a late wake-up does not add to
        // the next frame's wait.
        lastPresent = due;
    } else {
        // A late frame starts the count afresh. Adding the period to the old time would let the
        // following frames rush to catch up.
        lastPresent = now;
    }
}

// Finishes the frame before showing it: queued draws first, then a colour clear still held back,
// which matters for a frame that was cleared but not drawn on.
bool GlDevice::present()
{
    if (framebuffer == 0 || resetFailed) {
        return false;
    }
    queue->flush();
    // Only the colour is needed for showing; a held depth clear can go on waiting.
    pipeline->sendPendingClear(GL_COLOR_BUFFER_BIT);
    showBackBuffer();
    // showBackBuffer changes bindings, and on the off-screen path also the scissor test and clear
    // colour, without telling the pipeline.
    pipeline->forgetGlState();
    waitForVerticalBlank();
    return true;
}

// The format is the one asked for in the parameters; the off-screen storage is RGBA8 whatever it
// says.
bool GlDevice::getBackBufferDesc(SurfaceDesc& desc)
{
    if (framebuffer == 0) {
        return false;
    }
    desc = SurfaceDesc{presentParameters.backBufferFormat, usage::RENDER_TARGET, Pool::Default, width, height};
    return true;
}

bool GlDevice::getDisplayMode(DisplayMode& mode)
{
    SDL_DisplayMode m{};
    const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    const int result = fullscreen ? SDL_GetWindowDisplayMode(window, &m) : SDL_GetDesktopDisplayMode(display, &m);
    if (result != 0) {
        return false;
    }
    // A rate of 0 means that SDL does not know it, and displayRate then falls back. The format is
    // reported as X8R8G8B8 whatever the display's own is.
    mode = DisplayMode{static_cast<std::uint32_t>(m.w), static_cast<std::uint32_t>(m.h),
                       static_cast<std::uint32_t>(std::max(0, m.refresh_rate)), Format::X8R8G8B8};
    return true;
}

// The comparison keeps a repeated viewport from flushing, so draws on both sides of the call can
// still wait together. The other setters compare for the same reason.
void GlDevice::setViewport(const Viewport& viewport)
{
    const Viewport& v = state.viewport;
    if (v.x != viewport.x || v.y != viewport.y || v.width != viewport.width || v.height != viewport.height ||
        v.minZ != viewport.minZ || v.maxZ != viewport.maxZ) {
        queue->flush();
        state.viewport = viewport;
    }
}

void GlDevice::setRenderState(RenderState s, std::uint32_t value)
{
    const auto i = static_cast<std::uint32_t>(s);
    if (i < RENDER_STATE_COUNT && state.renderStates[i] != value) {
        queue->flush();
        state.setRenderState(s, value);
    }
}

// The range checks come first in the condition because the comparison after them reads the arrays;
// an unknown stage or state is ignored.
void GlDevice::setTextureStageState(std::uint32_t stage, TextureStageState s, std::uint32_t value)
{
    const auto i = static_cast<std::uint32_t>(s);
    if (stage < TEXTURE_STAGE_COUNT && i < TEXTURE_STAGE_STATE_COUNT && state.stages[stage].states[i] != value) {
        queue->flush();
        state.setStageState(stage, s, value);
    }
}

void GlDevice::setSamplerState(std::uint32_t stage, SamplerState s, std::uint32_t value)
{
    const auto i = static_cast<std::uint32_t>(s);
    if (stage < TEXTURE_STAGE_COUNT && i < SAMPLER_STATE_COUNT && state.stages[stage].samplers[i] != value) {
        queue->flush();
        state.setSamplerState(stage, s, value);
    }
}

void GlDevice::setTransform(TransformKind kind, const Matrix& matrix)
{
    const auto i = static_cast<std::uint32_t>(kind);
    if (i >= TRANSFORM_KIND_COUNT)
        return;
    // The view turns the lights, so it holds waiting draws back; so does the projection,
    // for simplicity. The world matrix is each instance's own.
    if (kind != TransformKind::World && std::memcmp(state.transforms[i].m, matrix.m, sizeof matrix.m) != 0)
        queue->flush();
    // Stored even when a flush was not needed. A new world matrix leaves waiting draws in the
    // queue, so many objects can be placed one after another without a flush for each.
    state.setTransform(kind, matrix);
}

void GlDevice::setLight(std::uint32_t index, const Light& light)
{
    // The bytes are compared, padding included, so lights of equal values may count as different;
    // that costs a flush but does not change the picture.
    if (index < LIGHT_COUNT && std::memcmp(&state.lights[index].light, &light, sizeof light) != 0) {
        queue->flush();
        state.setLight(index, light);
    }
}

void GlDevice::lightEnable(std::uint32_t index, bool enable)
{
    if (index < LIGHT_COUNT && state.lights[index].enabled != enable) {
        queue->flush();
        state.enableLight(index, enable);
    }
}

// The slot holds a reference of its own to the texture, given back here on replacement or by
// unbindTextures. Null empties the stage.
void GlDevice::setTexture(std::uint32_t stage, Texture* texture)
{
    if (stage >= TEXTURE_STAGE_COUNT) {
        return;
    }
    Texture*& slot = state.stages[stage].texture;
    if (slot == texture) {
        return;
    }
    // The flush comes before the release: waiting draws may use the old texture, and this
    // reference may be the last one, whose release deletes it.
    queue->flush();
    if (texture != nullptr) {
        texture->addRef();
    }
    if (slot != nullptr) {
        slot->release();
    }
    slot = texture;
}

void GlDevice::drawScreenStrip(const ScreenVertex* vertices, std::uint32_t vertexCount)
{
    queue->addScreenStrip(vertices, vertexCount);
}

// The cast is not checked at run time, so the geometry must be one that this device type's
// createGeometry made.
void GlDevice::drawGeometry(const Geometry& geometry, std::uint32_t firstIndex, std::uint32_t indexCount)
{
    queue->addGeometry(static_cast<const GlGeometry&>(geometry), firstIndex, indexCount);
}

HResult GlDevice::createTexture(std::uint32_t w, std::uint32_t h, std::uint32_t levels, std::uint32_t textureUsage,
                                Format format, Pool pool, com::Ref<Texture>& texture)
{
    return GlFixedFunction::createTexture(w, h, levels, textureUsage, format, pool, texture, queue);
}

std::unique_ptr<Geometry> GlDevice::createGeometry(const MeshVertex* vertices, std::uint32_t vertexCount,
                                                   const std::uint32_t* indices, std::uint32_t indexCount)
{
    return GlFixedFunction::createGeometry(vertices, vertexCount, indices, indexCount, queue);
}

std::unique_ptr<Effect> GlDevice::createEffect(const std::string& source, std::string& errors)
{
    return GlEffect::build(source, errors);
}

// Returns width x height pixels as 0xAARRGGBB words, top row first, read from whichever target is
// being drawn into. Draws and colour clears still waiting are sent first, or they would be missing
// from the result.
std::vector<std::uint32_t> GlDevice::readBackBuffer()
{
    queue->flush();
    pipeline->sendPendingClear(GL_COLOR_BUFFER_BIT);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawTarget());
    // Rows of 4-byte pixels need no padding at this alignment, so they fill the vector without
    // gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    // GL's rows run from the bottom.
    for (std::uint32_t y = 0; y < height / 2; ++y) {
        // Swaps each row of the upper half with its mirror: with height 5, rows 0 and 4, then 1
        // and 3, while row 2 stays.
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * width),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * width),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * width));
    }
    return pixels;
}

} // namespace platform::real
