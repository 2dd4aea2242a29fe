#pragma once

#include <curl/curl.h>

#include <string>

namespace engine::services {

// libcurl, opened the first time a fetch needs it rather than linked: a run that fetches nothing (a
// headless one, or any with no server set) maps none of the HTTP, TLS and Kerberos libraries behind
// it, some 6 MB of memory and a quarter of the libraries bound at start.
class CurlLibrary {
public:
    // The opened and initialised library, or nullptr when it could not be (the reason in *why).
    static const CurlLibrary* Get(std::string* why = nullptr);

    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
};

}  // namespace engine::services
