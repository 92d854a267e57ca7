// Merging draws: a strip joins the waiting strips; a model draw joins the waiting
// instances as the next part of the current instance (same world matrix), as the first
// part of a new instance, or, while the first instance is still being drawn, as a new
// part right after the last (its vertices all beyond the last part's, so the shader
// can tell a vertex's part from its number).
#include "platform/gl/GlDrawQueue.h"

#include "platform/gl/GlInstanceData.h"

#include <cstring>

namespace platform::real {

namespace {

// Compares the matrices bit for bit, so 0.0 and -0.0 count as different. Such a mismatch costs
// only a merge: the draw goes out in another run with the same result.
bool sameMatrix(const gfx::Matrix& a, const gfx::Matrix& b)
{
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

} // namespace

GlDrawQueue::GlDrawQueue(GlFixedFunction& drawer, const gfx::DeviceState& deviceState)
    : renderer(drawer), state(deviceState)
{
}

void GlDrawQueue::setMerging(bool on)
{
    // Whatever was queued so far goes out first, so once merging is off no waiting batch is left
    // for the next draw to join.
    flush();
    merging = on;
}

void GlDrawQueue::addScreenStrip(const gfx::ScreenVertex* strip, std::uint32_t vertexCount)
{
    if (strip == nullptr || vertexCount < 3)
        return;
    if (waiting != Waiting::Strips) {
        flush();
        waiting = Waiting::Strips;
    } else {
        // The restart index goes only between strips, never before the first. Two strips of four
        // vertices give 0 1 2 3, restart, 4 5 6 7, with no triangle joining them.
        indices.push_back(RESTART_INDEX);
    }
    // Taken before the new vertices are inserted, so it is the place the strip's first vertex will
    // have.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::uint32_t i = 0; i < vertexCount; ++i)
        indices.push_back(base + i);
    vertices.insert(vertices.end(), strip, strip + vertexCount);
    sendIfFull();
}

void GlDrawQueue::addGeometry(const GlGeometry& model, std::uint32_t firstIndex, std::uint32_t indexCount)
{
    if (!model.holdsRange(firstIndex, indexCount))
        return;
    const Part part{firstIndex, indexCount, model.vertexSpan(firstIndex, indexCount)};
    if (waiting != Waiting::Instances || !joinInstances(model, part)) {
        flush();
        startInstances(model, part);
    }
    // The material must follow joinInstances or startInstances: a new instance's matrices are
    // already in the texels by then, and the material lands behind them or behind the previous
    // part's material.
    appendMaterial(state.material, texels);
    sendIfFull();
}

// Records the draw in the waiting run and returns true, or changes nothing and returns false so
// that the caller flushes and starts anew. View and projection are not compared, because the
// device flushes before it changes them.
bool GlDrawQueue::joinInstances(const GlGeometry& model, const Part& part)
{
    if (&model != geometry)
        return false;
    const gfx::Matrix& world = state.transform(gfx::TransformKind::World);
    const auto samePart = [&part](const Part& p) {
        return p.firstIndex == part.firstIndex && p.indexCount == part.indexCount;
    };
    // The last instance is unfinished, so the only part it can take is the next one in the list,
    // under the same world matrix. With parts A and B, an instance holding A accepts B and nothing
    // else.
    if (partsFilled < parts.size()) {
        if (!samePart(parts[partsFilled]) || !sameMatrix(world, instanceWorld))
            return false;
        ++partsFilled;
        return true;
    }
    // The last instance is complete, so its first part coming round again opens a new instance,
    // whatever the world matrix is.
    if (samePart(parts.front())) {
        appendInstance();
        return true;
    }
    // The part list can grow only while there is one instance, since more parts widen the stride
    // and later instances are already laid out with the old one. The index ranges must touch
    // because the run is drawn as a single range: after a part of 30 indices from 0, the next must
    // start at 30.
    const Part& last = parts.back();
    if (instanceCount != 1 || parts.size() == MAX_PARTS || part.firstIndex != last.firstIndex + last.indexCount ||
        part.vertices.first <= last.vertices.last || !sameMatrix(world, instanceWorld))
        return false;
    parts.push_back(part);
    ++partsFilled;
    return true;
}

void GlDrawQueue::startInstances(const GlGeometry& model, const Part& part)
{
    waiting = Waiting::Instances;
    geometry = &model;
    parts.assign(1, part);
    // appendInstance raises this to 1.
    instanceCount = 0;
    texels.clear();
    appendInstance();
}

void GlDrawQueue::appendInstance()
{
    using gfx::TransformKind;
    instanceWorld = state.transform(TransformKind::World);
    appendInstanceMatrices(instanceWorld, state.transform(TransformKind::View),
                           state.transform(TransformKind::Projection), texels);
    ++instanceCount;
    // The draw that opens an instance is also its first part; addGeometry appends that part's
    // material afterwards.
    partsFilled = 1;
}

// Runs after the draw has joined, so a batch can pass the limit by the size of its last draw. With
// merging off it flushes every time.
void GlDrawQueue::sendIfFull()
{
    const std::size_t bytes = waiting == Waiting::Strips
                                  ? vertices.size() * sizeof(gfx::ScreenVertex) + indices.size() * sizeof(std::uint32_t)
                                  : texels.size() * sizeof(float);
    if (!merging || bytes >= renderer.streamLimit())
        flush();
}

void GlDrawQueue::flush()
{
    if (waiting == Waiting::Strips)
        sendStrips();
    else if (waiting == Waiting::Instances)
        sendInstances();
    waiting = Waiting::Nothing;
}

void GlDrawQueue::beforeRelease()
{
    // The flush has to come first, while the geometry pointer and the bound texture still refer to
    // living objects.
    flush();
    renderer.forgetGlState();
}

void GlDrawQueue::sendStrips()
{
    renderer.drawScreenStrips(state, vertices.data(), static_cast<std::uint32_t>(vertices.size()), indices.data(),
                              static_cast<std::uint32_t>(indices.size()));
    vertices.clear();
    indices.clear();
}

void GlDrawQueue::sendInstances()
{
    GlInstanceRun run;
    run.geometry = geometry;
    run.firstIndex = parts.front().firstIndex;
    run.texels = texels.data();
    run.stride = INSTANCE_MATRIX_TEXELS + MATERIAL_TEXELS * static_cast<std::uint32_t>(parts.size());
    run.partCount = static_cast<std::uint32_t>(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        run.partStarts[i] = static_cast<GLint>(parts[i].vertices.first);
        run.indexCount += parts[i].indexCount;
    }
    // The last instance may have been left with fewer parts: it goes as a draw of its own.
    const bool lastComplete = partsFilled == parts.size();
    // The first instance is always complete, because the part list grows together with it. An
    // incomplete last one therefore means at least two instances, and the count here stays at 1 or
    // more.
    run.instanceCount = lastComplete ? instanceCount : instanceCount - 1;
    renderer.drawInstances(state, run);
    if (!lastComplete) {
        // Steps over the complete instances. With parts A and B and five instances, the last
        // holding only A, the first draw covers four; the texels then move on by four strides, and
        // one instance is drawn with A's indices alone.
        run.texels += static_cast<std::size_t>(run.instanceCount) * run.stride * TEXEL_FLOATS;
        run.instanceCount = 1;
        run.partCount = partsFilled;
        run.indexCount = 0;
        for (std::uint32_t i = 0; i < partsFilled; ++i)
            run.indexCount += parts[i].indexCount;
        renderer.drawInstances(state, run);
    }
    texels.clear();
    // The geometry may be destroyed once its draws are sent, so the pointer is not kept. The part
    // list can stay, since startInstances overwrites it.
    geometry = nullptr;
}

} // namespace platform::real
