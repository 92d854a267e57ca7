// Counts, then plain arrays, then each material's colours, power and texture name.
#include "platform/assimp/MeshDataWire.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::real {

namespace {

// Flattens a mesh into one byte string and rebuilds it, so that the decoder child can pass its
// result to the parent process. Encoding appends each part in a fixed order; decoding reads the
// same order through a cursor, fills a local mesh and hands it over only once every check has
// passed. Values travel as raw memory, with the host's byte order and struct layout, so both ends
// must share the same type definitions. The assertion keeps those byte copies valid.
static_assert(std::is_trivially_copyable_v<gfx::MeshVertex> && std::is_trivially_copyable_v<gfx::MeshSubset> &&
              std::is_trivially_copyable_v<gfx::ColorValue>);

template <class T>
void put(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

template <class T>
void putArray(std::string& out, const std::vector<T>& values)
{
    put(out, static_cast<std::uint64_t>(values.size()));
    if (!values.empty())
        out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

class Reader {
public:
    explicit Reader(const std::string& source) : bytes(source) {}

    template <class T>
    bool get(T& value)
    {
        // The cursor never passes the end, so this subtraction cannot wrap.
        if (bytes.size() - at < sizeof(T))
            return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }

    template <class T>
    bool getArray(std::vector<T>& values)
    {
        std::uint64_t count = 0;
        // Dividing the bytes left, not multiplying the count, avoids overflow and refuses a false
        // count before anything is allocated: with 40 bytes left and 4-byte elements, 10 passes
        // and 11 fails.
        if (!get(count) || count > (bytes.size() - at) / sizeof(T))
            return false;
        values.resize(static_cast<std::size_t>(count));
        if (!values.empty())
            std::memcpy(values.data(), bytes.data() + at, values.size() * sizeof(T));
        at += values.size() * sizeof(T);
        return true;
    }

    bool getText(std::string& text)
    {
        std::uint64_t length = 0;
        if (!get(length) || length > bytes.size() - at)
            return false;
        text.assign(bytes.data() + at, static_cast<std::size_t>(length));
        at += static_cast<std::size_t>(length);
        return true;
    }

    bool atEnd() const { return at == bytes.size(); }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

bool getMaterial(Reader& reader, gfx::MeshMaterial& material)
{
    // Must read in the order encodeMeshData writes; swapping two colours would go unnoticed, since
    // they have the same size.
    return reader.get(material.diffuse) && reader.get(material.ambient) && reader.get(material.specular) &&
           reader.get(material.emissive) && reader.get(material.power) && reader.getText(material.textureFile);
}

} // namespace

std::string encodeMeshData(const gfx::MeshData& mesh)
{
    std::string out;
    putArray(out, mesh.vertices);
    putArray(out, mesh.indices);
    putArray(out, mesh.subsets);
    put(out, static_cast<std::uint64_t>(mesh.materials.size()));
    for (const gfx::MeshMaterial& material : mesh.materials) {
        put(out, material.diffuse);
        put(out, material.ambient);
        put(out, material.specular);
        put(out, material.emissive);
        put(out, material.power);
        put(out, static_cast<std::uint64_t>(material.textureFile.size()));
        out += material.textureFile;
    }
    return out;
}

bool decodeMeshData(const std::string& bytes, gfx::MeshData& out)
{
    out = {};
    Reader reader(bytes);
    gfx::MeshData mesh;
    std::uint64_t materialCount = 0;
    // Matching the subset count also bounds the resize below, because the subsets have already
    // been read from real bytes.
    if (!reader.getArray(mesh.vertices) || !reader.getArray(mesh.indices) || !reader.getArray(mesh.subsets) ||
        !reader.get(materialCount) || materialCount != mesh.subsets.size())
        return false;
    mesh.materials.resize(static_cast<std::size_t>(materialCount));
    for (gfx::MeshMaterial& material : mesh.materials)
        if (!getMaterial(reader, material))
            return false;
    if (!reader.atEnd() || !isConsistent(mesh))
        return false;
    out = std::move(mesh);
    return true;
}

bool isConsistent(const gfx::MeshData& mesh)
{
    if (mesh.subsets.size() != mesh.materials.size())
        return false;
    for (const gfx::MeshSubset& subset : mesh.subsets) {
        // The first test keeps the subtraction from wrapping. With 10 indices, a subset starting
        // at 6 may hold up to 4, and an empty one may start at 10.
        if (subset.firstIndex > mesh.indices.size() || subset.indexCount > mesh.indices.size() - subset.firstIndex)
            return false;
    }
    for (std::uint32_t index : mesh.indices)
        if (index >= mesh.vertices.size())
            return false;
    return true;
}

} // namespace platform::real
