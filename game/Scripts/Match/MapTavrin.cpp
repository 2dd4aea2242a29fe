/*
 * Announces a loaded map to its listeners, then places its pick-ups from the object pool, and
 * drives the opening camera move. OnMapStart is raised before anything is spawned, so a parent set
 * by a handler is in place when coins and the key are attached. Without a pool or the matching
 * template, that kind of pick-up is left out.
 */
#include "game/Scripts/Match/MapTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/DorskExtension/Common/PoolObjects.h"

using DorskExtension::Common::PoolObjects;

void MapTavrin::Start()
{
    OnMapStart.Invoke(this);
    CreateCoin();
    CreateKey();
}

void MapTavrin::ChangeCameraToAllView()
{
    StartCoroutine(CameraToAllView());
}

engine::Routine MapTavrin::CameraToAllView()
{
    OnSetCameraFollow.Invoke(centerViewCFT, false);
    // The wait keeps the two signals apart, so the blend has the centre view to start from.
    co_await engine::EndOfFrame();
    OnSetCameraFollow.Invoke(allViewCFT, true);
}

void MapTavrin::CreateCoin()
{
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool || !coinPrefab) return;
    for (engine::Transform* point : coinAvailablePositions) {
        const engine::Vector3 at = point->position() + engine::Vector3(0.f, ITEM_HEIGHT, 0.f);
        if (DorskExtension::Common::RecylableObject* coin = pool->SpawnObject(coinPrefab, at))
            coin->transform().SetParent(itemsParent.Get(), true);
    }
}

void MapTavrin::CreateKey()
{
    PoolObjects* pool = PoolObjects::Ins();
    if (keyAvailablePositions.empty() || !pool || !keyPrefab) return;
    // The drawn number indexes the list unchecked, so the upper bound has to be exclusive: three
    // points need 0, 1 or 2.
    const size_t index =
        static_cast<size_t>(engine::Random::Range(0, static_cast<int>(keyAvailablePositions.size())));
    engine::Transform* marker = keyAvailablePositions[index];
    // The marker itself rises: every match loads a fresh copy of the map, so it starts at its height.
    marker->SetPosition(marker->position() + engine::Vector3(0.f, ITEM_HEIGHT, 0.f));
    if (DorskExtension::Common::RecylableObject* key = pool->SpawnObject(keyPrefab, marker))
        key->transform().SetParent(itemsParent.Get(), true);
}
