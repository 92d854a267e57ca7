// A scripted internet for tests: URLs answer with set bodies, handed out in
// pieces of a set size; every open is recorded.
#pragma once

#include "platform/system/Internet.h"

#include <map>
#include <string>
#include <vector>

namespace platform::fake {

class FakeInternet : public system::Internet {
public:
    std::unique_ptr<system::InternetSession> open(const std::string& agent) override;

    // Script: the body a URL answers with; unknown URLs cannot be opened.
    std::map<std::string, std::string> pages;
    bool sessionFails = false;
    bool queryFails = false;
    std::uint32_t pieceSize = 7; // bytes reported per availability query

    // Record: the agents sessions were opened for and the URLs opened.
    std::vector<std::string> agents;
    std::vector<std::string> openedUrls;
    std::vector<std::uint32_t> readSizes; // bytes each read asked for
};

// The installed fake internet, for scripting.
FakeInternet& fakeInternet();

} // namespace platform::fake
