// The one holder of the graphics driver and device: creates the device for the
// application's window, resets it after a display-mode switch or a lost device,
// and reads back the back-buffer size and the display's refresh rate.
#pragma once

#include "platform/com/Ref.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/GraphicsSystem.h"
#include "platform/window/WindowHandle.h"

#include <cstdint>
#include <memory>
#include <string>

class Graphics {
public:
    explicit Graphics(platform::window::WindowHandle window);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    // Creates the device the first time, resets it afterwards; false leaves no
    // device (first time) or a lost one.
    bool createOrReset();
    // Clears the whole target to the colour and the depth buffer to 1.
    void clear(platform::gfx::Color colour);
    // Shows the back buffer; false on failure.
    bool present();
    // Presents when the last present left the surface the menu bar is drawn on behind.
    void presentIfGdiHidden();
    bool beginScene();
    void endScene();
    // A light with only its type, diffuse colour, position, normalised direction and
    // range set, enabled, and lighting switched on.
    void setLight(std::uint32_t index, platform::gfx::LightType type, float positionX, float positionY,
                  float positionZ, float directionX, float directionY, float directionZ, float red, float green,
                  float blue, float alpha, float range);
    // setLight in white with the same vector as position and direction.
    void setWhiteLight(std::uint32_t index, platform::gfx::LightType type, float x, float y, float z, float range);
    // Alpha blending on, source alpha, destination one (additive) or inverse source alpha.
    void setBlendMode(bool additive);
    // An effect from a file, or null after a message box and a quit request.
    std::unique_ptr<platform::gfx::Effect> loadEffect(const std::string& path);
    // A texture from an image file with the loader's defaults, or null when it fails.
    platform::com::Ref<platform::gfx::Texture> loadTexture(const std::string& path);

    platform::gfx::Device* device() const { return d3dDevice.get(); }
    int width() const { return backBufferWidth; }
    int height() const { return backBufferHeight; }
    platform::window::WindowHandle window() const { return deviceWindow; }
    bool isFullscreen() const { return fullscreenMode; }
    int refreshRate() const { return displayRefreshRate; }

    // Asked for by the next createOrReset.
    void setWidth(int width) { backBufferWidth = width; }
    void setHeight(int height) { backBufferHeight = height; }
    void setFullscreen(bool fullscreen) { fullscreenMode = fullscreen; }
    void setRefreshRate(int rate) { displayRefreshRate = rate; }

private:
    void placeWindow();
    platform::gfx::PresentParameters presentParameters() const;
    bool createDevice(const platform::gfx::PresentParameters& parameters);
    void readBack();

    std::unique_ptr<platform::gfx::Driver> direct3D;
    std::unique_ptr<platform::gfx::Device> d3dDevice;
    platform::window::WindowHandle deviceWindow;
    std::uint32_t windowStyle = 0;
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    bool fullscreenMode = false;
    int displayRefreshRate = 60;
    bool gdiFront = true;
    platform::gfx::Format depthFormat = platform::gfx::Format::D16;
};
