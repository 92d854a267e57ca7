// A model as its file describes it, before the device holds it: vertices, one
// triangle list per subset, and one material per subset in the file's order.
#pragma once

#include "platform/gfx/Math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::gfx {

struct MeshVertex {
    Vector3 position;
    Vector3 normal; // as the file gives it; zero when the file has none
    Vector2 uv;     // (0, 0) at the texture's top-left
};

struct MeshMaterial {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
    // The texture file name exactly as the model names it; empty for none.
    std::string textureFile;
};

// Subset i is the triangles indices[firstIndex .. firstIndex + indexCount), drawn with material i.
struct MeshSubset {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // three per triangle, clockwise on screen is front
    std::vector<MeshSubset> subsets;    // as many as materials
    std::vector<MeshMaterial> materials;
};

// Decodes .x model files (text and binary); the real one sits on a library, the fake is scripted.
class MeshCodec {
public:
    virtual ~MeshCodec() = default;

    // False for anything that is not a readable model (out is then left empty).
    virtual bool decodeX(const void* data, std::size_t size, MeshData& out) = 0;
};

} // namespace platform::gfx
