// The fake backend's video files: a script of file names with their length, frame
// size and rate (or a failure to open), the sources made for them, and the time
// they play by: the fake clock's, plus what a test moves on by hand.
#pragma once

#include "platform/fake/FakeVideoSource.h"
#include "platform/media/FilterRegistry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::fake {

class FakeVideos final : public media::SourceFactory, public std::enable_shared_from_this<FakeVideos> {
public:
    // A source for a scripted file; VFW_E_UNKNOWN_FILE_TYPE for any other, so that
    // the sources registered after this one see it.
    HResult createSource(const std::string& path, com::Ref<media::Filter>& out) override;

    // --- scripting ---

    // A path that is `name`, or ends in "/" followed by `name`, is this video. The
    // file must exist, as the graph looks for it before it asks any source; its
    // bytes are never read.
    void add(const std::string& name, const FakeVideoSpec& spec);
    // Moves every video's time on by hand; the running ones catch up at once.
    void advance(double seconds);

    // --- inspection ---

    // Every path a scripted source was asked for, in order (failed opens too).
    const std::vector<std::string>& openedPaths() const { return opened; }
    // The sources alive now, oldest first.
    const std::vector<FakeVideoSource*>& sources() const { return alive; }
    // The newest live source of a path, or null.
    FakeVideoSource* newestFor(const std::string& path) const;
    // The videos' time now, in 100 ns units.
    media::ReferenceTime now() const;

private:
    friend class FakeVideoSource;
    void forget(const FakeVideoSource* source);
    const FakeVideoSpec* specFor(const std::string& path) const;

    std::map<std::string, FakeVideoSpec> script;
    std::vector<std::string> opened;
    std::vector<FakeVideoSource*> alive;
    media::ReferenceTime advanced = 0;
};

// Makes a fresh script and registers it as a media source (the fake backend does).
void registerFakeVideos();

// The script that registerFakeVideos made last.
FakeVideos& fakeVideos();

} // namespace platform::fake
