// .x models through assimp. Its .x importer turns the file right-handed (z negated,
// winding reversed, v flipped); the post-processing asked for here undoes exactly that,
// so positions, normals, texture coordinates and winding are the file's own.
#include "platform/assimp/AssimpMeshCodec.h"

#include "platform/assimp/MeshDataWire.h"

#include <assimp/Importer.hpp>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

namespace platform::real {

namespace {

constexpr unsigned int IMPORT_FLAGS = aiProcess_MakeLeftHanded | aiProcess_FlipWindingOrder | aiProcess_FlipUVs;

gfx::ColorValue colorOf(const aiMaterial& material, const char* key, unsigned int type, unsigned int index,
                        float alpha)
{
    aiColor4D color(0.0f, 0.0f, 0.0f, alpha);
    if (material.Get(key, type, index, color) != AI_SUCCESS)
        return {0.0f, 0.0f, 0.0f, alpha};
    return {color.r, color.g, color.b, color.a};
}

std::string textureOf(const aiMaterial& material)
{
    aiString name;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &name) == AI_SUCCESS)
        return name.C_Str();
    for (int type = aiTextureType_NONE; type <= aiTextureType_UNKNOWN; ++type) {
        if (material.GetTexture(static_cast<aiTextureType>(type), 0, &name) == AI_SUCCESS)
            return name.C_Str();
    }
    return {};
}

gfx::MeshMaterial convertMaterial(const aiMaterial& material)
{
    gfx::MeshMaterial result;
    // A .x material has a four-channel face colour, three-channel specular and emissive
    // colours and no ambient colour.
    result.diffuse = colorOf(material, AI_MATKEY_COLOR_DIFFUSE, 1.0f);
    result.specular = colorOf(material, AI_MATKEY_COLOR_SPECULAR, 1.0f);
    result.emissive = colorOf(material, AI_MATKEY_COLOR_EMISSIVE, 1.0f);
    result.ambient = {0.0f, 0.0f, 0.0f, 0.0f};
    float power = 0.0f;
    if (material.Get(AI_MATKEY_SHININESS, power) == AI_SUCCESS)
        result.power = power;
    result.textureFile = textureOf(material);
    return result;
}

// Gathers every mesh of the node tree into one vertex list, with each face's
// triangles appended to the index list of its material.
class MeshGatherer {
public:
    MeshGatherer(const aiScene& source, gfx::MeshData& target)
        : scene(source), out(target), subsetIndices(source.mNumMaterials)
    {
    }

    void gather(const aiNode& node, const aiMatrix4x4& parent)
    {
        const aiMatrix4x4 transform = parent * node.mTransformation;
        for (unsigned int i = 0; i < node.mNumMeshes; ++i) {
            if (node.mMeshes[i] < scene.mNumMeshes)
                addMesh(*scene.mMeshes[node.mMeshes[i]], transform);
        }
        for (unsigned int i = 0; i < node.mNumChildren; ++i)
            gather(*node.mChildren[i], transform);
    }

    void finish()
    {
        for (const std::vector<std::uint32_t>& indices : subsetIndices) {
            gfx::MeshSubset subset;
            subset.firstIndex = static_cast<std::uint32_t>(out.indices.size());
            subset.indexCount = static_cast<std::uint32_t>(indices.size());
            out.indices.insert(out.indices.end(), indices.begin(), indices.end());
            out.subsets.push_back(subset);
        }
    }

private:
    void addMesh(const aiMesh& mesh, const aiMatrix4x4& transform)
    {
        if (mesh.mMaterialIndex >= subsetIndices.size())
            return;
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        const aiMatrix3x3 normalTransform = aiMatrix3x3(aiMatrix4x4(transform).Inverse().Transpose());
        for (unsigned int v = 0; v < mesh.mNumVertices; ++v) {
            gfx::MeshVertex vertex;
            const aiVector3D position = transform * mesh.mVertices[v];
            vertex.position = {position.x, position.y, position.z};
            if (mesh.HasNormals()) {
                const aiVector3D normal = normalTransform * mesh.mNormals[v];
                vertex.normal = {normal.x, normal.y, normal.z};
            }
            if (mesh.HasTextureCoords(0))
                vertex.uv = {mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y};
            out.vertices.push_back(vertex);
        }
        std::vector<std::uint32_t>& indices = subsetIndices[mesh.mMaterialIndex];
        for (unsigned int f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            // Polygons become fans from their first corner; points and lines draw nothing.
            for (unsigned int k = 1; k + 1 < face.mNumIndices; ++k) {
                const unsigned int corners[3] = {face.mIndices[0], face.mIndices[k], face.mIndices[k + 1]};
                if (corners[0] >= mesh.mNumVertices || corners[1] >= mesh.mNumVertices ||
                    corners[2] >= mesh.mNumVertices)
                    continue;
                for (unsigned int corner : corners)
                    indices.push_back(base + corner);
            }
        }
    }

    const aiScene& scene;
    gfx::MeshData& out;
    std::vector<std::vector<std::uint32_t>> subsetIndices;
};

// A damaged file makes the longest decode; anything slower is taken as hung.
constexpr int DECODE_TIMEOUT_MS = 20000;
} // namespace

AssimpMeshCodec::AssimpMeshCodec()
    : decoder([](const std::string& file, std::string& answer) {
          gfx::MeshData mesh;
          if (!decodeXInProcess(file.data(), file.size(), mesh))
              return false;
          answer = encodeMeshData(mesh);
          return true;
      },
      DECODER_MEMORY_HEADROOM)
{
}

bool AssimpMeshCodec::decodeX(const void* data, std::size_t size, gfx::MeshData& out)
{
    out = {};
    if (data == nullptr || size == 0)
        return false;
    // assimp's .x reader trusts the counts and indices of the file: a damaged one can make
    // it read outside its arrays and crash. It runs in a child process, and only a whole,
    // consistent answer comes back.
    std::string answer;
    const bool decoded =
        decoder.call(std::string(static_cast<const char*>(data), size), DECODE_TIMEOUT_MS, answer);
    return decoded && decodeMeshData(answer, out);
}

bool AssimpMeshCodec::decodeXInProcess(const void* data, std::size_t size, gfx::MeshData& out)
{
    out = {};
    if (data == nullptr || size == 0)
        return false;
    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFileFromMemory(data, size, IMPORT_FLAGS, "x");
    if (scene == nullptr || scene->mRootNode == nullptr)
        return false;
    for (unsigned int i = 0; i < scene->mNumMaterials; ++i)
        out.materials.push_back(convertMaterial(*scene->mMaterials[i]));
    MeshGatherer gatherer(*scene, out);
    gatherer.gather(*scene->mRootNode, aiMatrix4x4());
    gatherer.finish();
    return isConsistent(out);
}

} // namespace platform::real
