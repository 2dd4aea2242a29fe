/*
 * Draws the balance once at start and again on each OnCoinChange; the subscription is keyed by
 * this object, so OnDestroy must remove it before the captured pointer goes stale.
 */
#include "game/Scripts/GUI/CoinBarTavrin.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

void CoinBarTavrin::Start()
{
    Refresh();
    if (DataManagerTavrin* data = DataManagerTavrin::Ins())
        data->OnCoinChange.Add(this, [this] { Refresh(); });
}

void CoinBarTavrin::OnDestroy()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnCoinChange.RemoveAll(this);
}

void CoinBarTavrin::Refresh()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (coinText && data) coinText->SetText(std::to_string(data->Coin()));
}
