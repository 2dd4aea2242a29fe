#include "engine/data/JsonFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>
#include <vector>

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// nlohmann reports the byte where parsing stopped; authors need a line and a column.
std::string Location(std::string_view text, std::size_t byte)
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

struct DuplicateKey {
    std::string problem;
};

// Follows the parser through the document so a problem can be placed the way the loaders place
// fields ("walls[2]"). The parser callback sees each key as it is read; a repeat throws out of parse.
// The parser copies its callback, so the state lives outside it (see Checker).
class DuplicateKeyCheck {
public:
    // Where the value being read sits: after the key just read, or at the next index of a list.
    std::string ValuePlace() const
    {
        if (frames_.empty()) return "";
        const std::string place = Place(frames_.size() - 1);
        const Frame& top = frames_.back();
        if (top.array) return place + "[" + std::to_string(top.next) + "]";
        const std::string key = top.key.size() > JsonFile::kQuotedLength ? JsonFile::Quote(top.key) : top.key;
        return place.empty() ? key : place + "." + key;
    }

    bool operator()(int, json::parse_event_t event, json& parsed)
    {
        using Event = json::parse_event_t;
        switch (event) {
            case Event::object_start:
            case Event::array_start:
                CountElement();
                frames_.emplace_back().array = event == Event::array_start;
                break;
            case Event::object_end:
            case Event::array_end: frames_.pop_back(); break;
            case Event::value: CountElement(); break;
            case Event::key: {
                Frame& object = frames_.back();
                object.key = parsed.get<std::string>();
                if (!object.keys.insert(object.key).second) {
                    const std::string place = Place(frames_.size() - 1);
                    throw DuplicateKey{(place.empty() ? "" : place + ": ") + "duplicate key " +
                                       JsonFile::Quote(object.key)};
                }
                break;
            }
        }
        return true;
    }

private:
    struct Frame {
        bool array = false;
        std::size_t next = 0;  // arrays: the index the next element gets
        std::string key;       // objects: the member being read
        std::set<std::string> keys;
    };

    void CountElement()
    {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
    }

    // Where the frame at `depth` sits, from the members and indices of the ones around it. A deep
    // document would make that as long as the file, so only its innermost part is kept: the part that
    // names the object the problem is in.
    std::string Place(std::size_t depth) const
    {
        std::string place = FullPlace(depth);
        constexpr std::size_t kKept = 3 * JsonFile::kQuotedLength;
        if (place.size() > kKept) place = "..." + place.substr(place.size() - kKept);
        return place;
    }

    std::string FullPlace(std::size_t depth) const
    {
        std::string place;
        for (std::size_t i = 0; i < depth; ++i) {
            const Frame& frame = frames_[i];
            if (frame.array) {
                place += "[" + std::to_string(frame.next - 1) + "]";
            } else {
                if (!place.empty()) place += ".";
                // A key is outside input too: a huge one is quoted short like any value.
                place += frame.key.size() > JsonFile::kQuotedLength ? JsonFile::Quote(frame.key) : frame.key;
            }
        }
        return place;
    }

    std::vector<Frame> frames_;
};

// The callback the parser copies: a handle on the one check.
struct Checker {
    DuplicateKeyCheck* check;
    bool operator()(int depth, json::parse_event_t event, json& parsed) const
    {
        return (*check)(depth, event, parsed);
    }
};

}  // namespace

std::optional<std::string> JsonFile::ReadText(const fs::path& file, std::string& problem)
{
    std::error_code status;
    const fs::file_status kind = fs::status(file, status);
    if (status || !fs::exists(kind)) {
        problem = "cannot open the file";
        return std::nullopt;
    }
    if (fs::is_directory(kind)) {
        problem = "cannot read the file: it is a directory";
        return std::nullopt;
    }
    if (!fs::is_regular_file(kind)) {
        problem = "cannot read the file: not a regular file";
        return std::nullopt;
    }
    // stdio rather than a stream: a failing stream read throws from deep inside the library.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"),
                                                                 &std::fclose);
    if (!stream) {
        problem = "cannot open the file: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream.get())) > 0) text.append(buffer, got);
    if (std::ferror(stream.get())) {
        problem = "cannot read the file: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

std::optional<json> JsonFile::Parse(std::string_view text, std::string& problem)
{
    DuplicateKeyCheck check;
    try {
        return json::parse(text.begin(), text.end(), Checker{&check});
    } catch (const DuplicateKey& duplicate) {
        problem = duplicate.problem;
    } catch (const json::parse_error& e) {
        problem = "not valid JSON at " + Location(text, e.byte);
    } catch (const json::exception&) {
        // A number beyond double's range (1e999) is refused as out_of_range, not as a parse error,
        // while it is read: the check is still at its place.
        const std::string place = check.ValuePlace();
        problem = (place.empty() ? "" : place + ": ") + "not valid JSON: a number is out of range";
    }
    return std::nullopt;
}

std::optional<json> JsonFile::Read(const fs::path& file, std::string& problem)
{
    const auto text = ReadText(file, problem);
    if (!text) return std::nullopt;
    return Parse(*text, problem);
}

std::string JsonFile::Quote(std::string_view value)
{
    if (value.size() <= kQuotedLength) return "\"" + std::string(value) + "\"";
    std::size_t cut = kQuotedLength;
    // Never end inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;
    return "\"" + std::string(value.substr(0, cut)) + "...\" (" + std::to_string(value.size()) +
           " characters)";
}

}  // namespace engine
