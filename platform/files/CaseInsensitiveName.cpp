// Finding a file by a name whose upper and lower case may differ from the one on disk.
#include "platform/files/Files.h"

#include "platform/text/SystemPath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <string_view>

namespace platform::files {

namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    return stat(text::systemPath(path).c_str(), &info) == 0;
}

// Only ASCII letters fold: a byte of a longer character never does.
char foldCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    }
    return true;
}

struct DirectoryCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

// The entry of the folder ("" for the current one) named like `name` but for case, in
// the game's path form as the name is.
std::optional<std::string> entryIgnoringCase(const std::string& folder, std::string_view name)
{
    std::unique_ptr<DIR, DirectoryCloser> dir(opendir(folder.empty() ? "." : text::systemPath(folder).c_str()));
    if (!dir)
        return std::nullopt;
    std::optional<std::string> best;
    while (const dirent* entry = readdir(dir.get())) {
        const std::string found = text::gamePath(entry->d_name);
        if (sameIgnoringCase(found, name) && (!best || found < *best))
            best = found;
    }
    return best;
}

} // namespace

std::optional<std::string> findIgnoringCase(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    if (exists(path))
        return path;
    const std::size_t cut = path.rfind(SEPARATOR);
    const std::string_view name = cut == std::string::npos ? std::string_view(path) : std::string_view(path).substr(cut + 1);
    if (name.empty() || name == "." || name == "..")
        return std::nullopt;
    // The folder part is found the same way, up to the first part that exists as written.
    std::string folder;
    if (cut != std::string::npos) {
        const std::optional<std::string> found = cut == 0 ? std::string("/") : findIgnoringCase(path.substr(0, cut));
        if (!found)
            return std::nullopt;
        folder = *found;
    }
    const std::optional<std::string> entry = entryIgnoringCase(folder, name);
    if (!entry)
        return std::nullopt;
    if (folder.empty())
        return *entry;
    return folder.back() == SEPARATOR ? folder + *entry : folder + SEPARATOR + *entry;
}

} // namespace platform::files
