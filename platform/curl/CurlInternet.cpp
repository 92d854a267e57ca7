// libcurl easy transfers into memory. HTTP error statuses count as a URL that
// cannot be opened, so an error page never passes for the document.
#include "platform/curl/CurlInternet.h"

#include "platform/system/MemoryInternetFile.h"

#include <curl/curl.h>

#include <string>

namespace platform::real {

namespace {

// The largest piece one availability query reports.
constexpr std::uint32_t READ_PIECE = 16384;
constexpr long CONNECT_TIMEOUT_SECONDS = 30;
constexpr long MAX_REDIRECTS = 10;

// Ties the handle to a scope, so each return from openUrl, early or not, gives it back to libcurl.
struct EasyHandle {
    CURL* handle = curl_easy_init();
    ~EasyHandle()
    {
        if (handle != nullptr) {
            curl_easy_cleanup(handle);
        }
    }
};

// Called by libcurl for each piece that arrives, with bytes that are not zero-ended. Returning any
// other number than it was given would make libcurl abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

class CurlSession : public system::InternetSession {
public:
    explicit CurlSession(std::string agent_) : agent(std::move(agent_)) {}

    std::unique_ptr<system::InternetFile> openUrl(const std::string& url) override
    {
        EasyHandle easy;
        if (easy.handle == nullptr) {
            return nullptr;
        }
        std::string body;
        CURL* h = easy.handle;
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_USERAGENT, agent.c_str());
        // The protocols of a web download; redirects only to the web.
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
        curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Without this a 302 answer would count as success, since FAILONERROR acts only from
        // status 400 up, and its own body would become the document.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(h, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_SECONDS);
        // Keeps libcurl from using signals for its timeouts, which would disturb other threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
        // Blocks until the transfer ends. After a failure the part already in body is dropped, so
        // a caller gets the whole document or null.
        if (curl_easy_perform(h) != CURLE_OK) {
            return nullptr;
        }
        return std::make_unique<system::MemoryInternetFile>(std::move(body), READ_PIECE);
    }

private:
    std::string agent;
};

} // namespace

CurlInternet::CurlInternet() : ready(curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK) {}

CurlInternet::~CurlInternet()
{
    // Only a successful global init may be paired with a cleanup; the same flag makes open return
    // null after a failed one.
    if (ready) {
        curl_global_cleanup();
    }
}

std::unique_ptr<system::InternetSession> CurlInternet::open(const std::string& agent)
{
    if (!ready) {
        return nullptr;
    }
    return std::make_unique<CurlSession>(agent);
}

} // namespace platform::real
