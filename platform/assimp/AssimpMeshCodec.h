// The .x model decoder on assimp, giving back the file's own left-handed numbers.
#pragma once

#include "platform/assimp/IsolatedWorker.h"
#include "platform/gfx/MeshData.h"

namespace platform::real {

class AssimpMeshCodec final : public gfx::MeshCodec {
public:
    // What the decoder child may allocate: far above what the game's models need (a few
    // megabytes), far below what a damaged count asks for (gigabytes).
    static constexpr std::size_t DECODER_MEMORY_HEADROOM = std::size_t{384} << 20;

    AssimpMeshCodec();

    // Decodes in a child process, so that a damaged file cannot crash the program;
    // one child decodes every model (another takes over after one crashed).
    bool decodeX(const void* data, std::size_t size, gfx::MeshData& out) override;

    // The decode itself, in this process.
    static bool decodeXInProcess(const void* data, std::size_t size, gfx::MeshData& out);

    // The decoder child's process id; 0 while none runs.
    pid_t decoderProcess() const { return decoder.child(); }

private:
    IsolatedWorker decoder;
};

} // namespace platform::real
