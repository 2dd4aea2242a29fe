#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "engine/core/AsyncOperation.h"

namespace engine {

namespace detail {
void LogResourceTypeMismatch(const std::string& path);
}

// Thrown when an asset is read as a type it is not. Inside a routine it ends that routine.
class InvalidCastError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A pending asynchronous load; the asset is there once isDone().
class ResourceRequest : public AsyncOperation {
public:
    const std::string& path() const { return path_; }
    // The loaded asset as T; null when nothing is registered under the path; throws InvalidCastError
    // when the asset is of another type.
    template <class T>
    std::shared_ptr<T> asset() const;

private:
    friend class Resources;
    std::string path_;
    std::type_index type_ = typeid(void);
    std::shared_ptr<void> asset_;
};

// Assets by path ("GUI/HomeGUI", "Data/ListHat"): objects registered directly or produced by a loader
// on first use (and then kept). Shared by every world in the process.
class Resources {
public:
    template <class T>
    static void Register(const std::string& path, std::shared_ptr<T> asset)
    {
        RegisterErased(path, typeid(T), std::move(asset), nullptr);
    }
    // The loader runs on the first load of the path; a null result counts as "nothing there".
    template <class T>
    static void RegisterLoader(const std::string& path, std::function<std::shared_ptr<T>()> loader)
    {
        RegisterErased(path, typeid(T), nullptr,
                       [loader = std::move(loader)] { return std::shared_ptr<void>(loader()); });
    }
    static bool Exists(const std::string& path);
    static void Unregister(const std::string& path);
    static void Clear();

    // The asset, or null when the path is unknown or holds another type (an error is logged for that).
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path);
    // Completes on the next frame of the current world.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);

private:
    static void RegisterErased(const std::string& path, std::type_index type, std::shared_ptr<void> asset,
                               std::function<std::shared_ptr<void>()> loader);
    // Loads now; returns false when nothing is registered.
    static bool LoadErased(const std::string& path, std::type_index& type, std::shared_ptr<void>& asset);
};

template <class T>
std::shared_ptr<T> ResourceRequest::asset() const
{
    if (!asset_) return nullptr;
    if (type_ != typeid(T)) {
        throw InvalidCastError("Specified cast is not valid: '" + path_ + "' is not of the requested type");
    }
    return std::static_pointer_cast<T>(asset_);
}

template <class T>
std::shared_ptr<T> Resources::Load(const std::string& path)
{
    std::type_index type = typeid(void);
    std::shared_ptr<void> asset;
    if (!LoadErased(path, type, asset)) return nullptr;
    if (type != typeid(T)) {
        detail::LogResourceTypeMismatch(path);
        return nullptr;
    }
    return std::static_pointer_cast<T>(asset);
}

}  // namespace engine
