// Downloads on libcurl: a URL is fetched whole when it is opened, then handed
// out through availability queries and reads.
#pragma once

#include "platform/system/Internet.h"

namespace platform::real {

class CurlInternet : public system::Internet {
public:
    CurlInternet();
    ~CurlInternet() override;
    CurlInternet(const CurlInternet&) = delete;
    CurlInternet& operator=(const CurlInternet&) = delete;

    std::unique_ptr<system::InternetSession> open(const std::string& agent) override;

private:
    bool ready = false;
};

} // namespace platform::real
