// URL download into a growing heap buffer that the caller frees.
#include "framework/system/SystemUtilities.h"

#include "platform/Service.h"
#include "platform/system/Internet.h"

#include <cstdlib>

namespace {

using platform::system::InternetFile;

// Reads the file into *buffer as long as reads deliver bytes; each read asks
// for as many bytes as the one before delivered.
std::uint32_t readAll(InternetFile& file, char*& buffer)
{
    std::uint32_t count = 0;
    std::uint32_t available = 0;
    if (!file.queryDataAvailable(available)) {
        return 0;
    }
    for (;;) {
        // The data and one 0 byte must stay addressable by a 32-bit count.
        if (available > UINT32_MAX - 1 - count) {
            available = UINT32_MAX - 1 - count;
        }
        char* grown = static_cast<char*>(std::realloc(buffer, static_cast<std::size_t>(count) + available + 1));
        if (grown == nullptr) {
            break; // ends the transfer with what arrived; the old buffer stays valid
        }
        buffer = grown;
        std::uint32_t got = 0;
        if (!file.read(buffer + count, available, got) || got > available) {
            got = 0;
        }
        count += got;
        available = got;
        if (got == 0) {
            break;
        }
    }
    if (buffer == nullptr) {
        return 0; // not even the first buffer could be had
    }
    buffer[count] = '\0';
    return count;
}

} // namespace

std::uint32_t downloadUrl(const std::string& url, char** buffer, const std::string& agent)
{
    using platform::system::Internet;
    char* data = nullptr;
    std::uint32_t count = 0;
    if (platform::Service<Internet>::installed()) {
        if (auto session = platform::Service<Internet>::get().open(agent)) {
            if (auto file = session->openUrl(url)) {
                count = readAll(*file, data);
            }
        }
    }
    if (buffer != nullptr) {
        *buffer = data;
    } else {
        std::free(data);
    }
    return count;
}
