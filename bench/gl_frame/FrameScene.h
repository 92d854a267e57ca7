// The two frames the GL frame benchmark draws: every object's kind, place, scale, turn
// and alpha, laid out once from a fixed seed so both renderers draw the same picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// The game's models in the benchmark, in the order the scene's meshes are loaded.
enum class Model { Background, Explosion, Spark, Item, Enemy, Bullet, Count };
constexpr int MODEL_COUNT = static_cast<int>(Model::Count);

// The file of each model under Media/Model/.
const char* modelFile(Model model);

// One Mesh::drawAt: position, scale, rotation in turns, rotation order, alpha and blending.
struct MeshDraw {
    Model model = Model::Bullet;
    float x = 0, y = 0, z = 0;
    float scaleX = 1, scaleY = 1, scaleZ = 1;
    float turnX = 0, turnY = 0, turnZ = 0;
    int order = 15;
    float alpha = 1;
    bool additive = false;
};

// A text in the font at a screen point (the popups and the heads-up display).
struct TextDraw {
    std::string text;
    float x = 0, y = 0;
    std::uint32_t colour = 0xFFFFFFFFu;
    bool shadow = false;
    std::uint32_t shadowColour = 0x80000000u;
};

// An untextured rectangle (the boss gauge).
struct RectDraw {
    float x = 0, y = 0, w = 0, h = 0;
    std::uint32_t colour = 0;
};

// The picture's counts; the heads-up display is always there.
struct SceneCounts {
    int backgrounds = 4;
    int effects = 0;
    int items = 0;
    int enemies = 0;
    int bullets = 0;
    int popups = 0;
};

struct FrameScene {
    std::string name;
    std::vector<MeshDraw> meshes; // in the game's pool order
    std::vector<TextDraw> popups;
    std::vector<RectDraw> gauge;
    std::vector<TextDraw> display;
    int lifeIcons = 2; // ship.png at (500 + 32 i, 0)

    // The objects of the counts spread over the field; frame moves the spinning ones.
    static FrameScene make(const std::string& name, const SceneCounts& counts);
    // Turns every spinning model by its per-frame step.
    void advance();

    std::size_t glyphCount() const;
};

} // namespace bench
