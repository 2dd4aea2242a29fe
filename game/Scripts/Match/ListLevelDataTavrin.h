#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/Match/LevelData.h"

// The level catalogue: every level in play order. The player's progress is a zero-based index into
// Datas.
//
// The spreadsheet the table is authored from is configured by settings, read from the environment
// when the object is constructed (empty when unset):
//   TAVRIN_LEVEL_SHEET_API_KEY, TAVRIN_LEVEL_SHEET_ID, TAVRIN_LEVEL_SHEET_NAME and
//   TAVRIN_LEVEL_SHEET_BASE_URL (default "https://sheets.googleapis.com").
// The key and the sheet id are secrets: nothing here prints, logs or returns them.
class ListLevelDataTavrin {
public:
    ListLevelDataTavrin();

    // Loads `{"Datas": [{...}, ...]}`. Every field of every record is required and type-checked;
    // the list must not be empty; numbers must be playable (LevelData::FromJson). On any problem
    // returns nothing and stores one line naming the file, the record and the field in *error (when
    // not null), e.g.
    //   "content/levels/levels.json: Datas[3].NumOfHider: expected an integer, got string"
    // Logs nothing: whoever stops on the problem logs it, once.
    static std::optional<ListLevelDataTavrin> LoadFromJson(const std::filesystem::path& file,
                                                           std::string* error = nullptr);

    // The levels in play order; never empty once loaded.
    std::vector<LevelData> Datas;

private:
    friend struct ListLevelDataTavrinTestAccess;

    // The spreadsheet service's values endpoint, for the authoring import only; holds the key.
    std::string link() const;

    std::string apiKey;
    std::string sheetID;
    std::string sheetName;
    std::string baseAddress;
};

// The levels, for test failure output; never the spreadsheet settings.
void PrintTo(const ListLevelDataTavrin& list, std::ostream* out);
