// The shop, body, weapon and spin-reward lists: every loader reads the same bytes and either returns a
// list without null entries or one error line naming the file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/DataCatalogues.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzInputFile.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"

namespace {
template <class T>
void CheckRefusal(const std::shared_ptr<T>& list, const std::string& error, const std::string& file)
{
    if (!list && error.find(file) == std::string::npos) std::abort();
    if (error.find('\n') != std::string::npos) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // Asset names in the lists resolve against the shipped art.
        return content::RegisterDataCatalogues();
    }();
    if (!ready) std::abort();
    const auto file = WriteFuzzInput("tavrin-fuzz-lists", data, size);
    const std::string name = file.string();
    std::string error;
    auto shop = ListShopDataTavrin::LoadFromJson(file, &error);
    CheckRefusal(shop, error, name);
    if (shop)
        for (const auto& item : shop->datas)
            if (!item) std::abort();
    error.clear();
    auto body = CharacterDataTavrin::LoadFromJson(file, &error);
    CheckRefusal(body, error, name);
    error.clear();
    auto weapons = ListWeaponDataTavrin::LoadFromJson(file, &error);
    CheckRefusal(weapons, error, name);
    if (weapons)
        for (const auto& weapon : weapons->listWeapon)
            if (!weapon) std::abort();
    error.clear();
    auto spin = SpinRewardDataTavrin::LoadFromJson(file, &error);
    CheckRefusal(spin, error, name);
    return 0;
}
