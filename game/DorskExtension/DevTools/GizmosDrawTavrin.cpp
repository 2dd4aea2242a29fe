/*
 * Adds one sphere to the caller's list and keeps earlier entries, so many markers can share it.
 */
#include "game/DorskExtension/DevTools/GizmosDrawTavrin.h"

#include "engine/core/Transform.h"

namespace DorskExtension::DevTools {

void GizmosDrawTavrin::OnDrawGizmos(std::vector<Sphere>& out) const
{
    out.push_back(Sphere{transform().position(), size, gizmosColor});
}

}  // namespace DorskExtension::DevTools
