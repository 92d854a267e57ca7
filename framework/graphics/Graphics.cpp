// Device creation with its four attempts, reset, read-back and the few device
// operations the framework offers.
#include "framework/graphics/Graphics.h"

#include "platform/Service.h"
#include "platform/files/Files.h"
#include "platform/gfx/Math.h"
#include "platform/gfx/TextureLoader.h"
#include "platform/window/WindowSystem.h"

using namespace platform::gfx;
using platform::Service;
using platform::window::WindowSystem;

namespace {

// The largest effect file read: 16 MB of shader source, where a real one is a few KB.
constexpr std::uint64_t MAX_EFFECT_FILE_BYTES = std::uint64_t{16} << 20;

WindowSystem& windows()
{
    return Service<WindowSystem>::get();
}

} // namespace

// Opens the driver, records the window's style and client size, then makes the first device. The
// result of createOrReset is not passed on, so after a failure device() is null.
Graphics::Graphics(platform::window::WindowHandle window) : deviceWindow(window)
{
    direct3D = Service<GraphicsSystem>::get().openDriver();
    // Taken before any fullscreen switch replaces the style, because placeWindow restores this
    // value whenever the mode is windowed.
    windowStyle = windows().getWindowStyle(window);
    platform::window::Rect client;
    if (windows().getClientRect(window, client)) {
        backBufferWidth = client.width();
        backBufferHeight = client.height();
    }
    createOrReset();
}

Graphics::~Graphics()
{
    // The device goes before the driver that created it.
    d3dDevice.reset();
    direct3D.reset();
}

// In windowed mode, sizes the window so that its client area equals the back buffer.
void Graphics::placeWindow()
{
    if (fullscreenMode) {
        windows().setWindowStyle(deviceWindow, platform::window::style::VISIBLE);
        return;
    }
    windows().setWindowStyle(deviceWindow, windowStyle);
    platform::window::Rect rect{0, 0, backBufferWidth, backBufferHeight};
    const bool hasMenu = windows().getMenu(deviceWindow) != platform::window::MenuHandle::None;
    // The rectangle comes in as the client area and grows outwards by frame, caption and menu. If
    // these add 8 pixels left, right and below and 31 above, 800 x 600 becomes (-8, -31)-(808,
    // 608), so the window is set to 816 x 639.
    windows().adjustWindowRect(rect, windowStyle, hasMenu);
    windows().setWindowPos(deviceWindow, 0, 0, rect.width(), rect.height());
}

PresentParameters Graphics::presentParameters() const
{
    PresentParameters p;
    p.backBufferWidth = static_cast<std::uint32_t>(backBufferWidth);
    p.backBufferHeight = static_cast<std::uint32_t>(backBufferHeight);
    p.backBufferFormat = Format::A8R8G8B8;
    p.backBufferCount = 0;
    p.multiSampleCount = 0;
    p.swapEffect = SwapEffect::Discard;
    p.deviceWindow = deviceWindow;
    p.windowed = !fullscreenMode;
    p.enableAutoDepthStencil = true;
    p.autoDepthStencilFormat = depthFormat;
    p.flags = 0;
    // Windowed mode passes 0, as Direct3D requires; the stored rate counts only in fullscreen.
    p.fullscreenRefreshRate = fullscreenMode ? static_cast<std::uint32_t>(displayRefreshRate) : 0;
    p.presentationInterval = PresentInterval::One;
    return p;
}

bool Graphics::createDevice(const PresentParameters& parameters)
{
    // Accelerated first with each kind of vertex processing, then the software device.
    static constexpr struct {
        DeviceType type;
        VertexProcessing processing;
    } ATTEMPTS[] = {
        {DeviceType::Hardware, VertexProcessing::Mixed},
        {DeviceType::Hardware, VertexProcessing::Hardware},
        {DeviceType::Hardware, VertexProcessing::Software},
        {DeviceType::Reference, VertexProcessing::Software},
    };
    for (const auto& attempt : ATTEMPTS) {
        if (direct3D->createDevice(attempt.type, attempt.processing, deviceWindow, parameters, d3dDevice)) {
            return true;
        }
    }
    // Leaves the pointer null so that the next createOrReset tries creation again instead of a
    // reset.
    d3dDevice.reset();
    return false;
}

// Replaces the requested size and rate with what the device reports, or 0 when a query fails. The
// next reset asks for these values unless the setters change them first.
void Graphics::readBack()
{
    SurfaceDesc back;
    if (d3dDevice->getBackBufferDesc(back)) {
        backBufferWidth = static_cast<int>(back.width);
        backBufferHeight = static_cast<int>(back.height);
    } else {
        backBufferWidth = 0;
        backBufferHeight = 0;
    }
    DisplayMode mode;
    displayRefreshRate = d3dDevice->getDisplayMode(mode) ? static_cast<int>(mode.refreshRate) : 0;
}

// A failed reset keeps the device object, so the next call resets it again; the four creation
// attempts run only while there is no device.
bool Graphics::createOrReset()
{
    placeWindow();
    const PresentParameters parameters = presentParameters();
    if (!d3dDevice) {
        if (!direct3D || !createDevice(parameters)) {
            return false;
        }
    } else if (!d3dDevice->reset(parameters)) {
        return false;
    }
    readBack();
    // A new or reset device starts the flip count afresh.
    gdiFront = true;
    return true;
}

void Graphics::clear(Color colour)
{
    d3dDevice->clear(clearflag::TARGET | clearflag::ZBUFFER, colour, 1.0f, 0);
}

bool Graphics::present()
{
    if (!d3dDevice->present()) {
        return false;
    }
    // Only a successful present flips the flag. After a reset it is true, after one present false,
    // after two true again.
    gdiFront = !gdiFront;
    return true;
}

void Graphics::presentIfGdiHidden()
{
    // A failed present leaves the flag false, so the next call tries again.
    if (!gdiFront) {
        present();
    }
}

bool Graphics::beginScene()
{
    return d3dDevice->beginScene();
}

void Graphics::endScene()
{
    d3dDevice->endScene();
}

void Graphics::setLight(std::uint32_t index, LightType type, float positionX, float positionY, float positionZ,
                        float directionX, float directionY, float directionZ, float red, float green, float blue,
                        float alpha, float range)
{
    Light light;
    light.type = type;
    light.diffuse = ColorValue{red, green, blue, alpha};
    light.position = Vector3{positionX, positionY, positionZ};
    light.direction = normalize(Vector3{directionX, directionY, directionZ});
    light.range = range;
    d3dDevice->setLight(index, light);
    d3dDevice->lightEnable(index, true);
    // Lighting is a state of the whole device, not of this light, so it stays on for later draws.
    d3dDevice->setRenderState(RenderState::Lighting, 1);
}

void Graphics::setWhiteLight(std::uint32_t index, LightType type, float x, float y, float z, float range)
{
    // The vector (0, 3, 4) gives position (0, 3, 4) and, once normalised, direction (0, 0.6, 0.8).
    setLight(index, type, x, y, z, x, y, z, 1.0f, 1.0f, 1.0f, 1.0f, range);
}

void Graphics::setBlendMode(bool additive)
{
    d3dDevice->setRenderState(RenderState::AlphaBlendEnable, 1);
    d3dDevice->setRenderState(RenderState::SrcBlend, stateValue(Blend::SrcAlpha));
    // With source 0.8 at alpha 0.25 over destination 0.4, additive gives 0.2 + 0.4 = 0.6, the
    // other mode 0.2 + 0.4 * 0.75 = 0.5.
    d3dDevice->setRenderState(RenderState::DestBlend, stateValue(additive ? Blend::One : Blend::InvSrcAlpha));
}

// Needs an existing device. The quit request is only posted, so the caller still gets control back
// and has to handle the null.
std::unique_ptr<Effect> Graphics::loadEffect(const std::string& path)
{
    using platform::window::MessageBoxType;
    using platform::window::WindowHandle;
    if (!platform::files::findFirst(path)) {
        windows().messageBox(WindowHandle::None, path, "Shader File Not Found", MessageBoxType::Ok);
        windows().postQuitMessage(1);
        return nullptr;
    }
    std::string errors;
    std::unique_ptr<Effect> effect;
    // A file that is found but yields no text leaves the effect null and the error text empty, and
    // so ends in the compile error branch below.
    if (const auto text = platform::files::readWholeFile(path, MAX_EFFECT_FILE_BYTES)) {
        effect = d3dDevice->createEffect(std::string(text->begin(), text->end()), errors);
    }
    if (!effect) {
        windows().messageBox(WindowHandle::None, errors, "Shader Compile Error", MessageBoxType::Ok);
        windows().postQuitMessage(1);
    }
    return effect;
}

platform::com::Ref<platform::gfx::Texture> Graphics::loadTexture(const std::string& path)
{
    platform::com::Ref<platform::gfx::Texture> texture;
    // Without a device the result is simply null, unlike the drawing calls above, which need one.
    if (d3dDevice)
        platform::gfx::createTextureFromFile(*d3dDevice, path, texture);
    return texture;
}
