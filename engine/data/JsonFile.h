#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The one way data files are read and parsed: catalogues, level maps, templates and animator
// controllers all come through here, so every one of them refuses the same faults with the same words.
//
// A problem is one short phrase for "<file>: <problem>" (JsonRecordReader::Message):
//   "cannot open the file", "cannot read the file: <reason>" (a directory, a FIFO, a read error),
//   "not valid JSON at line L, column C",
//   "<place>: not valid JSON: a number is out of range" (1e999; placed like a field, "Datas[0].N"),
//   "<place>: duplicate key \"k\"" (the object's place, "walls[2]"; the key alone at the top level).
// Nothing here logs or throws.
class JsonFile {
public:
    // The whole file as bytes; only regular files are read (a FIFO would block, a directory fails).
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& problem);
    // Parses text, refusing duplicate keys in any object (the parser would silently keep the last).
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& problem);
    // ReadText then Parse.
    static std::optional<nlohmann::json> Read(const std::filesystem::path& file, std::string& problem);

    // A string value for a message: quoted, and cut to a short prefix when long, with its length
    // ("\"abc...\" (52428800 characters)"), so a huge bad value cannot flood the log.
    static std::string Quote(std::string_view value);
    // Longest text Quote keeps, in bytes.
    static constexpr std::size_t kQuotedLength = 40;
};

}  // namespace engine
