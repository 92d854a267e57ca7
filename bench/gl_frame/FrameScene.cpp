// The benchmark frames laid out as the game's pools would hold them at those counts:
// depths, scales and rotation orders of each kind as the game draws it.
#include "FrameScene.h"

#include <cstdio>

namespace bench {

namespace {

constexpr const char* MODEL_FILES[MODEL_COUNT] = {"bg1.x", "crash_1.x", "crash_2.x", "item2.x", "obj1.x",
                                                  "bullet1.x"};

// A small fixed-seed generator: the same scene on every run and in both renderers.
class Scatter {
public:
    float unit()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
    }
    float between(float low, float high) { return low + (high - low) * unit(); }

private:
    std::uint64_t state = 5489;
};

MeshDraw at(Model model, Scatter& scatter, float depth)
{
    MeshDraw d;
    d.model = model;
    d.x = scatter.between(-48, 48);
    d.y = depth;
    d.z = -scatter.between(-48, 48);
    return d;
}

void addBackground(FrameScene& scene, int copies)
{
    for (int i = 0; i < copies; ++i) {
        MeshDraw d;
        d.model = Model::Background;
        d.y = -800;
        d.z = -30.0f + 60.0f * static_cast<float>(i);
        d.scaleX = d.scaleY = d.scaleZ = 40;
        d.turnX = 0.125f;
        d.turnZ = 0.02f;
        d.order = 8;
        d.additive = true;
        scene.meshes.push_back(d);
    }
}

// Shot hits leave three sparks each, shot-down enemies an explosion: runs of three
// sparks and one explosion, at every age of their short lives.
void addEffects(FrameScene& scene, Scatter& scatter, int count)
{
    for (int i = 0; i < count; ++i) {
        const bool explosion = i % 4 == 3;
        MeshDraw d = at(explosion ? Model::Explosion : Model::Spark, scatter, -600);
        const int ticks = static_cast<int>(scatter.between(0, 25));
        if (explosion) {
            const float f = 0.2f + static_cast<float>(ticks) * 0.2f;
            d.scaleX = d.scaleZ = f;
            d.alpha = 1.0f - 0.04f * static_cast<float>(ticks);
        } else {
            d.scaleX = d.scaleY = d.scaleZ = 0.6f - 0.015f * static_cast<float>(ticks);
            d.alpha = 1.0f - 0.025f * static_cast<float>(ticks);
            d.order = 0;
        }
        scene.meshes.push_back(d);
    }
}

void addSpinning(FrameScene& scene, Scatter& scatter, Model model, int count, float depth, float scale, float tilt)
{
    for (int i = 0; i < count; ++i) {
        MeshDraw d = at(model, scatter, depth);
        d.scaleX = d.scaleY = d.scaleZ = scale;
        d.turnX = tilt;
        d.turnY = scatter.unit();
        scene.meshes.push_back(d);
    }
}

void addPopups(FrameScene& scene, Scatter& scatter, int count)
{
    for (int i = 0; i < count; ++i) {
        TextDraw t;
        t.text = "1000";
        const float x = scatter.between(-48, 48);
        const float y = scatter.between(-48, 48);
        t.x = (x + 50) / 100 * 640 - 8 * 4;
        t.y = (y + 50) / 100 * 480 - 16;
        const int life = 1 + i % 59;
        t.colour = (static_cast<std::uint32_t>(life / 60.0f * 255.0f + 0.5f) << 24) | 0xFFFFFFu;
        scene.popups.push_back(t);
    }
}

void addDisplay(FrameScene& scene)
{
    scene.gauge = {{2, 10, 240, 4, 0x80404040u}, {0, 8, 240, 4, 0xFFFF0000u}};
    scene.display = {
        {"1P", 0, 0, 0xFFFFFFFFu, true, 0x80000000u},
        {"000001234560", 50, 0, 0xFFFFFFFFu, false, 0},
        {"HIGH SCORE", 200, 0, 0x00000000u, true, 0xFFFFFFFFu},
        {"000009876540", 328, 0, 0xFFFFFFFFu, false, 0},
    };
}

} // namespace

const char* modelFile(Model model)
{
    return MODEL_FILES[static_cast<int>(model)];
}

FrameScene FrameScene::make(const std::string& name, const SceneCounts& counts)
{
    FrameScene scene;
    scene.name = name;
    Scatter scatter;
    // The game's drawing order: background, effects, items, enemies, bullets, popups,
    // then the gauge and the heads-up display.
    addBackground(scene, counts.backgrounds);
    addEffects(scene, scatter, counts.effects);
    addSpinning(scene, scatter, Model::Item, counts.items, -300, 3, 0.125f);
    addSpinning(scene, scatter, Model::Enemy, counts.enemies, -200, 1, 0.125f);
    addSpinning(scene, scatter, Model::Bullet, counts.bullets, -100, 1, 0);
    addPopups(scene, scatter, counts.popups);
    addDisplay(scene);
    return scene;
}

void FrameScene::advance()
{
    for (MeshDraw& d : meshes)
        if (d.model == Model::Item || d.model == Model::Enemy || d.model == Model::Bullet)
            d.turnY += 0.01f;
}

std::size_t FrameScene::glyphCount() const
{
    std::size_t glyphs = 0;
    for (const TextDraw& t : popups)
        glyphs += t.text.size();
    for (const TextDraw& t : display)
        glyphs += t.text.size() * (t.shadow ? 2 : 1);
    return glyphs;
}

} // namespace bench
