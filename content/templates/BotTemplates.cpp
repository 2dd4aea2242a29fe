/*
 * Turns the numbers in Bots.json into prefabs for the hider bot, the seeker bot and the pet, and
 * into a roster component. LoadFromFile reads the file through nested Section objects that share
 * one error string, and yields either a complete BotTuning or nothing. The accepted tuning lives
 * in a single static that is filled on first use and overwritten by ReloadTuning. The prefab
 * builders read that static when they run, so a reload reaches objects built afterwards, while
 * existing ones keep the numbers they were given.
 */
#include "content/templates/BotTemplates.h"

#include <sstream>

#include "content/DataCatalogues.h"
#include "content/templates/MatchTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/data/JsonRecordReader.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/Scripts/Characters/BotHiderTavrin.h"
#include "game/Scripts/Characters/BotMoverTavrin.h"
#include "game/Scripts/Characters/BotSeekerTavrin.h"
#include "game/Scripts/Characters/PetTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

namespace content {

namespace {

using engine::GameObject;
using engine::JsonRecordReader;

// Reads a nested object's numbers, placing every problem under its path ("hider.agent").
class Section {
public:
    // Problems of this section and of the sections inside it end up in firstError (the first kept).
    Section(JsonRecordReader& parent, const char* field, std::string where, std::string& firstError)
        : reader_(Member(parent, field), std::move(where)), parent_(parent), firstError_(firstError)
    {
    }
    ~Section()
    {
        if (!firstError_.empty()) return;
        if (parent_.Failed()) {
            firstError_ = parent_.Error();
        } else if (reader_.Failed()) {
            firstError_ = reader_.Error();
        }
    }
    // Lets ReadBot open nested sections that write to the same string as their parent.
    std::string& firstError() { return firstError_; }

    // A finite number >= 0.
    void Distance(const char* field, float& out)
    {
        // An earlier failure of this reader stands and skips the range check. Otherwise -1.5 is
        // refused with "a number >= 0" as the expectation and "-1.5" as the value found.
        reader_.Float(field, out);
        if (reader_.Failed() || out >= 0.f) return;
        std::ostringstream got;
        // The classic locale keeps the decimal point a point, whatever the global locale is.
        got.imbue(std::locale::classic());
        got << out;
        reader_.Fail(field, "a number >= 0", got.str());
    }
    void Count(const char* field, int& out)
    {
        std::int32_t value = 0;
        reader_.NonNegativeInt(field, value);
        out = value;
    }
    void Text(const char* field, std::string& out) { reader_.String(field, out); }
    JsonRecordReader& reader() { return reader_; }

private:
    // Gives the constructor something to read in every case. An absent member is noted as a
    // failure on the parent, and the empty object is returned in its place.
    static const nlohmann::json& Member(JsonRecordReader& parent, const char* field)
    {
        // Static because a reference to it leaves the function.
        static const nlohmann::json missing = nlohmann::json::object();
        const nlohmann::json* member = parent.Member(field, "an object");
        return member ? *member : missing;
    }

    JsonRecordReader reader_;
    // The parent reader and the error string must outlive the section, since the destructor uses
    // both. LoadFromFile declares them ahead of its sections.
    JsonRecordReader& parent_;
    std::string& firstError_;
};

// Reads the part that hiders and seekers have in common. name only builds the path shown in
// errors, such as "seeker.collider". The inner blocks close each nested section, and so record its
// problem, before the next one opens.
void ReadBot(const char* name, BotTuning::Bot& bot, Section& section)
{
    {
        Section agent(section.reader(), "agent", std::string(name) + ".agent", section.firstError());
        agent.Distance("speed", bot.agent.speed);
        agent.Distance("angularSpeed", bot.agent.angularSpeed);
        agent.Distance("acceleration", bot.agent.acceleration);
        agent.Distance("radius", bot.agent.radius);
        agent.Distance("height", bot.agent.height);
    }
    {
        Section collider(section.reader(), "collider", std::string(name) + ".collider", section.firstError());
        collider.Distance("radius", bot.collider.radius);
        collider.Distance("height", bot.collider.height);
    }
    section.Distance("walkRadius", bot.walkRadius);
    section.Distance("minTimeDelayChangeDestination", bot.minTimeDelayChangeDestination);
    section.Distance("maxTimeDelayChangeDestination", bot.maxTimeDelayChangeDestination);
}

// The one writable handle on the tuning: Tuning() exposes it as const and ReloadTuning assigns
// through it. A failed first read is not tried again, so the zeros stay until a reload succeeds.
BotTuning& CurrentTuning()
{
    static BotTuning tuning = [] {
        std::string error;
        auto loaded = BotTuning::LoadFromFile(ContentDirectory() / "templates" / "Bots.json", &error);
        if (!loaded) engine::Log::Error(error);
        return loaded ? *loaded : BotTuning{};
    }();
    return tuning;
}

// Root of a bot: the collider, agent and mover its creation step looks up, on the team's layer.
template <class Bot>
Bot& BuildBot(GameObject& root, const BotTuning::Bot& tuning, int layer)
{
    root.SetLayer(layer);
    root.SetTag(std::string(TagNamesTavrin::Attackable));
    auto& collider = root.AddComponent<engine::CapsuleCollider>();
    collider.SetRadius(tuning.collider.radius);
    collider.SetHeight(tuning.collider.height);
    // Raised by half its height so the capsule stands on the root's origin: a height of 1.8 puts
    // the centre at 0.9 and the bottom at 0.
    collider.SetCenter({0.f, tuning.collider.height / 2.f, 0.f});
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetSpeed(tuning.agent.speed);
    agent.SetAngularSpeed(tuning.agent.angularSpeed);
    agent.SetAcceleration(tuning.agent.acceleration);
    agent.SetRadius(tuning.agent.radius);
    agent.SetHeight(tuning.agent.height);
    agent.SetSeparation(true);
    auto& mover = root.AddComponent<BotMoverTavrin>();
    mover.walkRadius = tuning.walkRadius;
    // Comes after the components it looks up. The fields below are set once AddComponent has
    // returned, so its creation step cannot count on them.
    auto& bot = root.AddComponent<Bot>();
    bot.minTimeDelayChangeDestination = tuning.minTimeDelayChangeDestination;
    bot.maxTimeDelayChangeDestination = tuning.maxTimeDelayChangeDestination;
    bot.killedEffect = MatchTemplates::Effect(MatchTemplates::kDeathEffect);
    return bot;
}

}  // namespace

// Reading goes on after a problem, but only the first is kept, and an empty problem string at the
// end means success.
std::optional<BotTuning> BotTuning::LoadFromFile(const std::filesystem::path& file, std::string* error)
{
    std::optional<nlohmann::json> json =
        JsonRecordReader::ParseObjectFile(file, "an object with roster, hider, seeker and pet", error);
    if (!json) return std::nullopt;
    BotTuning tuning;
    JsonRecordReader top(*json, "");
    std::string problem;
    {
        // The block matters: the section writes its problem when it is destroyed, so each has to
        // close before the check at the end.
        Section roster(top, "roster", "roster", problem);
        roster.Distance("timeDelayChangeCharacterNearestTaget", tuning.timeDelayChangeCharacterNearestTaget);
    }
    {
        Section hider(top, "hider", "hider", problem);
        ReadBot("hider", tuning.hider, hider);
        hider.Distance("rangeAvoid", tuning.rangeAvoid);
        hider.Count("numOfRay", tuning.numOfRay);
        hider.Distance("distanceOffsetNavmeshRaycast", tuning.distanceOffsetNavmeshRaycast);
        hider.Text("model", tuning.hiderModel);
    }
    {
        Section seeker(top, "seeker", "seeker", problem);
        ReadBot("seeker", tuning.seeker, seeker);
        // Declared after seeker and therefore destroyed first, while the seeker reader it points
        // to is still alive.
        Section attacker(seeker.reader(), "attacker", "seeker.attacker", problem);
        attacker.Distance("catchAngle", tuning.attacker.catchAngle);
        attacker.Count("numOfRay", tuning.attacker.numOfRay);
        attacker.Distance("range", tuning.attacker.range);
        attacker.Distance("height", tuning.attacker.height);
    }
    {
        Section pet(top, "pet", "pet", problem);
        pet.Distance("followSpeed", tuning.petFollowSpeed);
        pet.Distance("targerDistance", tuning.petTargerDistance);
        pet.Distance("allowedDistance", tuning.petAllowedDistance);
    }
    // Covers a failure of the top-level reader that no section has passed on.
    if (top.Failed() && problem.empty()) problem = top.Error();
    if (!problem.empty()) {
        JsonRecordReader::Report(file, problem, error);
        return std::nullopt;
    }
    return tuning;
}

const BotTuning& BotTemplates::Tuning()
{
    return CurrentTuning();
}

// Loads into a separate object and assigns it only on success, so a bad file cannot leave a
// half-changed tuning. If nothing has used the tuning yet, CurrentTuning() first reads the content
// folder's file and is then overwritten.
bool BotTemplates::ReloadTuning(const std::filesystem::path& file)
{
    std::string error;
    auto loaded = BotTuning::LoadFromFile(file, &error);
    if (!loaded) {
        engine::Log::Error(error);
        return false;
    }
    CurrentTuning() = *loaded;
    return true;
}

// The static makes repeated calls return the same prefab. The tuning is fetched inside the builder
// and not captured, which is what lets a reload take effect.
engine::PrefabRef BotTemplates::Hider()
{
    static const engine::PrefabRef prefab = engine::MakePrefab(kHiderName, [](GameObject& root) {
        const BotTuning& tuning = Tuning();
        auto& bot = BuildBot<BotHiderTavrin>(root, tuning.hider, LayerConstantsTavrin::HIDER_LAYER);
        bot.rangeAvoid = tuning.rangeAvoid;
        bot.numOfRay = tuning.numOfRay;
        bot.distanceOffsetNavmeshRaycast = tuning.distanceOffsetNavmeshRaycast;
        auto data = std::make_shared<CharacterDataTavrin>();
        data->DisplayName = "Hider";
        data->IsHuman = true;
        const std::string body = std::string(DataRecordReader::kPrefabFolder) + tuning.hiderModel;
        // The body is looked up under the folder prefix that CharacterTemplates::RegisterTemplates
        // uses, so the templates have to be registered before a hider is built. Otherwise the
        // error is logged and the bot gets its data without a body prefab.
        if (engine::Resources::Exists(body)) {
            data->FullBodyPrefab = engine::Resources::Load<engine::Prefab>(body);
        } else {
            engine::Log::Error("BotTemplates: no body template '" + body + "' for the hider bot");
        }
        bot.modelData = std::move(data);
    });
    return prefab;
}

engine::PrefabRef BotTemplates::Seeker()
{
    static const engine::PrefabRef prefab = engine::MakePrefab(kSeekerName, [](GameObject& root) {
        // The seeker's attacker numbers are not applied here: CharacterTemplates::GhostFullBody
        // puts them on the ghost body.
        BuildBot<BotSeekerTavrin>(root, Tuning().seeker, LayerConstantsTavrin::SEEKER_LAYER);
    });
    return prefab;
}

engine::PrefabRef BotTemplates::Pet()
{
    static const engine::PrefabRef prefab = engine::MakePrefab(kPetName, [](GameObject& root) {
        const BotTuning& tuning = Tuning();
        auto& pet = root.AddComponent<PetTavrin>();
        pet.followSpeed = tuning.petFollowSpeed;
        pet.targerDistance = tuning.petTargerDistance;
        pet.allowedDistance = tuning.petAllowedDistance;
    });
    return prefab;
}

// The interval is copied at the time of the call, so a later reload does not change a roster that
// already exists.
GameCharactersControllerTavrin& BotTemplates::AddRoster(GameObject& object)
{
    auto& roster = object.AddComponent<GameCharactersControllerTavrin>();
    roster.hiderPrefab = Hider();
    roster.seekerPrefab = Seeker();
    roster.petPrefab = Pet();
    roster.timeDelayChangeCharacterNearestTaget = Tuning().timeDelayChangeCharacterNearestTaget;
    return roster;
}

}  // namespace content
