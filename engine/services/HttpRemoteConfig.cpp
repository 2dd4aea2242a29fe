/*
 * Fetches a set of numbers over HTTP on a detached thread and serves them by key on the main
 * thread. Values move through three maps: Poll puts a finished fetch into fetched_, Activate
 * copies that into active_ and the store file, and GetDouble reads active_ before defaults_. Of
 * the shared state the thread touches only its Request, whose done flag hands the result over.
 * Callbacks are held until Poll, so the owner has to keep calling it or none of them runs.
 */
#include "engine/services/HttpRemoteConfig.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "engine/services/CurlLibrary.h"

namespace engine::services {

namespace {

struct Body {
    std::string text;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// libcurl calls this for each piece of the answer, with user being the Body given as
// CURLOPT_WRITEDATA. With a limit of 100 and 90 bytes held, a piece of 10 is kept and one of 11
// ends the transfer with nothing of it stored.
size_t Collect(char* data, size_t size, size_t count, void* user)
{
    auto& body = *static_cast<Body*>(user);
    const size_t bytes = size * count;
    if (body.text.size() + bytes > body.limit) {
        body.tooLarge = true;
        return 0;  // aborts the transfer
    }
    body.text.append(data, bytes);
    return bytes;
}

// A number, or a text that is entirely a number ("45", " 2.5", "NaN", "inf").
bool ReadNumber(const nlohmann::json& value, double& out)
{
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod follows the C locale, which the game never changes: "." is the separator.
    out = std::strtod(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    return end && *end == '\0' && end != text.c_str();
}

}  // namespace

// Shared by the main thread and the request's thread, which may outlive the config (it is detached).
struct HttpRemoteConfig::Request {
    // Set last by the writer and tested first by Poll; the fields below are plain and may be read
    // by the main thread only once it is true.
    std::atomic<bool> done{false};
    bool ok = false;
    std::string failure;
    std::map<std::string, double> values;
    std::vector<std::string> skipped;
};

HttpRemoteConfig::HttpRemoteConfig(Options options) : options_(std::move(options))
{
    LoadStore();
}

// Does not wait for a running request: the thread holds its own reference to Request and copies of
// the options it uses, and never this object.
HttpRemoteConfig::~HttpRemoteConfig() = default;

void HttpRemoteConfig::CheckAndFixDependencies(std::function<void(RemoteConfigStatus)> done)
{
    // With no server set nothing will be fetched, so the HTTP library is not even opened.
    const RemoteConfigStatus status = options_.url.empty() || CurlLibrary::Get()
                                          ? RemoteConfigStatus::Available
                                          : RemoteConfigStatus::Unavailable;
    // The status is settled now, but done runs in the next Poll, never inside this call.
    continuations_.push_back([done = std::move(done), status] {
        if (done) done(status);
    });
}

void HttpRemoteConfig::SetDefaults(const std::map<std::string, double>& defaults, std::function<void()> done)
{
    defaults_ = defaults;
    continuations_.push_back(std::move(done));
}

void HttpRemoteConfig::Fetch(double, std::function<void()> done)
{
    // The cache expiry does not matter: nothing is cached between fetches, every fetch asks.
    if (request_) {
        // The running fetch keeps its own callback; the done of the dropped one is never called.
        Log::Warning("Remote config: a fetch is already running; this one is dropped");
        return;
    }
    status_ = FetchStatus::Pending;
    fetchDone_ = std::move(done);
    request_ = std::make_shared<Request>();
    std::string why = "no server address is set";
    const CurlLibrary* c = options_.url.empty() ? nullptr : CurlLibrary::Get(&why);
    if (!c) {
        // A fetch that cannot start ends the same way as a failed one: Poll reports it, and the
        // status stays Pending until then.
        request_->failure = why;
        request_->done = true;
        return;
    }
    std::thread([c, request = request_, url = options_.url, timeout = options_.timeoutSeconds,
                 limit = options_.maxBodyBytes] {
        Body body;
        body.limit = limit;
        long code = 0;
        // Stays in place when easyInit gives no handle, so that case is reported as a failure
        // below.
        CURLcode result = CURLE_FAILED_INIT;
        if (CURL* curl = c->easyInit()) {
            // At least 1 ms, because libcurl takes 0 as no limit at all: 10 s gives 10000, while
            // 0.0002 s would be cut to 0.
            const long millis = static_cast<long>(std::max(1.0, timeout * 1000.0));
            c->easySetopt(curl, CURLOPT_URL, url.c_str());
            c->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
            // Without this libcurl may use signals for timeouts, which does not suit a program
            // with several threads.
            c->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
            c->easySetopt(curl, CURLOPT_TIMEOUT_MS, millis);
            c->easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, millis);
            c->easySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
            c->easySetopt(curl, CURLOPT_WRITEDATA, &body);
            // Refuses an answer by its announced length; Collect covers those that announce none.
            c->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
            result = c->easyPerform(curl);
            c->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &code);
            c->easyCleanup(curl);
        }
        // Tested before the other results, since an abort by Collect reaches result as a plain
        // write error.
        if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
            request->failure = "the answer is larger than " + std::to_string(limit) + " bytes";
        } else if (result == CURLE_OPERATION_TIMEDOUT) {
            request->failure = "no answer within the time limit";
        } else if (result != CURLE_OK) {
            request->failure = c->easyStrerror(result);
        } else if (code != 200) {
            request->failure = "the server answered status " + std::to_string(code);
        } else {
            // Exceptions are turned off for the parse: one escaping the thread would end the
            // program.
            const auto json = nlohmann::json::parse(body.text, nullptr, false);
            if (json.is_discarded() || !json.is_object()) {
                request->failure = "the answer is not a JSON object";
            } else {
                for (const auto& [key, value] : json.items()) {
                    double number = 0.0;
                    if (ReadNumber(value, number)) {
                        request->values[key] = number;
                    } else {
                        request->skipped.push_back(key);
                    }
                }
                request->ok = true;
            }
        }
        request->done = true;
    }).detach();
}

void HttpRemoteConfig::Activate(std::function<void()> done)
{
    // Keys the last successful fetch did not have leave active_ too and fall back to their
    // defaults.
    active_ = fetched_;
    SaveStore();
    continuations_.push_back(std::move(done));
}

double HttpRemoteConfig::GetDouble(const std::string& key) const
{
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0.0;
}

void HttpRemoteConfig::Poll()
{
    if (!continuations_.empty()) {
        // Taken out first, so a callback that calls Activate or SetDefaults adds to a fresh list
        // and is answered in the next Poll.
        auto ready = std::move(continuations_);
        continuations_.clear();
        for (auto& next : ready)
            if (next) next();
    }
    if (!request_ || !request_->done.load()) return;
    // Released before the callback below, which may then call Fetch again without being dropped.
    const std::shared_ptr<Request> request = std::move(request_);
    request_.reset();
    for (const std::string& key : request->skipped)
        Log::Warning("Remote config: \"" + key + "\" is not a number; skipped");
    if (request->ok) {
        status_ = FetchStatus::Success;
        fetched_ = request->values;
    } else {
        status_ = FetchStatus::Failure;
        Log::Warning("Remote config: the fetch failed: " + request->failure);
    }
    if (auto done = std::move(fetchDone_)) done();
}

void HttpRemoteConfig::LoadStore()
{
    if (options_.storeFile.empty()) return;
    std::ifstream in(options_.storeFile);
    if (!in) return;
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning(options_.storeFile.string() +
                     ": not a JSON object of numbers; the stored values are ignored");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        double number = 0.0;
        if (ReadNumber(value, number)) active_[key] = number;
    }
}

void HttpRemoteConfig::SaveStore() const
{
    if (options_.storeFile.empty()) return;
    nlohmann::json json = nlohmann::json::object();
    // JSON has no NaN: such values are kept as text so they read back the same.
    for (const auto& [key, value] : active_)
        json[key] = std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(std::to_string(value));
    std::error_code ignored;
    std::filesystem::create_directories(options_.storeFile.parent_path(), ignored);
    const auto temporary = options_.storeFile.string() + ".tmp";
    {
        // The block closes the file before the rename gives it the store's name.
        std::ofstream out(temporary, std::ios::trunc);
        out << json.dump();
        if (!out) {
            Log::Error(temporary + ": cannot be written; the activated values are not kept");
            return;
        }
    }
    std::filesystem::rename(temporary, options_.storeFile, ignored);
    if (ignored) Log::Error(options_.storeFile.string() + ": cannot be replaced: " + ignored.message());
}

}  // namespace engine::services
