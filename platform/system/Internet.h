// URL downloads as the framework asks for them: a session for a user agent,
// a URL opened in it (always fetched anew), then availability queries and
// reads. Closing is destroying.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::system {

// An opened URL's data.
class InternetFile {
public:
    virtual ~InternetFile() = default;
    // Bytes that can be read now; false when the query fails.
    virtual bool queryDataAvailable(std::uint32_t& bytes) = 0;
    // Reads up to `bytes` bytes; `got` is 0 at the end of the data. False on failure.
    virtual bool read(void* buffer, std::uint32_t bytes, std::uint32_t& got) = 0;
};

class InternetSession {
public:
    virtual ~InternetSession() = default;
    // Null when the URL cannot be opened (unreachable, refused, or an error status).
    virtual std::unique_ptr<InternetFile> openUrl(const std::string& url) = 0;
};

class Internet {
public:
    virtual ~Internet() = default;
    // Null when no session can be made.
    virtual std::unique_ptr<InternetSession> open(const std::string& agent) = 0;
};

} // namespace platform::system
