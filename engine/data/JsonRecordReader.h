#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/JsonFile.h"

namespace engine {

// Reads the fields of one JSON record of a data file and keeps the first problem, worded for authors:
// "<where>.<Field>: expected an integer, got string". Every field asked for is required unless its
// reader says otherwise; once a problem is kept, later reads do nothing. Every data loader words its
// problems this way, and reports them as "<file>: <problem>" (Message).
class JsonRecordReader {
public:
    // `where` places the record in its file ("datas[3]"); empty for the top-level object. A record that
    // is not an object is itself the problem: "<where>: expected an object, got array".
    JsonRecordReader(const nlohmann::json& record, std::string where);

    bool Failed() const { return !error_.empty(); }
    // The first problem, or empty.
    const std::string& Error() const { return error_; }
    // Where this record sits, and where one of its fields does ("datas[3].Price").
    const std::string& where() const { return where_; }
    std::string Place(std::string_view field) const;

    // A non-empty string.
    void String(const char* field, std::string& out);
    // Any string, empty too.
    void Text(const char* field, std::string& out);
    void Bool(const char* field, bool& out);
    // Any 32-bit signed integer.
    void Int(const char* field, std::int32_t& out);
    // A 32-bit integer >= 0.
    void NonNegativeInt(const char* field, std::int32_t& out);
    // An integer in [min, max].
    void IntInRange(const char* field, std::int32_t& out, std::int32_t min, std::int32_t max);
    // Any JSON number that fits a finite float.
    void Float(const char* field, float& out);
    // A finite number in [min, max].
    void FloatInRange(const char* field, float& out, float min, float max);
    // An enumeration by member name ("Skin"); `parse` maps a name to its value or nothing.
    template <class E>
    void Enum(const char* field, E& out, std::optional<E> (*parse)(std::string_view), const char* expected)
    {
        std::string text;
        if (!TextOf(field, text, expected)) return;
        const auto value = parse(text);
        if (!value) return Fail(field, expected, JsonFile::Quote(text));
        out = *value;
    }

    // Whether the record has the member (for fields that may be left out; read them only when present).
    bool Has(const char* field) const;
    // The member as it is, or null (with a problem) when missing; for nested lists and objects.
    const nlohmann::json* Member(const char* field, const char* expected);
    // A member that must be a list; null (with a problem) when missing or of another kind.
    const nlohmann::json* List(const char* field, const char* expected);
    // A member that may be left out; null when absent.
    const nlohmann::json* Optional(const char* field) const;

    // Records a problem of this record's field.
    void Fail(const char* field, const std::string& expected, const std::string& got);
    void FailWith(const char* field, const std::string& problem);
    // Takes a nested record's problem (already placed) as this record's, when none is kept yet.
    void Adopt(const JsonRecordReader& nested);

    // When there is a problem, copies "<file>: <problem>" to *error (when given) and returns true.
    bool ReportFailure(const std::filesystem::path& file, std::string* error) const;

    // How a JSON value's kind is named in messages: "string", "integer", "floating-point number"...
    // (told apart from integers because the integer fields reject 2.5 and 3.0).
    static std::string Kind(const nlohmann::json& value);
    // A number as messages quote it ("-1", "2.5", "1e+06").
    static std::string Number(double value);

    // JsonFile::Read, and on a problem sets it to "cannot open the file" and the like.
    static std::optional<nlohmann::json> ParseFile(const std::filesystem::path& file, std::string& problem);
    // ParseFile for a file whose top level must be an object; `expected` names that object in the
    // message ("expected an object with listWeapon, got array"). Reports any problem and returns nothing.
    static std::optional<nlohmann::json> ParseObjectFile(const std::filesystem::path& file,
                                                         const std::string& expected, std::string* error);
    // "<file>: <problem>".
    static std::string Message(const std::filesystem::path& file, const std::string& problem);
    // Copies Message(file, problem) to *error when given. Logs nothing: whoever stops on the problem
    // logs it, once.
    static void Report(const std::filesystem::path& file, const std::string& problem, std::string* error);

private:
    bool TextOf(const char* field, std::string& out, const std::string& expected);
    // An integer in [min, max], told as `expected` when it is not.
    void IntBetween(const char* field, std::int32_t& out, std::int64_t min, std::int64_t max);

    const nlohmann::json& record_;
    std::string where_;
    std::string error_;
};

}  // namespace engine
