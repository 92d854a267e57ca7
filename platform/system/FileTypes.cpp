// The shared-mime-info package and desktop entry of a registered file type.
#include "platform/system/FileTypes.h"

#include "platform/files/Files.h"
#include "platform/system/UserDirs.h"
#include "platform/text/SystemPath.h"

#include <sys/stat.h>

#include <cerrno>
#include <string_view>

namespace platform::system {

namespace {

// Creates the folder and its parents; true when it exists afterwards.
bool makeFolders(const std::string& path)
{
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An extension becomes part of file names, a glob and the desktop entry's
// type list: no separators, no control bytes, not a folder name of its own,
// no glob wildcard (it would claim files of other extensions) and no ";"
// (it would split the type list and claim another type).
bool usableExtension(std::string_view extension)
{
    if (extension.empty() || extension == "." || extension == "..") {
        return false;
    }
    for (const char c : extension) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || std::string_view("/\\*?[;").find(c) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string xmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// A desktop entry string value: backslash and line breaks escaped.
std::string desktopValue(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out;
}

// One quoted argument of an Exec line: the quoting escapes, then "%" doubled,
// then the string escapes of every value.
std::string execArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    quoted += '"';
    return desktopValue(quoted);
}

std::string mimeType(const std::string& className)
{
    return "application/x-" + className;
}

std::string packageText(const FileTypeRegistration& r)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" + xmlEscaped(mimeType(r.className)) + "\">\n"
           "    <comment>" + xmlEscaped(r.description) + "</comment>\n"
           "    <glob pattern=\"*." + xmlEscaped(r.extension) + "\"/>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

std::string desktopText(const FileTypeRegistration& r)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" + desktopValue(r.description) + "\n"
           "Exec=" + execArgument(r.programPath) + " %f\n"
           "Icon=" + desktopValue(r.programPath) + "\n"
           "MimeType=" + desktopValue(mimeType(r.className)) + ";\n"
           "NoDisplay=true\n";
}

std::string folderOf(const std::string& path)
{
    return path.substr(0, path.rfind('/'));
}

} // namespace

std::string mimePackagePath(const std::string& className)
{
    const std::string data = dataHome();
    return data.empty() ? std::string() : data + "/mime/packages/" + className + ".xml";
}

std::string desktopEntryPath(const std::string& className)
{
    const std::string data = dataHome();
    return data.empty() ? std::string() : data + "/applications/" + className + ".desktop";
}

bool registerFileTypeEntry(const FileTypeRegistration& registration, bool overwrite)
{
    if (!usableExtension(registration.extension) || !usableExtension(registration.className)) {
        return false;
    }
    const std::string package = mimePackagePath(registration.className);
    const std::string entry = desktopEntryPath(registration.className);
    if (package.empty() || !makeFolders(folderOf(package))) {
        return false;
    }
    // The package stands for the extension's own entry: when it exists and
    // overwriting is not asked for, nothing is written. (The file layer takes game
    // paths; these are the file system's own names.)
    if (!overwrite && files::findFirst(text::gamePath(package))) {
        return false;
    }
    if (!files::writeWholeFile(text::gamePath(package), packageText(registration))) {
        return false;
    }
    return makeFolders(folderOf(entry)) && files::writeWholeFile(text::gamePath(entry), desktopText(registration));
}

} // namespace platform::system
