// Path parts found with the Shift-JIS aware backward search.
#include "framework/text/TextPaths.h"

#include "framework/text/TextSearch.h"

// Splits a path at its last separator and asks the platform layer about files. directoryOf keeps
// the separator and fileNameOf starts after it, so the two parts joined give the path back:
// "a/b.txt" splits into "a/" and "b.txt".
std::string directoryOf(std::string_view path, char separator)
{
    const int p = findLastText(path, std::string_view(&separator, 1));
    return p == -1 ? std::string() : std::string(path.substr(0, static_cast<std::size_t>(p) + 1));
}

std::string fileNameOf(std::string_view path, char separator)
{
    const int p = findLastText(path, std::string_view(&separator, 1));
    return p == -1 ? std::string(path) : std::string(path.substr(static_cast<std::size_t>(p) + 1));
}

std::string exeDirectory()
{
    return directoryOf(platform::files::programFilePath());
}

bool fileExists(const std::string& path)
{
    return platform::files::findFirst(path);
}
