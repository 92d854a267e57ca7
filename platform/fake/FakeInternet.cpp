// The scripted internet: bodies from a map, read in fixed pieces.
#include "platform/fake/FakeInternet.h"

#include "platform/Service.h"
#include "platform/system/MemoryInternetFile.h"

#include <utility>

namespace platform::fake {

namespace {

// The body from memory, with the query failing when the script says so;
// every read is recorded.
class FakeFile : public system::MemoryInternetFile {
public:
    // The piece size is read from the script as the file is made, so a test sets pieceSize before
    // the URL is opened.
    FakeFile(std::string page, FakeInternet& owner_)
        : MemoryInternetFile(std::move(page), owner_.pieceSize), owner(owner_)
    {
    }

    // With queryFails set, the base is not asked and bytes stays as the caller left it. The flag
    // is read on each call, so a test can turn it on partway through a file.
    bool queryDataAvailable(std::uint32_t& bytes) override
    {
        return !owner.queryFails && MemoryInternetFile::queryDataAvailable(bytes);
    }

    bool read(void* buffer, std::uint32_t bytes, std::uint32_t& got) override
    {
        // Recorded before reading: this is the size asked for, not the size got, and failed reads
        // count too.
        owner.readSizes.push_back(bytes);
        return MemoryInternetFile::read(buffer, bytes, got);
    }

private:
    FakeInternet& owner;
};

class FakeSession : public system::InternetSession {
public:
    explicit FakeSession(FakeInternet& owner_) : owner(owner_) {}

    std::unique_ptr<system::InternetFile> openUrl(const std::string& url) override
    {
        // Recorded before the lookup, so URLs without a page appear in the record as well.
        owner.openedUrls.push_back(url);
        const auto page = owner.pages.find(url);
        if (page == owner.pages.end()) {
            return nullptr;
        }
        // The file takes its own copy of the body, so changing pages later does not affect an open
        // file.
        return std::make_unique<FakeFile>(page->second, owner);
    }

private:
    FakeInternet& owner;
};

} // namespace

std::unique_ptr<system::InternetSession> FakeInternet::open(const std::string& agent)
{
    agents.push_back(agent);
    if (sessionFails) {
        return nullptr;
    }
    return std::make_unique<FakeSession>(*this);
}

FakeInternet& fakeInternet()
{
    return static_cast<FakeInternet&>(Service<system::Internet>::get());
}

} // namespace platform::fake
