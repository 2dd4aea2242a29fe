/*
 * Reads typed fields out of one JSON object and keeps the first problem as text. The typed readers
 * fetch their value through Member, check its JSON type and assign the output only after those
 * checks pass, so a failed read leaves the caller's default in place. Field problems end in
 * FailWith, which stores a message only while error_ is empty. A caller can therefore read a whole
 * record in a row and test for failure once at the end. The static functions near the end parse a
 * file and prefix its path to the problem.
 */
#include "engine/data/JsonRecordReader.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace engine {

using nlohmann::json;

// record_ is a reference, so the JSON value must outlive the reader. A record of the wrong kind
// fails right here, which makes later Member calls return null before they search.
JsonRecordReader::JsonRecordReader(const json& record, std::string where)
    : record_(record), where_(std::move(where))
{
    if (!record_.is_object()) {
        error_ = (where_.empty() ? "" : where_ + ": ") + "expected an object, got " + Kind(record_);
    }
}

std::string JsonRecordReader::Place(std::string_view field) const
{
    return where_.empty() ? std::string(field) : where_ + "." + std::string(field);
}

void JsonRecordReader::Fail(const char* field, const std::string& expected, const std::string& got)
{
    FailWith(field, "expected " + expected + ", got " + got);
}

void JsonRecordReader::FailWith(const char* field, const std::string& problem)
{
    // Readers already stop in Member after a failure; this guard covers callers that run their own
    // checks and report through Fail or FailWith.
    if (Failed()) return;
    error_ = Place(field) + ": " + problem;
}

void JsonRecordReader::Adopt(const JsonRecordReader& nested)
{
    // The nested text is copied without Place because it already carries the nested record's own
    // position. A nested reader without a problem copies an empty string, so this one stays
    // unfailed.
    if (!Failed()) error_ = nested.error_;
}

bool JsonRecordReader::ReportFailure(const std::filesystem::path& file, std::string* error) const
{
    if (Failed()) Report(file, error_, error);
    return Failed();
}

bool JsonRecordReader::Has(const char* field) const
{
    return record_.is_object() && record_.contains(field);
}

const json* JsonRecordReader::Member(const char* field, const char* expected)
{
    if (Failed()) return nullptr;
    const auto it = record_.find(field);
    if (it == record_.end()) {
        FailWith(field, std::string("missing, expected ") + expected);
        return nullptr;
    }
    // Points into the record itself, so it is valid only while that JSON value lives and is not
    // changed.
    return &*it;
}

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

// Neither looks at the kept error nor records one. A member present with the value null yields a
// pointer to a JSON null, not nullptr.
const json* JsonRecordReader::Optional(const char* field) const
{
    if (!record_.is_object()) return nullptr;
    const auto it = record_.find(field);
    return it == record_.end() ? nullptr : &*it;
}

bool JsonRecordReader::TextOf(const char* field, std::string& out, const std::string& expected)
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
    // Read into a local first, because an empty string passes TextOf and would otherwise overwrite
    // out before being rejected.
    std::string text;
    if (!TextOf(field, text, "a non-empty string")) return;
    if (text.empty()) return Fail(field, "a non-empty string", "an empty string");
    out = std::move(text);
}

void JsonRecordReader::Text(const char* field, std::string& out)
{
    TextOf(field, out, "a string");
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
    // The 32-bit limits also tell IntBetween that a side has no bound of its own, which changes
    // how it words a failure.
    IntBetween(field, out, std::numeric_limits<std::int32_t>::min(),
               std::numeric_limits<std::int32_t>::max());
}

void JsonRecordReader::NonNegativeInt(const char* field, std::int32_t& out)
{
    IntBetween(field, out, 0, std::numeric_limits<std::int32_t>::max());
}

void JsonRecordReader::IntInRange(const char* field, std::int32_t& out, std::int32_t min, std::int32_t max)
{
    IntBetween(field, out, min, max);
}

void JsonRecordReader::IntBetween(const char* field, std::int32_t& out, std::int64_t min, std::int64_t max)
{
    const json* value = Member(field, "an integer");
    if (value == nullptr) return;
    if (!value->is_number_integer()) return Fail(field, "an integer", Kind(*value));
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Names the whole range only when both ends are real bounds. With min 0 and max at the 32-bit
    // limit, -1 gives "expected a value >= 0, got -1"; with [1, 5], 9 gives "expected an integer
    // in [1, 5], got 9".
    const auto fail = [&](bool below, const std::string& got) {
        if (min != kMin && max != kMax)
            return Fail(field, "an integer in [" + std::to_string(min) + ", " + std::to_string(max) + "]",
                        got);
        Fail(field, below ? "a value >= " + std::to_string(min) : "a value <= " + std::to_string(max), got);
    };
    // Unsigned first: a number past the signed 64-bit range would wrap when read as signed.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(max)) return fail(false, std::to_string(number));
        out = static_cast<std::int32_t>(number);
        return;
    }
    const auto number = value->get<std::int64_t>();
    // Compared in 64 bits before narrowing: -3000000000 is refused here, where the cast alone
    // would turn it into 1294967296.
    if (number < min || number > max) return fail(number < min, std::to_string(number));
    out = static_cast<std::int32_t>(number);
}

void JsonRecordReader::Float(const char* field, float& out)
{
    FloatInRange(field, out, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
}

void JsonRecordReader::FloatInRange(const char* field, float& out, float min, float max)
{
    const json* value = Member(field, "a number");
    if (value == nullptr) return;
    if (!value->is_number()) return Fail(field, "a number", Kind(*value));
    const double number = value->get<double>();
    constexpr float kLargest = std::numeric_limits<float>::max();
    // Exactly these two limits, as Float passes them, mean "no range given" and select the shorter
    // message.
    if (min == -kLargest && max == kLargest) {
        // Written as a negated comparison so that NaN, for which every comparison is false, fails
        // too. The test runs in double, so 1e39 is caught before the cast to float.
        if (!(std::abs(number) <= kLargest))
            return Fail(field, "a number within float range", Number(number));
    } else if (!(number >= min && number <= max)) {
        return Fail(field, "a number in [" + Number(min) + ", " + Number(max) + "]", Number(number));
    }
    out = static_cast<float>(number);
}

std::string JsonRecordReader::Kind(const json& value)
{
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        case json::value_t::string: return "string";
        case json::value_t::boolean: return "boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer";
        case json::value_t::number_float: return "floating-point number";
        // Covers the remaining library kinds, such as binary, with the library's own name for
        // them.
        default: return std::string(value.type_name());
    }
}

std::string JsonRecordReader::Number(double value)
{
    std::ostringstream out;
    // The classic locale keeps the decimal point a dot whatever the global locale is. The stream's
    // default six significant digits apply, so 1234567 is quoted as 1.23457e+06.
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::optional<json> JsonRecordReader::ParseFile(const std::filesystem::path& file, std::string& problem)
{
    return JsonFile::Read(file, problem);
}

std::optional<json> JsonRecordReader::ParseObjectFile(const std::filesystem::path& file,
                                                      const std::string& expected, std::string* error)
{
    std::string problem;
    auto root = ParseFile(file, problem);
    if (root && !root->is_object()) problem = "expected " + expected + ", got " + Kind(*root);
    // An empty problem is what marks success here, so ParseFile must fill it whenever it returns
    // nothing. On success *error is left untouched.
    if (!problem.empty()) {
        Report(file, problem, error);
        return std::nullopt;
    }
    return root;
}

std::string JsonRecordReader::Message(const std::filesystem::path& file, const std::string& problem)
{
    return file.string() + ": " + problem;
}

void JsonRecordReader::Report(const std::filesystem::path& file, const std::string& problem,
                              std::string* error)
{
    if (error != nullptr) *error = Message(file, problem);
}

}  // namespace engine
