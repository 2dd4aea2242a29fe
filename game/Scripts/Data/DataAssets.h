#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Resources.h"

// Catalogue files as engine::Resources assets. The loader of a path parses its file on first use; when
// the file is rejected the asset is "nothing there" and the loader's message is kept here, so whoever
// asked for the asset can say why it is missing.
class DataAssets {
public:
    // Registers `path` as the T read by T::LoadFromJson(file, &error) (a shared_ptr<T>, null on failure).
    template <class T>
    static void RegisterJson(const std::string& path, const std::filesystem::path& file)
    {
        RecordError(path, "");
        engine::Resources::RegisterLoader<T>(path, [path, file]() -> std::shared_ptr<T> {
            std::string error;
            std::shared_ptr<T> asset = T::LoadFromJson(file, &error);
            RecordError(path, asset ? std::string() : error);
            return asset;
        });
    }

    // Why the last load of `path` failed ("<file>: <record>.<field>: ..."), or empty.
    static std::string LastError(const std::string& path);
    // Kept for LastError; empty clears it.
    static void RecordError(const std::string& path, std::string message);
};
