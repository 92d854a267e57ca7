// XDG folders from the environment and user-dirs.dirs.
#include "platform/system/UserDirs.h"

#include "platform/files/Files.h"
#include "platform/text/SystemPath.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace platform::system {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// An XDG base folder: the variable when it holds an absolute path, else the
// default under the home folder.
std::string baseFolder(const char* variable, const char* underHome)
{
    const std::string set = environment(variable);
    if (!set.empty() && set.front() == '/') {
        return set;
    }
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + underHome;
}

// The value of one line XDG_<name>_DIR="..." of user-dirs.dirs: quoted, either
// absolute or starting with $HOME.
std::string parseUserDirValue(std::string_view value, const std::string& home)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return "";
    }
    value = value.substr(1, value.size() - 2);
    std::string out;
    if (value.substr(0, 5) == "$HOME") {
        if (home.empty()) {
            return "";
        }
        out = home;
        value.remove_prefix(5);
    } else if (value.empty() || value.front() != '/') {
        return "";
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The file is shell text: a backslash keeps the next byte as it is.
        if (value[i] == '\\' && i + 1 < value.size()) {
            ++i;
        }
        out.push_back(value[i]);
    }
    return out;
}

std::string fromUserDirsFile(const std::string& key)
{
    const std::string config = configHome();
    if (config.empty()) {
        return "";
    }
    // The file layer takes game paths; the folder is the file system's own name.
    const auto text = files::readTextFile(platform::text::gamePath(config + "/user-dirs.dirs"));
    if (!text) {
        return "";
    }
    std::string found;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=') {
            found = parseUserDirValue(line.substr(key.size() + 1), homeDirectory()); // the last one wins
        }
    }
    return found;
}

} // namespace

std::string homeDirectory()
{
    std::string home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "";
}

std::string dataHome()
{
    return baseFolder("XDG_DATA_HOME", "/.local/share");
}

std::string configHome()
{
    return baseFolder("XDG_CONFIG_HOME", "/.config");
}

std::string cacheHome()
{
    return baseFolder("XDG_CACHE_HOME", "/.cache");
}

std::string userDirectory(const std::string& name)
{
    const std::string key = "XDG_" + name + "_DIR";
    std::string folder = fromUserDirsFile(key);
    if (folder.empty()) {
        folder = environment(key.c_str());
    }
    if (folder.empty() && name == "DESKTOP") {
        const std::string home = homeDirectory();
        folder = home.empty() ? std::string() : home + "/Desktop";
    }
    return folder;
}

} // namespace platform::system
