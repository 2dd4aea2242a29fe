#pragma once

#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace DorskExtension {

// Small conveniences over transforms, plus the fan of attack directions.
class TransformExtension {
public:
    static void SetXPos(engine::Transform& trans, float x);
    static void SetYPos(engine::Transform& trans, float y);
    static void SetZPos(engine::Transform& trans, float z);
    static void SetZLocalPos(engine::Transform& trans, float z);
    static void SetXLocalScale(engine::Transform& trans, float value);
    static void SetYLocalScale(engine::Transform& trans, float value);
    static void SetZLocalScale(engine::Transform& trans, float value);
    // Replaces the Z of the world euler angles (degrees).
    static void SetZEulerAngle(engine::Transform& trans, float value);
    // Replaces the Z component of the world rotation quaternion itself; X, Y and W stay as they are.
    static void SetZRotation(engine::Transform& trans, float value);

    // Lays the children out centred on the parent: a row left to right, or a column top to bottom,
    // `distance` apart; the coordinate across the row becomes 0 and each child keeps its own Z.
    static void SortChild(engine::Transform& target, float distance, bool isHorizontal);

    // Length of the navigation path from the target to the destination over all areas: the sum of
    // the straight legs between its corners. A partial path counts with its own length; no path is 0.
    static float TotalNavmeshPathMagnitude(const engine::Transform& target, engine::Vector3 destination);

    // The forward direction turned about the world's vertical axis by -angle, +angle, then by
    // -angle + (2 * angle / numOfRay) * i for i = 1..numOfRay: numOfRay + 2 directions, the right
    // edge twice; only the two edges when numOfRay <= 0.
    static std::vector<engine::Vector3> GetConeDirectionVectors(const engine::Transform& trans,
                                                                float catchAngle, int numOfRay);
    // Same, into a caller's buffer (cleared first), for per-step use without allocation.
    static void GetConeDirectionVectors(const engine::Transform& trans, float catchAngle, int numOfRay,
                                        std::vector<engine::Vector3>& out);
};

}  // namespace DorskExtension
