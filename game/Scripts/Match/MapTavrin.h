#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

namespace engine {
class Transform;
}

// The authored description of one level's arena, on the root of its map scene: the player's spawn
// point, the candidate spawn points of both teams' bots, the coin and key points, the breakable boxes
// and the two camera targets of the opening view.
//
// When its scene has finished loading (its first frame), the map raises OnMapStart, so the match builds
// on it, then lays out the coins and the key. Handlers of OnMapStart may set itemsParent first: coins
// and the key go under it, so they outlive the map scene.
class MapTavrin : public engine::Behaviour {
public:
    // Height above their points at which coins and the key lie.
    static constexpr float ITEM_HEIGHT = 2.f;

    // OnMapStart, then CreateCoin, then CreateKey.
    void Start() override;

    // The opening view: the current camera follows centerViewCFT; at the end of the frame the next
    // camera takes over following allViewCFT, and the camera system blends between them.
    void ChangeCameraToAllView();
    // One coin from coinPrefab at every coin point, ITEM_HEIGHT above it, in list order.
    void CreateCoin();
    // The key from keyPrefab at one key point drawn at random: the marker itself is raised by
    // ITEM_HEIGHT and the key sits on it. No key points (or no key template), no key.
    void CreateKey();

    engine::Transform* PlayerPos() const { return playerPos; }
    const std::vector<engine::Transform*>& HiderAvailablePositions() const { return hiderAvailablePositions; }
    const std::vector<engine::Transform*>& SeekerAvailablePositions() const
    {
        return seekerAvailablePositions;
    }
    const std::vector<engine::Transform*>& CoinAvailablePositions() const { return coinAvailablePositions; }
    const std::vector<engine::Transform*>& KeyAvailablePositions() const { return keyAvailablePositions; }
    const std::vector<engine::Transform*>& BreakableBoxes() const { return breakableBoxes; }
    engine::Transform* CenterViewCFT() const { return centerViewCFT; }
    engine::Transform* AllViewCFT() const { return allViewCFT; }

    // The map's first frame: the match controller builds the match on it (its SetCurrentMap).
    static inline engine::Signal<MapTavrin*> OnMapStart;
    // The camera controller's SetCameraFollow(target, switchCamera): follow and look at target, on the
    // current camera (false) or after switching to the next one (true).
    static inline engine::Signal<engine::Transform*, bool> OnSetCameraFollow;

    // --- scene settings (all points are objects of the map scene) ---
    engine::Transform* centerViewCFT = nullptr;
    engine::Transform* allViewCFT = nullptr;
    engine::Transform* playerPos = nullptr;
    engine::PrefabRef coinPrefab;  // a RecylableObject template
    engine::PrefabRef keyPrefab;   // a RecylableObject template
    std::vector<engine::Transform*> hiderAvailablePositions;
    std::vector<engine::Transform*> seekerAvailablePositions;
    std::vector<engine::Transform*> coinAvailablePositions;
    std::vector<engine::Transform*> keyAvailablePositions;
    std::vector<engine::Transform*> breakableBoxes;
    // Where coins and the key are kept (the match controller's object); the scene root when unset.
    engine::Ref<engine::Transform> itemsParent;

private:
    engine::Routine CameraToAllView();
};
