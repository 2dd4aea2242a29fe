#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/RemoteConfig.h"

namespace engine::services {

// Remote configuration over HTTP: a GET of `url` that answers a JSON object of keys to numbers (or to
// texts holding numbers, "45" or "NaN"). The request runs on its own thread, limited to
// timeoutSeconds in all and to maxBodyBytes of answer; its result is applied on the main thread by
// Poll, so a slow or silent server never holds up a frame. Activated values are kept in `storeFile`
// (when set) and are the values of later runs until the next activation.
//
// A fetch fails (status Failure, one warning naming the reason) when no address is set, the server
// cannot be reached or does not answer in time, answers a status other than 200, sends more than
// maxBodyBytes, or sends anything but a JSON object. Entries that are not numbers are skipped with a
// warning; the others still count.
class HttpRemoteConfig final : public RemoteConfig {
public:
    struct Options {
        std::string url;
        double timeoutSeconds = 10.0;
        std::size_t maxBodyBytes = 1 << 20;
        std::filesystem::path storeFile;
    };

    explicit HttpRemoteConfig(Options options);
    ~HttpRemoteConfig() override;

    void CheckAndFixDependencies(std::function<void(RemoteConfigStatus)> done) override;
    void SetDefaults(const std::map<std::string, double>& defaults, std::function<void()> done) override;
    void Fetch(double cacheExpirySeconds, std::function<void()> done) override;
    FetchStatus lastFetchStatus() const override { return status_; }
    void Activate(std::function<void()> done) override;
    double GetDouble(const std::string& key) const override;
    void Poll() override;

    bool isFetching() const { return request_ != nullptr; }

private:
    struct Request;

    void LoadStore();
    void SaveStore() const;

    Options options_;
    FetchStatus status_ = FetchStatus::Pending;
    std::map<std::string, double> defaults_;
    std::map<std::string, double> fetched_;
    std::map<std::string, double> active_;
    std::shared_ptr<Request> request_;
    std::function<void()> fetchDone_;
    std::vector<std::function<void()>> continuations_;
};

}  // namespace engine::services
