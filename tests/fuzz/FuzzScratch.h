// The fuzz targets' scratch files: readers that take a path get the input written to a
// file in a folder of this process's own (in TMPDIR), removed when the process ends normally.
#pragma once

#include "platform/files/Files.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// This process's scratch folder, made on first use, with a trailing '/'.
inline const std::string& scratchFolder()
{
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* const folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        auto* path = new std::string(std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/valmoret-fuzz-" +
                                     std::to_string(getpid()) + "/");
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

// Writes the bytes to the scratch file of that name and gives its path.
inline std::string writeScratch(const std::uint8_t* data, std::size_t size, const std::string& name = "input")
{
    const std::string path = scratchFolder() + name;
    platform::files::writeWholeFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    return path;
}

} // namespace fuzz
