// A .x model held by the device, drawn one subset (one material's triangles) at a time,
// and its loading from a file or from the file's bytes.
#pragma once

#include "platform/com/Result.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/MeshData.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace platform::gfx {

class ModelMesh {
public:
    ModelMesh(Device& device, std::unique_ptr<Geometry> geometry, std::vector<MeshSubset> subsets);

    std::uint32_t subsetCount() const { return static_cast<std::uint32_t>(subsets.size()); }

    // Draws subset i with the device's state in force; nothing for a subset that does not exist.
    void drawSubset(std::uint32_t i) const;

private:
    Device& device;
    std::unique_ptr<Geometry> geometry;
    std::vector<MeshSubset> subsets;
};

// Loads a .x model; on success mesh holds it and materials its materials, one per subset.
// On failure both are left empty.
HResult loadMeshFromX(Device& device, const std::string& path, std::unique_ptr<ModelMesh>& mesh,
                      std::vector<MeshMaterial>& materials);

HResult loadMeshFromXInMemory(Device& device, const void* data, std::size_t size, std::unique_ptr<ModelMesh>& mesh,
                              std::vector<MeshMaterial>& materials);

} // namespace platform::gfx
