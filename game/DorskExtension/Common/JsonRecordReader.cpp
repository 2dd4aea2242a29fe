/*
 * Reads typed fields from a JSON object and turns the first problem into a message naming the
 * place and the field. The required-field readers go through Member, which returns null once
 * Failed() holds, so a caller can read all its fields in a row and call ReportFailure once at the
 * end. Output arguments change only when a read succeeds. ParseFile and ParseObjectFile load whole
 * files, and both file and record problems end in Report, which logs them.
 */
#include "game/DorskExtension/Common/JsonRecordReader.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"

namespace {

using nlohmann::json;

// nlohmann reports the byte where parsing stopped; authors need a line and a column.
std::string Location(const std::string& text, std::size_t byte)
{
    const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

}  // namespace

JsonRecordReader::JsonRecordReader(const json& record, std::string where)
    : record_(record), where_(std::move(where))
{
    // A record that is not an object fails at once, so the readers that use Member report this and
    // not a missing field.
    if (!record_.is_object()) {
        error_ = (where_.empty() ? "" : where_ + ": ") + "expected an object, got " + Kind(record_);
    }
}

// With where_ "items[2]" and field "id" this gives "items[2].id".
std::string JsonRecordReader::Place(const char* field) const
{
    return where_.empty() ? std::string(field) : where_ + "." + field;
}

void JsonRecordReader::Fail(const char* field, const std::string& expected, const std::string& got)
{
    FailWith(field, "expected " + expected + ", got " + got);
}

void JsonRecordReader::FailWith(const char* field, const std::string& problem)
{
    // Keeps the first problem; later ones are dropped.
    if (Failed()) return;
    error_ = Place(field) + ": " + problem;
}

bool JsonRecordReader::ReportFailure(const std::filesystem::path& file, std::string* error) const
{
    // Logs on each call made after a failure, so calling it twice reports the same problem twice.
    if (Failed()) Report(file, error_, error);
    return Failed();
}

const json* JsonRecordReader::Member(const char* field, const char* expected)
{
    if (Failed()) return nullptr;
    const auto it = record_.find(field);
    if (it == record_.end()) {
        FailWith(field, std::string("missing, expected ") + expected);
        return nullptr;
    }
    return &*it;
}

// Checks only that the value is an array; its elements are left to the caller.
const json* JsonRecordReader::List(const char* field, const char* expected)
{
    const json* value = Member(field, expected);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
        Fail(field, expected, Kind(*value));
        return nullptr;
    }
    return value;
}

// Absence is not an error here and nothing is recorded. A field present with the value null gives
// a pointer to that null, not nullptr.
const json* JsonRecordReader::Optional(const char* field) const
{
    const auto it = record_.find(field);
    return it == record_.end() ? nullptr : &*it;
}

// Accepts an empty string; String adds the check that refuses it. The return value tells whether
// out was set.
bool JsonRecordReader::Text(const char* field, std::string& out, const std::string& expected)
{
    const json* value = Member(field, expected.c_str());
    if (value == nullptr) return false;
    if (!value->is_string()) {
        Fail(field, expected, Kind(*value));
        return false;
    }
    out = value->get<std::string>();
    return true;
}

void JsonRecordReader::String(const char* field, std::string& out)
{
    // Read into a local first, so that an empty string leaves out untouched.
    std::string text;
    if (!Text(field, text, "a non-empty string")) return;
    if (text.empty()) return Fail(field, "a non-empty string", "an empty string");
    out = std::move(text);
}

void JsonRecordReader::Bool(const char* field, bool& out)
{
    const json* value = Member(field, "a boolean");
    if (value == nullptr) return;
    if (!value->is_boolean()) return Fail(field, "a boolean", Kind(*value));
    out = value->get<bool>();
}

void JsonRecordReader::Int(const char* field, std::int32_t& out)
{
    IntAtLeast(field, out, std::numeric_limits<std::int32_t>::min());
}

void JsonRecordReader::NonNegativeInt(const char* field, std::int32_t& out)
{
    IntAtLeast(field, out, 0);
}

// The unsigned branch does not compare with min: it relies on min being zero or less, as Int and
// NonNegativeInt pass it. Negative numbers take the signed branch, where -1 fails a min of 0. A
// value written as 5.0 is a floating-point number and is refused.
void JsonRecordReader::IntAtLeast(const char* field, std::int32_t& out, std::int64_t min)
{
    const json* value = Member(field, "an integer");
    if (value == nullptr) return;
    if (!value->is_number_integer()) return Fail(field, "an integer", Kind(*value));
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned first: a number past the signed 64-bit range would wrap when read as signed.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax))
            return Fail(field, "a value <= " + std::to_string(kMax), std::to_string(number));
        out = static_cast<std::int32_t>(number);
        return;
    }
    const auto number = value->get<std::int64_t>();
    if (number < min) return Fail(field, "a value >= " + std::to_string(min), std::to_string(number));
    if (number > kMax) return Fail(field, "a value <= " + std::to_string(kMax), std::to_string(number));
    out = static_cast<std::int32_t>(number);
}

void JsonRecordReader::Float(const char* field, float& out)
{
    const json* value = Member(field, "a number");
    if (value == nullptr) return;
    if (!value->is_number()) return Fail(field, "a number", Kind(*value));
    // Integers are accepted too. A number such as 1e39 fits a double but not a float, so
    // finiteness is tested after narrowing.
    const auto number = static_cast<float>(value->get<double>());
    if (!std::isfinite(number)) return Fail(field, "a number within float range", value->dump());
    out = number;
}

std::string JsonRecordReader::Kind(const json& value)
{
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        case json::value_t::string: return "string";
        case json::value_t::boolean: return "boolean";
        // Signed and unsigned share one name, because the difference is only in how the parser
        // stores them. The library's type_name would say "number" for floating-point values as
        // well.
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer";
        case json::value_t::number_float: return "floating-point number";
        default: return std::string(value.type_name());
    }
}

std::optional<json> JsonRecordReader::ParseFile(const std::filesystem::path& file, std::string& problem)
{
    // Binary mode keeps line endings as they are, so the parser's byte positions match the file.
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem = "cannot open the file";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    // Parses with exceptions on, because the parse error carries the byte position that Location
    // needs.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        problem = "not valid JSON at " + Location(text, e.byte);
        return std::nullopt;
    } catch (const json::exception&) {
        // A number beyond double's range (1e999) is refused as out_of_range, not as a parse error.
        problem = "not valid JSON: a number is out of range";
        return std::nullopt;
    }
}

std::optional<json> JsonRecordReader::ParseObjectFile(const std::filesystem::path& file,
                                                      const std::string& expected, std::string* error)
{
    std::string problem;
    auto root = ParseFile(file, problem);
    if (root && !root->is_object()) problem = "expected " + expected + ", got " + Kind(*root);
    // ParseFile sets problem whenever it returns empty, so a non-empty problem covers both an
    // unreadable file and a root of the wrong type.
    if (!problem.empty()) {
        Report(file, problem, error);
        return std::nullopt;
    }
    return root;
}

void JsonRecordReader::Report(const std::filesystem::path& file, const std::string& problem,
                              std::string* error)
{
    const std::string message = file.string() + ": " + problem;
    engine::Log::Error(message);
    // The caller's copy is optional; the log gets the message either way.
    if (error != nullptr) *error = message;
}
