#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/data/JsonRecordReader.h"
#include "game/Scripts/Data/SpriteRef.h"
#include "game/Scripts/Data/TextureRef.h"

// An engine::JsonRecordReader for catalogue records that also reads asset fields: a name that must resolve
// through engine::Resources (sprites under "Sprites/", textures under "Textures/", templates under
// "Prefabs/"); an unknown name is a problem.
class DataRecordReader : public engine::JsonRecordReader {
public:
    static constexpr std::string_view kPrefabFolder = "Prefabs/";

    using engine::JsonRecordReader::JsonRecordReader;

    void Sprite(const char* field, std::shared_ptr<SpriteRef>& out);
    void Texture(const char* field, std::shared_ptr<TextureRef>& out);
    void Template(const char* field, engine::PrefabRef& out);
};
