#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine::services {

enum class RemoteConfigStatus { Available, Unavailable };
enum class FetchStatus { Success, Failure, Pending };

// A remote-configuration service: defaults, a fetch of the server's values, and activation. Every
// continuation runs on the main thread, from Poll, on a later frame than the call that started it.
class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;
    virtual void CheckAndFixDependencies(std::function<void(RemoteConfigStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, double>& defaults, std::function<void()> done) = 0;
    // Asks the server (a cache expiry of 0 always does); `done` runs when the answer is in, failed
    // or timed out.
    virtual void Fetch(double cacheExpirySeconds, std::function<void()> done) = 0;
    virtual FetchStatus lastFetchStatus() const = 0;
    // Makes the fetched values current (and keeps them for later runs).
    virtual void Activate(std::function<void()> done) = 0;
    // The activated value of the key, else its default, else 0. May be NaN or infinite when the
    // server said so: callers check.
    virtual double GetDouble(const std::string& key) const = 0;
    virtual void Poll() = 0;
};

}  // namespace engine::services
