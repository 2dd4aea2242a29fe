// The one JSON reading path: parsed documents never hold a duplicate key, and every refusal is one short
// phrase.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/data/JsonFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string problem;
    auto parsed =
        engine::JsonFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), problem);
    if (!parsed && (problem.empty() || problem.size() > 400)) std::abort();
    if (parsed && !problem.empty()) std::abort();
    return 0;
}
