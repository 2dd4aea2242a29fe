#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class JsonHelper {
public:
    template <typename T>
    struct Wrapper {
        std::vector<T> array;

        friend void from_json(const nlohmann::json& json, Wrapper& wrapper)
        {
            json.at("array").get_to(wrapper.array);
        }
        friend void to_json(nlohmann::json& json, const Wrapper& wrapper)
        {
            json = {{"array", wrapper.array}};
        }
    };

    // Reads a bare JSON array of T (anything nlohmann::json converts to T). Text that is not such an array
    // gives an empty vector and a warning.
    template <typename T>
    static std::vector<T> getJsonArray(std::string_view json);

private:
    static void WarnUnreadable(std::string_view json, std::string_view why);
};

template <typename T>
std::vector<T> JsonHelper::getJsonArray(std::string_view json)
{
    // The array is read as the member of a wrapper object, so the same reader handles records and arrays.
    const std::string wrapped = "{ \"array\": " + std::string(json) + "}";
    const nlohmann::json parsed = nlohmann::json::parse(wrapped, nullptr, false);
    if (parsed.is_discarded()) {
        WarnUnreadable(json, "not valid JSON");
        return {};
    }
    try {
        return parsed.get<Wrapper<T>>().array;
    } catch (const nlohmann::json::exception& error) {
        WarnUnreadable(json, error.what());
        return {};
    }
}
