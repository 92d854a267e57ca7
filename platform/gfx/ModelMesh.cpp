// .x models: decoded by the installed codec, kept by the device as one geometry.
#include "platform/gfx/ModelMesh.h"

#include "platform/Service.h"
#include "platform/files/Files.h"

#include <utility>

namespace platform::gfx {

namespace {

// The largest model file read: 64 MB, a thousand times the game's largest (60 KB),
// and more than the decoder's memory could hold decoded.
constexpr std::uint64_t MAX_MODEL_FILE_BYTES = std::uint64_t{64} << 20;

} // namespace

// Keeps a reference to the device, not ownership, so the device must outlive the mesh.
ModelMesh::ModelMesh(Device& owner, std::unique_ptr<Geometry> kept, std::vector<MeshSubset> ranges)
    : device(owner), geometry(std::move(kept)), subsets(std::move(ranges))
{
}

void ModelMesh::drawSubset(std::uint32_t i) const
{
    // Subset numbers match material numbers, so an empty subset keeps its place and is skipped
    // here; a number past the end draws nothing.
    if (i >= subsets.size() || subsets[i].indexCount == 0)
        return;
    // With subsets {0, 36} and {36, 12}, i = 1 draws indices 36 to 47 of the shared geometry.
    device.drawGeometry(*geometry, subsets[i].firstIndex, subsets[i].indexCount);
}

HResult loadMeshFromXInMemory(Device& device, const void* data, std::size_t size, std::unique_ptr<ModelMesh>& mesh,
                              std::vector<MeshMaterial>& materials)
{
    // Emptied before the checks, so a failed load leaves no mesh or materials from an earlier
    // model.
    mesh.reset();
    materials.clear();
    if (data == nullptr || size == 0)
        return E_INVALIDARG;
    MeshData decoded;
    if (!Service<MeshCodec>::get().decodeX(data, size, decoded) || decoded.vertices.empty())
        return E_FAIL;
    std::unique_ptr<Geometry> geometry =
        device.createGeometry(decoded.vertices.data(), static_cast<std::uint32_t>(decoded.vertices.size()),
                              decoded.indices.data(), static_cast<std::uint32_t>(decoded.indices.size()));
    // A null geometry gives this code whatever the device's reason.
    if (!geometry)
        return E_OUTOFMEMORY;
    mesh = std::make_unique<ModelMesh>(device, std::move(geometry), std::move(decoded.subsets));
    materials = std::move(decoded.materials);
    return S_OK;
}

HResult loadMeshFromX(Device& device, const std::string& path, std::unique_ptr<ModelMesh>& mesh,
                      std::vector<MeshMaterial>& materials)
{
    // Repeated here because a failed read returns before the in-memory loader can empty them.
    mesh.reset();
    materials.clear();
    const std::optional<std::vector<std::uint8_t>> bytes = files::readWholeFile(path, MAX_MODEL_FILE_BYTES);
    // A file read as zero bytes passes this test and ends as E_INVALIDARG below.
    if (!bytes)
        return E_FILE_NOT_FOUND;
    return loadMeshFromXInMemory(device, bytes->data(), bytes->size(), mesh, materials);
}

} // namespace platform::gfx
