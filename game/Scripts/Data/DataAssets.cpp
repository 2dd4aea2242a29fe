/*
 * Keeps the latest failure message of each resource path in one map shared by the whole process; a
 * path with no entry has no recorded failure.
 */
#include "game/Scripts/Data/DataAssets.h"

#include <unordered_map>

namespace {

std::unordered_map<std::string, std::string>& Errors()
{
    static std::unordered_map<std::string, std::string> errors;
    return errors;
}

}  // namespace

std::string DataAssets::LastError(const std::string& path)
{
    const auto it = Errors().find(path);
    return it == Errors().end() ? std::string() : it->second;
}

void DataAssets::RecordError(const std::string& path, std::string message)
{
    if (message.empty()) {
        Errors().erase(path);
    } else {
        Errors()[path] = std::move(message);
    }
}
