// A .x model loaded once with its materials and their textures, drawn at a position,
// scale and rotation (in turns, with a rotation-order code), with modulate and add
// colours, an alpha factor and ordinary or additive blending.
#pragma once

#include "platform/com/Ref.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/ModelMesh.h"

#include <cstdint>
#include <memory>
#include <string>

class ArchiveReader;

class Mesh {
public:
    // Loads the .x file at path (from pack when one is given); a failed load leaves
    // the mesh empty, so that it draws nothing.
    Mesh(platform::gfx::Device* device, const std::string& path, ArchiveReader* pack = nullptr);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Colours multiplied into and added onto every material colour from now on.
    void setColors(const platform::gfx::ColorValue& modulate, const platform::gfx::ColorValue& add);
    // Alpha blending from the source alpha, onto the frame (additive) or over it.
    void setBlendMode(bool additive);
    // Every subset with its coloured material and texture, in the world transform in force.
    void drawSubsets();
    void drawWithMatrix(const platform::gfx::Matrix& world);
    // Scaled, then rotated in the order the code gives, then moved; colours as last set.
    void drawTransformed(const platform::gfx::Vector3& position, const platform::gfx::Vector3& scale,
                         const platform::gfx::Vector3& rotation, int rotationOrder);
    // The game's draw: alpha only, blending chosen, then drawTransformed.
    void drawAt(float x, float y, float z, float scaleX, float scaleY, float scaleZ, float rotationX, float rotationY,
                float rotationZ, int rotationOrder, float alpha, bool additive);
    void drawAlpha(float alpha);
    void drawWithMatrixAlpha(const platform::gfx::Matrix& world, float alpha);
    // Every textured material shows texture instead; untextured ones stay untextured.
    // A null texture changes nothing.
    void replaceTextures(platform::gfx::Texture* texture);
    // Material 0's texture, without a reference of its own; null when there is none.
    platform::gfx::Texture* firstTexture() const;

    // The world matrix drawTransformed uses.
    static platform::gfx::Matrix worldMatrix(const platform::gfx::Vector3& position,
                                             const platform::gfx::Vector3& scale,
                                             const platform::gfx::Vector3& rotation, int rotationOrder);

    std::uint32_t getMaterialCount() const { return materialCount; }
    const platform::gfx::Material* getMaterials() const { return materials.get(); }
    platform::gfx::Texture* getTexture(std::uint32_t i) const { return textures[i].get(); }
    const platform::gfx::ColorValue& getModulateColor() const { return modulateColor; }
    const platform::gfx::ColorValue& getAddColor() const { return addColor; }

private:
    void loadMaterials(const std::string& folder, const std::vector<platform::gfx::MeshMaterial>& loaded,
                       ArchiveReader* pack);

    platform::gfx::Device* device;
    std::unique_ptr<platform::gfx::ModelMesh> mesh;
    std::uint32_t materialCount = 0;
    std::unique_ptr<platform::gfx::Material[]> materials;
    std::unique_ptr<platform::com::Ref<platform::gfx::Texture>[]> textures;
    platform::gfx::ColorValue modulateColor = {1.0f, 1.0f, 1.0f, 1.0f};
    platform::gfx::ColorValue addColor = {0.0f, 0.0f, 0.0f, 0.0f};
};
