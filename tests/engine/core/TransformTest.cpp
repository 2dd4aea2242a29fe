/*
 * Checks that transforms compose, invert and re-parent correctly when world values are kept
 * between reads. The tests set a pose at one level of a small hierarchy and read it at another,
 * alternating reads with changes so that a stale kept value would give a visibly different result.
 * The fixture supplies a parent and child in a headless world. Destroyed objects need a frame step
 * before they are gone, and references to them must not be used after it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Compares each axis separately, so a failure names the component that is off. The default
// tolerance absorbs float rounding from rotations and matrix products.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    // Must stay declared before the two references: members are initialised in declaration order,
    // and both are created through this world. The child likewise needs the parent to exist first.
    tavrin::test::HeadlessWorld headless;
    Transform& parent = headless.Create("Parent").transform();
    Transform& child = headless.Create("Child", &parent).transform();
};

}  // namespace

TEST_F(TransformTest, WorldPoseComposesThroughTheParent)
{
    parent.SetPosition({10.f, 0.f, 0.f});
    parent.SetEulerAngles({0.f, 90.f, 0.f});
    parent.SetLocalScale(Vector3(2.f));
    child.SetLocalPosition({0.f, 0.f, 1.f});
    // Scale applies first, then rotation, then translation: (0,0,1) doubles to (0,0,2), the 90
    // degree yaw turns it to (2,0,0), and the parent's position brings it to (12,0,0).
    ExpectNear(child.position(), {12.f, 0.f, 0.f});
    ExpectNear(child.forward(), {1.f, 0.f, 0.f});
    ExpectNear(child.right(), {0.f, 0.f, -1.f});
    ExpectNear(child.lossyScale(), Vector3(2.f));

    child.SetPosition({10.f, 0.f, 4.f});
    // The inverse path: the offset from the parent is (0,0,4), which lies along the parent's
    // negative right axis, giving -4, and dividing by the scale of 2 gives -2.
    ExpectNear(child.localPosition(), {-2.f, 0.f, 0.f});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition());
}

// World values are kept between reads: every change up the chain (a move, a turn, a scale, a
// re-parent, a parent's removal) must reach what a descendant reads next.
TEST_F(TransformTest, KeptWorldValuesFollowEveryChangeUpTheChain)
{
    Transform& grandchild = headless.Create("Grandchild", &child).transform();
    grandchild.SetLocalPosition({1.f, 0.f, 0.f});
    // This read matters as much as the check, since it lets the world value be kept before the
    // parent moves. The later reads do the same for the change after them.
    ExpectNear(grandchild.position(), {1.f, 0.f, 0.f});

    parent.SetPosition({0.f, 3.f, 0.f});
    ExpectNear(grandchild.position(), {1.f, 3.f, 0.f});
    parent.SetEulerAngles({0.f, 0.f, 90.f});
    ExpectNear(grandchild.position(), {0.f, 4.f, 0.f});
    ExpectNear(grandchild.up(), {-1.f, 0.f, 0.f});
    child.SetLocalScale(Vector3(3.f));
    ExpectNear(grandchild.position(), {0.f, 6.f, 0.f});
    ExpectNear(grandchild.lossyScale(), Vector3(3.f));

    Transform& other = headless.Create("Other").transform();
    other.SetPosition({0.f, 0.f, 10.f});
    // Passing false keeps the local values, so the child still scales by 3 and the grandchild
    // lands 3 along x from the new parent.
    child.SetParent(&other, false);
    ExpectNear(grandchild.position(), {3.f, 0.f, 10.f});
    other.SetLocalPosition({0.f, 0.f, 20.f});
    ExpectNear(grandchild.localToWorldMatrix()[3], {3.f, 0.f, 20.f});

    Object::Destroy(&other.gameObject());
    headless.Step(1);
    // Destroying the other parent takes child and grandchild with it, so a fresh object is needed.
    // It picks up the first parent's height of 3 and quarter turn, giving (0,4,0); once detached,
    // its world position equals its local one.
    Transform& kept = headless.Create("Kept", &parent).transform();
    kept.SetLocalPosition({1.f, 0.f, 0.f});
    ExpectNear(kept.position(), {0.f, 4.f, 0.f});
    kept.SetParent(nullptr, false);
    ExpectNear(kept.position(), {1.f, 0.f, 0.f});
}

// A world write goes through the inverse of the parent's world matrix, which is kept between writes:
// every change up the chain must reach the next write of a descendant.
TEST_F(TransformTest, WorldWritesFollowTheLatestPoseUpTheChain)
{
    parent.SetPosition({0.f, 3.f, 0.f});
    child.SetPosition({1.f, 0.f, 0.f});
    ExpectNear(child.localPosition(), {1.f, -3.f, 0.f});
    ExpectNear(parent.InverseTransformPoint({1.f, 0.f, 0.f}), {1.f, -3.f, 0.f});
    parent.SetEulerAngles({0.f, 0.f, 90.f});
    // With the inverse from before the turn, the local value would stay (1,-3,0) and the child
    // would end up at (3,4,0) instead of (1,0,0).
    child.SetPosition({1.f, 0.f, 0.f});
    ExpectNear(child.position(), {1.f, 0.f, 0.f});
    parent.SetLocalScale(Vector3(2.f));
    child.SetPosition({1.f, 0.f, 0.f});
    ExpectNear(child.position(), {1.f, 0.f, 0.f});

    Transform& grandchild = headless.Create("Grandchild", &child).transform();
    grandchild.SetPosition({5.f, 5.f, 5.f});
    ExpectNear(grandchild.position(), {5.f, 5.f, 5.f});
    // The child between them is not touched, so the change must pass through it. A stale inverse
    // would put the grandchild at (5,2,5).
    parent.SetPosition({0.f, 0.f, 0.f});  // two levels up
    grandchild.SetPosition({5.f, 5.f, 5.f});
    ExpectNear(grandchild.position(), {5.f, 5.f, 5.f});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
    Transform& other = headless.Create("Other").transform();
    other.SetPosition({0.f, 5.f, 0.f});
    other.SetEulerAngles({0.f, 0.f, 45.f});
    child.SetPosition({1.f, 1.f, 1.f});

    child.SetParent(&other, true);
    ExpectNear(child.position(), {1.f, 1.f, 1.f});
    // The new parent is rolled by 45 degrees, so keeping the unrotated world pose requires a
    // compensating local rotation.
    EXPECT_NEAR(Angle(child.rotation(), Quaternion(1.f, 0.f, 0.f, 0.f)), 0.f, 1e-3f);

    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), child.position());  // parent at the origin, unrotated

    // A parent inside the object's own subtree is refused.
    child.SetParent(nullptr);
    // Allowed, because the child is a root by now. It sets up the loop that the next call would
    // close, and that call must leave the child without a parent.
    parent.SetParent(&child);
    child.SetParent(&parent);
    EXPECT_EQ(child.parent(), nullptr);
    EXPECT_TRUE(headless.log().Contains("own descendant"));
}

TEST_F(TransformTest, HooksOfAMoveSeeTheKeptWorldPoseAndKeepWhatTheySet)
{
    // Notes the world position its hook sees, then moves the object up by one.
    class Lifter : public Behaviour {
    public:
        void OnEnable() override { Lift(); }
        void OnDisable() override { Lift(); }
        void Lift()
        {
            // Reads before writing, so the test learns which pose the hook found, while the raised
            // position shows whether the move overwrites what the hook set.
            seen = transform().position();
            transform().SetPosition(seen + Vector3(0.f, 1.f, 0.f));
            ++calls;
        }
        Vector3 seen{0.f};
        int calls = 0;
    };
    struct Case {
        const char* name;
        bool fromActive;  // the old parent's state; the new parent has the other
    };
    for (const Case c : {Case{"activated by the move", false}, Case{"deactivated by the move", true}}) {
        SCOPED_TRACE(c.name);
        GameObject& from = headless.Create("From");
        GameObject& to = headless.Create("To");
        from.transform().SetPosition({10.f, 0.f, 0.f});
        to.transform().SetPosition({-4.f, 2.f, 0.f});
        // The new parent differs in position and rotation, so merely keeping the local (1,0,0)
        // would put the mover at (-4,2,-1) and not at (11,0,0).
        to.transform().SetEulerAngles({0.f, 90.f, 0.f});
        GameObject& mover = headless.Create("Mover", &from.transform());
        mover.transform().SetLocalPosition({1.f, 0.f, 0.f});
        from.SetActive(c.fromActive);
        to.SetActive(!c.fromActive);
        auto& lifter = mover.AddComponent<Lifter>();
        // When the old parent is active, adding the component already runs OnEnable, which counts
        // once and lifts the object. Resetting the count and position gives both cases the same
        // start.
        lifter.calls = 0;
        mover.transform().SetPosition({11.f, 0.f, 0.f});

        mover.transform().SetParent(&to.transform(), true);
        EXPECT_EQ(lifter.calls, 1);
        ExpectNear(lifter.seen, {11.f, 0.f, 0.f});
        ExpectNear(mover.transform().position(), {11.f, 1.f, 0.f});
        Object::Destroy(&from);
        Object::Destroy(&to);
        headless.Step();
    }
}

TEST_F(TransformTest, ChildOrderAndLookUpByNameAndPath)
{
    Transform& second = headless.Create("Second", &parent).transform();
    Transform& leaf = headless.Create("Leaf", &second).transform();
    EXPECT_EQ(parent.childCount(), 2);
    EXPECT_EQ(second.GetSiblingIndex(), 1);
    second.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &second);
    // An index past the last child gives null, here 5 with two children.
    EXPECT_EQ(parent.GetChild(5), nullptr);
    EXPECT_EQ(parent.Find("Second/Leaf"), &leaf);
    EXPECT_EQ(parent.Find("Leaf"), nullptr);  // Find looks at direct children only
    EXPECT_EQ(parent.FindDeep("Leaf"), &leaf);
    EXPECT_EQ(parent.Find("Second/Nope"), nullptr);
    EXPECT_EQ(&leaf.root(), &parent);
    EXPECT_TRUE(leaf.IsChildOf(parent));
}

TEST_F(TransformTest, EulerAnglesRoundTrip)
{
    child.SetLocalEulerAngles({30.f, 45.f, 60.f});
    ExpectNear(child.localEulerAngles(), {30.f, 45.f, 60.f}, 1e-3f);
    child.SetLocalEulerAngles({-10.f, 200.f, 5.f});
    // Angles are read back in the range from 0 up to 360, so -10 returns as 350 while 200 is
    // unchanged.
    ExpectNear(child.localEulerAngles(), {350.f, 200.f, 5.f}, 1e-3f);
}

TEST_F(TransformTest, LookUpsFindComponentsOnInactiveDescendants)
{
    struct Marker : Behaviour {};
    GameObject& hidden = headless.Create("Hidden", &child);
    hidden.SetActive(false);
    auto& marker = hidden.AddComponent<Marker>();
    // Inactive objects are included by default; passing false leaves them out. The upward search
    // begins at the object itself, so it returns its own transform and not the parent's.
    EXPECT_EQ(parent.gameObject().GetComponentInChildren<Marker>(), &marker);
    EXPECT_EQ(parent.gameObject().GetComponentInChildren<Marker>(false), nullptr);
    EXPECT_EQ(hidden.GetComponentInParent<Transform>(), &hidden.transform());
}
