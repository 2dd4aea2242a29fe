/*
 * Applies the component's two layout settings to the children of its own transform, through
 * TransformExtension::SortChild.
 */
#include "game/DorskExtension/Common/ObjectsSort.h"

#include "game/DorskExtension/Common/TransformExtension.h"

namespace DorskExtension {

void ObjectsSort::Sort()
{
    TransformExtension::SortChild(transform(), distanceBetweenList, isHorizontal);
}

}  // namespace DorskExtension
