// Checking and converting the path a dialog tool printed.
#include "platform/dialog/ChosenPath.h"

#include "platform/text/SystemPath.h"
#include "platform/text/Text.h"

#include <sys/stat.h>

namespace platform::dialog {

namespace {

bool isFile(const std::string& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool hasExtension(const std::string& path)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

} // namespace

std::optional<std::string> chosenPath(const std::string& output, const OpenFileRequest& request)
{
    // The tools end the path with one line feed; a name may hold others.
    std::string path = output;
    if (!path.empty() && path.back() == '\n') {
        path.pop_back();
    }
    if (path.empty() || path.find('\0') != std::string::npos || path.back() == '/') {
        return std::nullopt;
    }
    // A name typed without an extension means the default one, unless a file has
    // exactly that name.
    if (!request.defaultExtension.empty() && !hasExtension(path) && !isFile(path)) {
        path += "." + text::sjisToUtf8(request.defaultExtension);
    }
    if ((request.flags & flag::FILE_MUST_EXIST) != 0 && !isFile(path)) {
        return std::nullopt;
    }
    std::string chosen = text::gamePath(path);
    if (chosen.size() + 1 > request.fileName.size()) {
        return std::nullopt;
    }
    return chosen;
}

} // namespace platform::dialog
