// The project's data folder linked file by file into a scratch Media folder, so a
// game run from there reads the real data and writes its high score there alone.
#pragma once

#include <filesystem>
#include <string>

namespace test {

// Links every file of data/Media into `mediaFolder` (made if missing), all but
// "option.ini": the one file the game writes stays the scratch folder's own.
inline void linkProjectMedia(const std::string& mediaFolder)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(VALMORET_SOURCE_DIR) / "data" / "Media";
    const fs::path target(mediaFolder);
    fs::create_directories(target);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        if (entry.is_directory()) {
            fs::create_directories(target / relative);
        } else if (relative != "option.ini") {
            fs::create_symlink(entry.path(), target / relative);
        }
    }
}

} // namespace test
