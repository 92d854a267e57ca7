// The device's draws on their way to GL: consecutive draws that differ only in what an
// instance carries are merged into one GL draw, in their original order. Screen strips
// merge into one strip draw; model draws of the same geometry merge into instances
// (world matrix and material colours per instance, one material per part). Everything
// else a draw depends on is the device state in force, which the device never changes
// without flushing first.
#pragma once

#include "platform/gfx/DeviceState.h"
#include "platform/gl/GlFixedFunction.h"
#include "platform/gl/GlGeometry.h"

#include <vector>

namespace platform::real {

class GlDrawQueue {
public:
    GlDrawQueue(GlFixedFunction& renderer, const gfx::DeviceState& state);

    // Off: every draw is sent on its own as it comes (the same pixels, more GL calls).
    void setMerging(bool on);

    // A triangle strip of screen vertices (fewer than three draw nothing).
    void addScreenStrip(const gfx::ScreenVertex* vertices, std::uint32_t vertexCount);
    // An index range of a geometry with the world transform and material in force.
    void addGeometry(const GlGeometry& geometry, std::uint32_t firstIndex, std::uint32_t indexCount);

    // Sends what waits.
    void flush();
    // A texture or geometry is about to go: what waits is sent, and the renderer no
    // longer counts on the bindings GL is about to drop.
    void beforeRelease();

private:
    enum class Waiting { Nothing, Strips, Instances };

    struct Part {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        VertexSpan vertices;
    };

    bool joinInstances(const GlGeometry& geometry, const Part& part);
    void startInstances(const GlGeometry& geometry, const Part& part);
    void appendInstance();
    void sendIfFull();
    void sendStrips();
    void sendInstances();

    GlFixedFunction& renderer;
    const gfx::DeviceState& state;
    bool merging = true;
    Waiting waiting = Waiting::Nothing;
    std::vector<gfx::ScreenVertex> vertices;
    std::vector<std::uint32_t> indices;
    // The instances: each holds the parts of `parts` in order; the last may hold fewer.
    const GlGeometry* geometry = nullptr;
    std::vector<Part> parts;
    std::uint32_t partsFilled = 0;
    std::uint32_t instanceCount = 0;
    gfx::Matrix instanceWorld;
    std::vector<float> texels;
};

} // namespace platform::real
