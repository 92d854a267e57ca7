// The Windows C runtime's text mode, done explicitly so that files stay
// byte-compatible with the original program's.
#include "platform/files/Files.h"

namespace platform::files {

namespace {
// Converts whole strings between LF in memory and CR LF on disk, leaving file access to the
// whole-file calls. Reading converts after the bytes arrive and writing before they go out, so a
// size limit counts bytes on disk.
constexpr char END_OF_FILE_MARK = '\x1A';
} // namespace

std::string textFromDisk(std::string_view raw)
{
    const std::size_t end = raw.find(END_OF_FILE_MARK);
    if (end != std::string_view::npos) {
        raw = raw.substr(0, end);
    }
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A CR that ends the text stays, even where the cut above removed an LF after it. CR CR LF
        // becomes CR LF.
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
            continue;
        }
        text.push_back(raw[i]);
    }
    return text;
}

std::string textToDisk(std::string_view text)
{
    std::string raw;
    raw.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // An LF already preceded by CR gets another: CR LF becomes CR CR LF, which textFromDisk
        // turns back into CR LF.
        if (c == '\n') {
            raw.push_back('\r');
        }
        raw.push_back(c);
    }
    return raw;
}

std::optional<std::string> readTextFile(const std::string& path, std::uint64_t sizeLimit)
{
    const auto raw = readWholeFile(path, sizeLimit);
    // An empty file passes and gives an empty string.
    if (!raw) {
        return std::nullopt;
    }
    return textFromDisk(std::string_view(reinterpret_cast<const char*>(raw->data()), raw->size()));
}

bool writeTextFile(const std::string& path, std::string_view text)
{
    return writeWholeFile(path, textToDisk(text));
}

bool replaceTextFile(const std::string& path, std::string_view text)
{
    // The span below owns nothing, so this string must outlive the call.
    const std::string disk = textToDisk(text);
    return replaceWholeFile(path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(disk.data()),
                                                                disk.size()));
}

} // namespace platform::files
