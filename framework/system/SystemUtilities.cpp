// Seconds clock, shell open, special folders and file-type registration on
// the platform's system module.
#include "framework/system/SystemUtilities.h"

#include "framework/system/SecondsClock.h"
#include "platform/system/FileTypes.h"
#include "platform/system/Spawn.h"
#include "platform/system/UserDirs.h"
#include "platform/text/SystemPath.h"
#include "platform/text/Text.h"

#include <sys/times.h>
#include <time.h>
#include <unistd.h>

namespace {

// The folder an identifier names, or "" for one this system has no folder for.
std::string resolveFolder(int folder)
{
    namespace sys = platform::system;
    // An empty base stays empty; joined regardless, "" would give "/fonts", a folder at the root
    // of the file system. A base of "/d" gives "/d/fonts".
    const auto under = [](const std::string& base, const char* rest) {
        return base.empty() ? std::string() : base + rest;
    };
    switch (folder) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY: return sys::userDirectory("DESKTOP");
    case CSIDL_PERSONAL: return sys::userDirectory("DOCUMENTS");
    case CSIDL_MYMUSIC: return sys::userDirectory("MUSIC");
    case CSIDL_MYVIDEO: return sys::userDirectory("VIDEOS");
    case CSIDL_MYPICTURES: return sys::userDirectory("PICTURES");
    case CSIDL_TEMPLATES: return sys::userDirectory("TEMPLATES");
    case CSIDL_FONTS: return under(sys::dataHome(), "/fonts");
    case CSIDL_APPDATA: return sys::configHome();
    case CSIDL_LOCAL_APPDATA: return sys::dataHome();
    case CSIDL_INTERNET_CACHE: return sys::cacheHome();
    case CSIDL_PROFILE: return sys::homeDirectory();
    default: return "";
    }
}

} // namespace

double secondsFromCounter(bool counterOk, std::int64_t counter, std::int64_t frequency, std::uint32_t tickMilliseconds)
{
    // A frequency of zero or less takes the tick branch too, so the division never meets a zero. A
    // counter of 1500000000 at 1000000000 per second gives 1.5.
    if (counterOk && frequency > 0) {
        return static_cast<double>(counter) / static_cast<double>(frequency);
    }
    // The divisor is a double, so the fraction survives: 1234 gives 1.234.
    return tickMilliseconds / 1000.0;
}

// Only differences between two calls mean anything. The monotonic clock is read because setting
// the system's date or time does not make it jump.
double secondsNow()
{
    timespec now {};
    if (clock_gettime(CLOCK_MONOTONIC, &now) == 0) {
        // The seconds are widened before the multiplication: 3 s and 500000000 ns make 3500000000,
        // which no longer fits a signed 32-bit integer.
        const std::int64_t nanoseconds = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
        return secondsFromCounter(true, nanoseconds, 1000000000, 0);
    }
    // Without the counter the process clock ticks stand in, as milliseconds
    // that wrap after 2^32.
    const long perSecond = sysconf(_SC_CLK_TCK);
    // The return value of times() is elapsed real time in ticks; the CPU times it could also fill
    // in are not wanted, hence the null.
    const auto ticks = static_cast<std::uint64_t>(times(nullptr));
    // Multiplying first keeps the part below a second: 250 ticks at 100 per second give 2500,
    // where dividing first would give 2000. A rate that sysconf cannot tell gives 0 instead of a
    // division by zero or by a negative number.
    const auto milliseconds = perSecond > 0 ? ticks * 1000 / static_cast<std::uint64_t>(perSecond) : 0;
    return secondsFromCounter(false, 0, 0, static_cast<std::uint32_t>(milliseconds));
}

void shellOpen(const std::string& path)
{
    // The opener takes exactly one argument; a leading "-" would read as an option.
    const std::string target = !path.empty() && path.front() == '-' ? "./" + path : path;
    // A path of "-a.txt" arrives here as "./-a.txt", the same file in the current folder; an empty
    // path arrives unchanged.
    platform::system::spawnDetached({"xdg-open", platform::text::systemPath(target)});
}

std::string specialFolderPath(int folder)
{
    return platform::text::gamePath(resolveFolder(folder));
}

std::string desktopPath()
{
    return specialFolderPath(CSIDL_DESKTOP);
}

bool registerFileType(const std::string& extension, const std::string& description,
                      const std::string& programPath, bool overwrite)
{
    platform::system::FileTypeRegistration registration;
    registration.extension = extension;
    // The class name derives from the extension alone, "txt" giving "txt_auto_file", so
    // registering an extension again uses the same name.
    registration.className = extension + "_auto_file";
    registration.description = platform::text::sjisToUtf8(description);
    registration.programPath = platform::text::systemPath(programPath);
    return platform::system::registerFileTypeEntry(registration, overwrite);
}
