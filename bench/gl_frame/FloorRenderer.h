// The floor of the GL frame benchmark: the simplest GL program that draws the frame's
// geometry with the fewest calls, one instanced draw per model and per quad texture,
// on a context and off-screen target of its own.
#pragma once

#include "FrameScene.h"

#include <array>
#include <string>
#include <vector>

namespace bench {

class FloorRenderer {
public:
    // Needs its own GL 3.3 context current; loads the models and pictures from Media/.
    FloorRenderer();
    ~FloorRenderer();
    FloorRenderer(const FloorRenderer&) = delete;
    FloorRenderer& operator=(const FloorRenderer&) = delete;

    // Empty when everything loaded and built.
    const std::string& failure() const { return error; }
    // Every draw of the frame (submitted, not waited for).
    void draw(const FrameScene& scene);

private:
    struct Model {
        unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        int indexCount = 0;
        int materialCount = 0;
        std::array<float, 16> diffuse{}, ambient{}, emissive{};
        unsigned texture = 0;
    };

    void loadModel(int which);
    unsigned loadPicture(const std::string& path, int& width, int& height);
    void buildPrograms();
    void buildQuads();
    void drawModels(const FrameScene& scene);
    void drawQuads(const FrameScene& scene);

    // The model program without and with a texture.
    struct MeshProgram {
        unsigned program = 0;
        int diffuse = -1, ambient = -1, emissive = -1;
    };

    std::array<Model, MODEL_COUNT> models;
    std::array<MeshProgram, 2> meshPrograms;
    unsigned quadProgram = 0;
    unsigned instanceBuffer = 0, quadArray = 0, quadBuffer = 0;
    unsigned framebuffer = 0, colour = 0, depth = 0;
    unsigned fontTexture = 0, iconTexture = 0;
    int iconWidth = 0, iconHeight = 0;
    std::vector<float> instances;
    std::array<std::vector<int>, MODEL_COUNT> byModel;
    std::string error;
};

} // namespace bench
