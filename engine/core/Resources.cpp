/*
 * Keeps one process-wide table from path to type-erased asset; the type stored with each entry
 * lets the typed templates check it before casting back. Synchronous and asynchronous loads both
 * go through LoadErased, which runs a pending loader and stores its result in the entry.
 */
#include "engine/core/Resources.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

struct Entry {
    std::type_index type = typeid(void);
    std::shared_ptr<void> asset;
    std::function<std::shared_ptr<void>()> loader;
};

std::unordered_map<std::string, Entry>& Registry()
{
    static std::unordered_map<std::string, Entry> entries;
    return entries;
}

}  // namespace

void detail::LogResourceTypeMismatch(const std::string& path)
{
    Log::Error("Resources.Load: '" + path + "' is not of the requested type");
}

void Resources::RegisterErased(const std::string& path, std::type_index type, std::shared_ptr<void> asset,
                               std::function<std::shared_ptr<void>()> loader)
{
    // Replaces the whole entry, so an asset kept from an earlier loader leaves the table too.
    Registry()[path] = Entry{type, std::move(asset), std::move(loader)};
}

bool Resources::Exists(const std::string& path)
{
    return Registry().count(path) > 0;
}
void Resources::Unregister(const std::string& path)
{
    Registry().erase(path);
}
void Resources::Clear()
{
    Registry().clear();
}

bool Resources::LoadErased(const std::string& path, std::type_index& type, std::shared_ptr<void>& asset)
{
    auto it = Registry().find(path);
    if (it == Registry().end()) return false;
    Entry& entry = it->second;
    // A null result is not kept, so the next load runs the loader again.
    if (!entry.asset && entry.loader) entry.asset = entry.loader();
    if (!entry.asset) return false;
    type = entry.type;
    asset = entry.asset;
    return true;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path)
{
    auto request = std::make_shared<ResourceRequest>();
    request->path_ = path;
    // The captured pointer keeps the request alive if the caller drops it. A failed load still
    // completes, with a null asset.
    World::Get().Post([request] {
        LoadErased(request->path_, request->type_, request->asset_);
        request->Complete();
    });
    return request;
}

}  // namespace engine
