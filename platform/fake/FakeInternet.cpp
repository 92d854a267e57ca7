// The scripted internet: bodies from a map, read in fixed pieces.
#include "platform/fake/FakeInternet.h"

#include "platform/Service.h"

#include <algorithm>
#include <cstring>

namespace platform::fake {

namespace {

class FakeFile : public system::InternetFile {
public:
    FakeFile(std::string body_, const FakeInternet& owner_) : body(std::move(body_)), owner(owner_) {}

    bool queryDataAvailable(std::uint32_t& bytes) override
    {
        if (owner.queryFails) {
            return false;
        }
        bytes = static_cast<std::uint32_t>(std::min<std::size_t>(body.size() - at, owner.pieceSize));
        return true;
    }

    bool read(void* buffer, std::uint32_t bytes, std::uint32_t& got) override
    {
        const std::size_t n = std::min<std::size_t>(bytes, body.size() - at);
        if (n > 0) {
            std::memcpy(buffer, body.data() + at, n);
        }
        at += n;
        got = static_cast<std::uint32_t>(n);
        return true;
    }

private:
    std::string body;
    std::size_t at = 0;
    const FakeInternet& owner;
};

class FakeSession : public system::InternetSession {
public:
    explicit FakeSession(FakeInternet& owner_) : owner(owner_) {}

    std::unique_ptr<system::InternetFile> openUrl(const std::string& url) override
    {
        owner.openedUrls.push_back(url);
        const auto page = owner.pages.find(url);
        if (page == owner.pages.end()) {
            return nullptr;
        }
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
