// The benchmark frames drawn the game's way: the framework's Mesh, Texture, BitmapFont
// and drawRect on the graphics device, with the game's states, camera and light.
#pragma once

#include "FrameScene.h"
#include "framework/drawing/BitmapFont.h"
#include "framework/drawing/Mesh.h"
#include "framework/drawing/Texture.h"

#include <array>
#include <memory>

namespace bench {

class DeviceFrame {
public:
    // Loads the models and pictures from Media/ (relative to the working folder).
    explicit DeviceFrame(platform::gfx::Device& device);

    // False when a model or picture did not load.
    bool loaded() const;
    // The game's render states, camera and light, as after the device's creation.
    void setGameState();
    // Clear, scene, every draw of the frame, end of scene (the GL work is only submitted).
    void draw(const FrameScene& scene);
    // The draws the frame asks of the device: one a model subset, glyph, rectangle or icon.
    std::size_t drawsPerFrame(const FrameScene& scene) const;

private:
    platform::gfx::Device& device;
    std::array<std::unique_ptr<Mesh>, MODEL_COUNT> meshes;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<Texture> shipIcon;
};

} // namespace bench
