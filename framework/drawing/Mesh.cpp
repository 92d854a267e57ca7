// Mesh loading, the world matrix of a draw and the coloured subset draws.
#include "framework/drawing/Mesh.h"

#include "framework/pack/ArchiveReader.h"
#include "framework/text/TextPaths.h"
#include "framework/text/TextSearch.h"
#include "platform/files/Files.h"
#include "platform/gfx/TextureLoader.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

using platform::gfx::ColorValue;
using platform::gfx::Matrix;
using platform::gfx::Vector3;

namespace {

// 2 pi rounded to single precision: one turn in radians.
constexpr float RADIANS_PER_TURN = 6.2831855f;

enum Axis { X, Y, Z };

// Only the first count entries of axes are read; the X entries after them are filler. Code 4 turns
// about X and then Y, code 10 about X, Y and then Z.
struct RotationOrder {
    int count;
    std::array<Axis, 3> axes;
};

// Codes 1 to 15: which axes turn the model, the first listed acting first.
constexpr RotationOrder ROTATION_ORDERS[16] = {
    {0, {X, X, X}}, {1, {X, X, X}}, {1, {Y, X, X}}, {1, {Z, X, X}}, {2, {X, Y, X}}, {2, {X, Z, X}},
    {2, {Y, X, X}}, {2, {Y, Z, X}}, {2, {Z, X, X}}, {2, {Z, Y, X}}, {3, {X, Y, Z}}, {3, {X, Z, Y}},
    {3, {Y, X, Z}}, {3, {Y, Z, X}}, {3, {Z, X, Y}}, {3, {Z, Y, X}},
};

// Angles are in turns, so 0.25 becomes about 1.5708 radians. Z is handled after the switch, which
// gives every path a return value.
Matrix axisRotation(Axis axis, const Vector3& rotation)
{
    switch (axis) {
    case X:
        return platform::gfx::rotationXMatrix(rotation.x * RADIANS_PER_TURN);
    case Y:
        return platform::gfx::rotationYMatrix(rotation.y * RADIANS_PER_TURN);
    case Z:
        break;
    }
    return platform::gfx::rotationZMatrix(rotation.z * RADIANS_PER_TURN);
}

// Nothing is clamped here: 0.8 modulated by 1 with 0.5 added gives 1.3. Alpha goes through the
// same sum as the colours.
ColorValue applyColors(const ColorValue& color, const ColorValue& modulate, const ColorValue& add)
{
    return {color.r * modulate.r + add.r, color.g * modulate.g + add.g, color.b * modulate.b + add.b,
            color.a * modulate.a + add.a};
}

// Models made on Windows name their textures with backslashes between folders
// (".\skin.png", "textures\hull.png"); the second byte of a Shift-JIS character
// may be a backslash too, and stays.
std::string textureName(const std::string& written)
{
    return replaceAll(written, "\\", std::string(1, platform::files::SEPARATOR));
}

} // namespace

// Each early return leaves materialCount at 0. The drawing code relies on this: a count above 0
// means that mesh, materials and textures are all present.
Mesh::Mesh(platform::gfx::Device* owner, const std::string& path, ArchiveReader* pack) : device(owner)
{
    const std::string folder = directoryOf(path);
    std::vector<platform::gfx::MeshMaterial> loaded;
    if (device == nullptr)
        return;
    if (pack == nullptr) {
        platform::gfx::loadMeshFromX(*device, path, mesh, loaded);
    } else if (const ArchiveEntry* entry = pack->find(path)) {
        platform::gfx::loadMeshFromXInMemory(*device, entry->data, entry->size, mesh, loaded);
    }
    // A model without materials counts as empty too, because drawSubsets goes by the number of
    // materials.
    if (!mesh || loaded.empty())
        return;
    loadMaterials(folder, loaded, pack);
}

// materials and textures are parallel arrays, and the index into both is also the subset number
// passed to drawSubset. They are filled once and keep their length.
void Mesh::loadMaterials(const std::string& folder, const std::vector<platform::gfx::MeshMaterial>& loaded,
                         ArchiveReader* pack)
{
    materialCount = static_cast<std::uint32_t>(loaded.size());
    materials = std::make_unique<platform::gfx::Material[]>(materialCount);
    textures = std::make_unique<platform::com::Ref<platform::gfx::Texture>[]>(materialCount);
    for (std::uint32_t i = 0; i < materialCount; ++i) {
        const platform::gfx::MeshMaterial& source = loaded[i];
        // The scene's ambient light tints each material with its own diffuse colour.
        materials[i] = {source.diffuse, source.diffuse, source.specular, source.emissive, source.power};
        // The slot stays null, which drawSubsets passes on as "no texture" and replaceTextures
        // leaves alone.
        if (source.textureFile.empty())
            continue;
        // Texture names are relative to the model's own folder: "hull.png" in "data/ship.x" is
        // looked up as "data/hull.png".
        const std::string texturePath = folder + textureName(source.textureFile);
        if (pack == nullptr) {
            // Letter case in the model file may differ from the name on disk, which matters on
            // case-sensitive file systems. If no match is found, the path is tried as written.
            const std::optional<std::string> onDisk = platform::files::findIgnoringCase(texturePath);
            platform::gfx::createTextureFromFile(*device, onDisk.value_or(texturePath), textures[i]);
        } else if (const ArchiveEntry* entry = pack->find(texturePath)) {
            platform::gfx::createTextureFromFileInMemory(*device, entry->data, entry->size, textures[i]);
        }
    }
}

Mesh::~Mesh() = default;

// The colours are only stored here and take effect at the next draw. drawAt, drawAlpha and
// drawWithMatrixAlpha overwrite both, and what they set stays for later draws.
void Mesh::setColors(const ColorValue& modulate, const ColorValue& add)
{
    modulateColor = modulate;
    addColor = add;
}

// With alpha 0.25, a source of 0.8 over a frame value of 0.4 gives 0.2 + 0.3 = 0.5 in ordinary
// blending and 0.2 + 0.4 = 0.6 in additive. These are device states, so they also apply to
// whatever is drawn afterwards until they are changed.
void Mesh::setBlendMode(bool additive)
{
    using platform::gfx::Blend;
    using platform::gfx::RenderState;
    using platform::gfx::stateValue;
    device->setRenderState(RenderState::AlphaBlendEnable, 1);
    device->setRenderState(RenderState::SrcBlend, stateValue(Blend::SrcAlpha));
    device->setRenderState(RenderState::DestBlend, stateValue(additive ? Blend::One : Blend::InvSrcAlpha));
}

void Mesh::drawSubsets()
{
    for (std::uint32_t i = 0; i < materialCount; ++i) {
        // Works on a copy, so each draw starts from the loaded colours and the modulation does not
        // build up from frame to frame.
        platform::gfx::Material coloured = materials[i];
        coloured.diffuse = applyColors(coloured.diffuse, modulateColor, addColor);
        coloured.ambient = applyColors(coloured.ambient, modulateColor, addColor);
        coloured.specular = applyColors(coloured.specular, modulateColor, addColor);
        coloured.emissive = applyColors(coloured.emissive, modulateColor, addColor);
        device->setMaterial(coloured);
        // Set even when the slot is null; otherwise an untextured subset would show the texture of
        // the one before it.
        device->setTexture(0, textures[i].get());
        mesh->drawSubset(i);
    }
}

void Mesh::drawWithMatrix(const Matrix& world)
{
    // The world transform stays on the device afterwards, and a later drawSubsets or drawAlpha
    // uses it.
    device->setTransform(platform::gfx::TransformKind::World, world);
    drawSubsets();
}

// In a product the left matrix acts first. With scale 2, code 3, a quarter turn about Z and
// position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
// Moving before turning would swing the model around the origin.
Matrix Mesh::worldMatrix(const Vector3& position, const Vector3& scale, const Vector3& rotation, int rotationOrder)
{
    Matrix world = platform::gfx::scalingMatrix(scale.x, scale.y, scale.z);
    // Code 0 and codes outside the table give no rotation, and the test keeps the index within its
    // 16 entries.
    if (rotationOrder >= 1 && rotationOrder <= 15) {
        const RotationOrder& order = ROTATION_ORDERS[rotationOrder];
        for (int i = 0; i < order.count; ++i)
            world = world * axisRotation(order.axes[i], rotation);
    }
    return world * platform::gfx::translationMatrix(position.x, position.y, position.z);
}

// Leaves blending and colours as they are; drawAt is the variant that sets both first.
void Mesh::drawTransformed(const Vector3& position, const Vector3& scale, const Vector3& rotation, int rotationOrder)
{
    drawWithMatrix(worldMatrix(position, scale, rotation, rotationOrder));
}

void Mesh::drawAt(float x, float y, float z, float scaleX, float scaleY, float scaleZ, float rotationX,
                  float rotationY, float rotationZ, int rotationOrder, float alpha, bool additive)
{
    // Modulating by white and adding nothing keeps the model's own colours, so only alpha is
    // scaled: a material alpha of 0.5 drawn with 0.5 becomes 0.25.
    setColors({1.0f, 1.0f, 1.0f, alpha}, {0.0f, 0.0f, 0.0f, 0.0f});
    setBlendMode(additive);
    drawTransformed({x, y, z}, {scaleX, scaleY, scaleZ}, {rotationX, rotationY, rotationZ}, rotationOrder);
}

// Uses the world transform and blend mode already on the device, so the caller sets those first.
void Mesh::drawAlpha(float alpha)
{
    setColors({1.0f, 1.0f, 1.0f, alpha}, {0.0f, 0.0f, 0.0f, 0.0f});
    drawSubsets();
}

void Mesh::drawWithMatrixAlpha(const Matrix& world, float alpha)
{
    setColors({1.0f, 1.0f, 1.0f, alpha}, {0.0f, 0.0f, 0.0f, 0.0f});
    drawWithMatrix(world);
}

// All textured slots end up sharing the one texture, and the textures loaded with the model are
// not kept for switching back.
void Mesh::replaceTextures(platform::gfx::Texture* texture)
{
    // No texture (a video that did not open) keeps what the slots hold, so that they
    // stay textured for the next texture that comes.
    if (texture == nullptr)
        return;
    for (std::uint32_t i = 0; i < materialCount; ++i) {
        if (textures[i])
            textures[i] = platform::com::Ref<platform::gfx::Texture>(texture);
    }
}

platform::gfx::Texture* Mesh::firstTexture() const
{
    // An empty mesh has no textures array at all, so the count is tested before element 0 is read.
    if (materialCount == 0)
        return nullptr;
    return textures[0].get();
}
