#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "game/Scripts/Data/SpriteRef.h"
#include "game/Scripts/Data/TextureRef.h"

// Reads the fields of one JSON record of a catalogue file and keeps the first problem, worded like the
// level catalogue's messages: "<where>.<Field>: expected an integer, got string". Every field asked for
// is required. Asset fields hold a name that must resolve through engine::Resources (sprites under
// "Sprites/", textures under "Textures/", templates under "Prefabs/"); an unknown name is a problem.
class DataRecordReader {
public:
    static constexpr std::string_view kPrefabFolder = "Prefabs/";

    // `where` places the record in its file ("datas[3]"); empty for the top-level object.
    DataRecordReader(const nlohmann::json& record, std::string where);

    bool Failed() const { return !error_.empty(); }
    // The first problem, or empty.
    const std::string& Error() const { return error_; }

    // A non-empty string.
    void String(const char* field, std::string& out);
    void Bool(const char* field, bool& out);
    // Any 32-bit signed integer.
    void Int(const char* field, std::int32_t& out);
    // A 32-bit integer >= 0.
    void NonNegativeInt(const char* field, std::int32_t& out);
    // An enumeration by member name ("Skin"); `parse` maps a name to its value or nothing.
    template <class E>
    void Enum(const char* field, E& out, std::optional<E> (*parse)(std::string_view), const char* expected)
    {
        std::string text;
        if (!Text(field, text, expected)) return;
        const auto value = parse(text);
        if (!value) return Fail(field, expected, "\"" + text + "\"");
        out = *value;
    }
    void Sprite(const char* field, std::shared_ptr<SpriteRef>& out);
    void Texture(const char* field, std::shared_ptr<TextureRef>& out);
    void Template(const char* field, engine::PrefabRef& out);

    // The member as it is, or null (with a problem) when missing; for nested lists and objects.
    const nlohmann::json* Member(const char* field, const char* expected);
    // A member that may be left out; null when absent.
    const nlohmann::json* Optional(const char* field) const;

    // Records a problem of this record's field.
    void Fail(const char* field, const std::string& expected, const std::string& got);
    void FailWith(const char* field, const std::string& problem);

    // Reads and parses a whole file. On a problem returns nothing and sets `problem` to "cannot open the
    // file" or "not valid JSON at line L, column C".
    static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file, std::string& problem);
    // Logs "<file>: <problem>" as one error and copies it to *error when given.
    static void Report(const std::filesystem::path& file, const std::string& problem, std::string* error);

private:
    bool Text(const char* field, std::string& out, const std::string& expected);
    std::string Place(const char* field) const;

    const nlohmann::json& record_;
    std::string where_;
    std::string error_;
};
