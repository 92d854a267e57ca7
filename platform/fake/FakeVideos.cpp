// The scripted video files and their time.
#include "platform/fake/FakeVideos.h"

#include "platform/Service.h"
#include "platform/fake/FakeClock.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::fake {

namespace {

// Null until registerFakeVideos fills it.
std::shared_ptr<FakeVideos>& registered()
{
    static std::shared_ptr<FakeVideos> videos;
    return videos;
}

// For the name "a.mpg", "movie/a.mpg" matches but "movie/ba.mpg" does not, as a slash must come
// just before the name. The size test ensures that there is a character there to look at.
bool names(const std::string& path, const std::string& name)
{
    if (path == name) {
        return true;
    }
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

} // namespace

// The map is ordered by name, so if several names fit a path, the one that sorts first wins.
const FakeVideoSpec* FakeVideos::specFor(const std::string& path) const
{
    for (const auto& [name, spec] : script) {
        if (names(path, name)) {
            return &spec;
        }
    }
    return nullptr;
}

HResult FakeVideos::createSource(const std::string& path, com::Ref<media::Filter>& out)
{
    const FakeVideoSpec* spec = specFor(path);
    if (spec == nullptr) {
        return VFW_E_UNKNOWN_FILE_TYPE;
    }
    // Recorded after the script lookup but before the open result, so failed opens are listed and
    // unknown files are not.
    opened.push_back(path);
    if (failed(spec->openResult)) {
        return spec->openResult;
    }
    // shared_from_this needs this object to be owned by a shared pointer, as registerFakeVideos
    // arranges. The list alive holds no reference; the source's destructor removes its entry
    // through forget.
    auto* source = new FakeVideoSource(shared_from_this(), path, *spec);
    alive.push_back(source);
    out = com::Ref<media::Filter>::adopt(source);
    return S_OK;
}

void FakeVideos::add(const std::string& name, const FakeVideoSpec& spec)
{
    script[name] = spec;
}

void FakeVideos::advance(double seconds)
{
    advanced += std::llround(seconds * static_cast<double>(media::UNITS_PER_SECOND));
    // Walks a copy, since a source made during a delivery is added to alive, which could
    // invalidate the loop's iterators.
    for (FakeVideoSource* source : std::vector<FakeVideoSource*>(alive)) {
        source->catchUp();
    }
}

FakeVideoSource* FakeVideos::newestFor(const std::string& path) const
{
    for (auto it = alive.rbegin(); it != alive.rend(); ++it) {
        if ((*it)->path() == path) {
            return *it;
        }
    }
    return nullptr;
}

// Without an installed clock, or with one that is not a FakeClock, only the time added by advance
// counts.
media::ReferenceTime FakeVideos::now() const
{
    media::ReferenceTime clockTime = 0;
    if (Service<clock::Clock>::installed()) {
        // Read without a counter read, so that watching the video never moves the clock.
        if (const auto* clock = dynamic_cast<const FakeClock*>(&Service<clock::Clock>::get())) {
            clockTime = clock->counter() * (media::UNITS_PER_SECOND / FakeClock::FREQUENCY);
        }
    }
    return clockTime + advanced;
}

void FakeVideos::forget(const FakeVideoSource* source)
{
    alive.erase(std::remove(alive.begin(), alive.end(), source), alive.end());
}

void registerFakeVideos()
{
    // Replaces any earlier script. Sources made from the old one still share ownership of it, so
    // they keep their time and can still call forget.
    registered() = std::make_shared<FakeVideos>();
    media::FilterRegistry::instance().addSource(registered());
}

FakeVideos& fakeVideos()
{
    assert(registered() && "fake videos not registered");
    return *registered();
}

} // namespace platform::fake
