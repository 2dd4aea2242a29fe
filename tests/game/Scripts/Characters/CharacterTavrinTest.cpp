/*
 * Exercises the base character through a small derived class that records which virtual slots are
 * reached. Blows enter through BeAttacked and are routed by kind; a swing starts in
 * OnHitAttackableObject, lands on the clip's Attack event and finishes on EndAttack, both
 * delivered by the relay of the model. Taking a model with GetAnimationController ties the two
 * together, and Revive puts the character in play, so tests that need a working swing do both
 * first. The rest covers what must not outlive a character: delayed calls, opponent references and
 * relay handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "support/HeadlessWorld.h"
#include "tests/game/Scripts/Characters/CharacterModel.h"

using namespace engine;
using DorskExtension::Common::PoolObjects;
using DorskExtension::Common::RecylableObject;
using tavrin::test::HeadlessWorld;

namespace {

// The smallest real character: it records what the base routes to its virtual slots.
class TestCharacter : public CharacterTavrin {
public:
    void KnockBack(CharacterTavrin* agent) override { knockedBy.push_back(agent); }
    void GetStun(CharacterTavrin* agent) override
    {
        (void)agent;
        // Writes an error to the log, which the tests count to learn whether a stun got through.
        LogNotImplemented("GetStun");
    }
    void BeKilled(CharacterTavrin* agent) override
    {
        // Recorded before the base runs, so the list shows the calls that reached this slot
        // whatever the base then does.
        killedBy.push_back(agent);
        CharacterTavrin::BeKilled(agent);
    }
    void StartPlay() override
    {
        // Reached from Revive. Setting isActiving here is what lets CanActing turn true; the count
        // shows how often play was started.
        ++startPlays;
        isActiving = true;
    }
    void OnEndAttackEvent() override { ++endAttacks; }

    using CharacterTavrin::DelayedCall;
    using CharacterTavrin::GetAnimationController;
    using CharacterTavrin::GetWeapon;
    using CharacterTavrin::OnHitAttackableObject;
    using CharacterTavrin::SetIsVisible;

    std::vector<CharacterTavrin*> knockedBy;
    std::vector<CharacterTavrin*> killedBy;
    int startPlays = 0;
    int endAttacks = 0;
};

// Adds nothing of its own: it gives the effect prefab a poolable component to be spawned by.
class Effect : public RecylableObject {};

class CharacterTavrinTest : public ::testing::Test {
protected:
    // The collider goes on before the character, which looks for it while being created. The model
    // is a child of the bot's body, and other gets neither collider nor model, so it serves as the
    // bare case.
    CharacterTavrinTest()
    {
        pool = &headless.Create("Pool").AddComponent<PoolObjects>();
        GameObject& body = headless.Create("Bot");
        collider = &body.AddComponent<BoxCollider>();
        bot = &body.AddComponent<TestCharacter>();
        model = tavrin::test::MakeCharacterModel(headless.world(), tavrin::test::CharacterAnimator(),
                                                 &body.transform());
        other = &headless.Create("Other").AddComponent<TestCharacter>();
    }

    // A bot in play with its model taken, as a derived character's set-up leaves it.
    void Ready()
    {
        // The model is taken first, so the handlers for a swing are in place when play starts.
        bot->GetAnimationController(&model.object->transform());
        bot->Revive();
    }

    // Stays the first member: the constructor and the pointers below all depend on objects in its
    // world.
    HeadlessWorld headless;
    PoolObjects* pool = nullptr;
    BoxCollider* collider = nullptr;
    TestCharacter* bot = nullptr;
    TestCharacter* other = nullptr;
    tavrin::test::CharacterModel model;
};

}  // namespace

TEST_F(CharacterTavrinTest, StartsAliveVisibleIdleWithItsOwnCollider)
{
    EXPECT_EQ(bot->mainCollider, collider);
    // No collider on the object is a valid case and leaves the field null.
    EXPECT_EQ(other->mainCollider, nullptr);
    EXPECT_TRUE(bot->IsAlive());
    EXPECT_TRUE(bot->IsVisible());
    EXPECT_TRUE(bot->CanAttack());
    EXPECT_FALSE(bot->CanActing()) << "not in play until started";
    EXPECT_EQ(bot->GetID(), bot->GetInstanceID());
    EXPECT_NE(bot->GetID(), other->GetID());

    bot->SetIsLastCharacterInTeam(true);
    EXPECT_TRUE(bot->IsSlowDownWhenAttack());
}

TEST_F(CharacterTavrinTest, BlowsGoToTheirSlotsOnlyWhileVisibleAndAlive)
{
    // Called through the interface, the way an attacker sees its target.
    IAttackableObjectTavrin& target = *bot;
    target.BeAttacked(other, AttackType::KnockBack);
    EXPECT_EQ(bot->knockedBy, (std::vector<CharacterTavrin*>{other}));

    // Cleared so that the error count further down starts with this stun.
    headless.log().Clear();
    target.BeAttacked(other, AttackType::Stun);
    EXPECT_TRUE(headless.log().Contains("GetStun is not implemented"));
    EXPECT_TRUE(bot->IsAlive());

    // Invisible: nothing lands, whatever the kind.
    bot->SetIsVisible(false);
    EXPECT_FALSE(bot->CanAttack());
    for (AttackType type : {AttackType::Kill, AttackType::KnockBack, AttackType::Stun}) {
        target.BeAttacked(other, type);
    }
    EXPECT_TRUE(bot->IsAlive());
    EXPECT_EQ(bot->knockedBy.size(), 1u);
    // Still the one error from the visible stun above; a stun that got through while invisible
    // would make it 2.
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 1u);

    // Two kills in one frame: the second finds it dead, and a dead body takes no blow at all.
    bot->SetIsVisible(true);
    target.BeAttacked(other, AttackType::Kill);
    // The second killer is a different character, so the record tells which of the two blows
    // counted.
    target.BeAttacked(bot, AttackType::Kill);
    target.BeAttacked(other, AttackType::KnockBack);
    EXPECT_EQ(bot->killedBy, (std::vector<CharacterTavrin*>{other}));
    EXPECT_FALSE(bot->IsAlive());
    EXPECT_FALSE(bot->CanAttack());
    EXPECT_EQ(bot->knockedBy.size(), 1u);
}

TEST_F(CharacterTavrinTest, DeathSpawnsTheEffectThroughThePoolAndReviveRestoresPlay)
{
    // The effect is only a prefab until the character dies; the bot is moved off the origin first
    // to show that the effect appears where the bot stands.
    bot->killedEffect = MakePrefab("DeathPuff", [](GameObject& root) { root.AddComponent<Effect>(); });
    bot->transform().SetPosition(Vector3(3.f, 0.f, -2.f));
    Ready();
    ASSERT_TRUE(bot->CanActing());

    bot->BeAttacked(other, AttackType::Kill);
    EXPECT_FALSE(bot->IsAlive());
    EXPECT_FALSE(bot->CanActing());
    GameObject* puff = headless.Find("DeathPuff(Clone)");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform().position(), Vector3(3.f, 0.f, -2.f));

    // Leaves an opponent and a knock-back behind on purpose, so that Revive has something to
    // clear.
    bot->SetNearestOpponent(other);
    bot->isKnockingBack = true;
    bot->Revive();
    EXPECT_TRUE(bot->IsAlive());
    EXPECT_EQ(bot->NearestOpponent(), nullptr);
    EXPECT_FALSE(bot->isKnockingBack);
    // Once from Ready and once from the Revive above.
    EXPECT_EQ(bot->startPlays, 2);
    EXPECT_TRUE(bot->CanActing());

    bot->Win();
    EXPECT_FALSE(bot->CanActing());
}

TEST_F(CharacterTavrinTest, OpponentReadsAsNoneOnceDestroyed)
{
    bot->SetNearestOpponent(other);
    EXPECT_EQ(bot->NearestOpponent(), other);
    Object::Destroy(&other->gameObject());
    // Destroy takes effect during the step. The opponent must be held as a reference that notices
    // this, as a raw pointer would still look valid.
    headless.Step();
    EXPECT_EQ(bot->NearestOpponent(), nullptr);
}

TEST_F(CharacterTavrinTest, GetAnimationControllerTakesTheModelAndEmptiesItsRelay)
{
    // Registered before the bot takes the model; the swing further down would raise this event and
    // fail the test if the handler were kept.
    model.relay->RegisterEvent("Attack", [] { FAIL() << "an earlier listener survived the model change"; });
    ASSERT_EQ(model.relay->HandlerCount("EndAttack"), 1u) << "the controller's own speed reset";

    bot->GetAnimationController(&bot->transform());  // searched from the body down
    EXPECT_EQ(bot->MainAnimationController(), model.controller);
    EXPECT_EQ(bot->AnimationEventTrigger(), model.relay);
    // One handler under each of the two names: the relay was emptied and then given the bot's own,
    // so both the listener above and the controller's speed reset are gone.
    EXPECT_EQ(model.relay->EventCount(), 2u);
    EXPECT_EQ(model.relay->HandlerCount("Attack"), 1u);
    EXPECT_EQ(model.relay->HandlerCount("EndAttack"), 1u);

    // With the controller's reset gone, the model keeps the attack speed after a swing.
    bot->Revive();
    model.controller->SetAttackSpeed(1.5f);
    bot->OnHitAttackableObject(other);
    // The limit of 120 steps makes a lost EndAttack fail the test instead of looping for ever.
    ASSERT_TRUE(headless.StepUntil([&] { return bot->endAttacks == 1; }, 120));
    EXPECT_FLOAT_EQ(model.animator->speed(), 1.5f);

    // A model without a relay keeps the trigger empty and registers nothing.
    GameObject& bare = headless.Create("Bare");
    // Has an animator and a controller but no relay, so no clip event could reach the bot.
    bare.AddComponent<Animator>();
    bare.AddComponent<CharacterAnimationControllerTavrin>();
    bot->GetAnimationController(&bare.transform());
    EXPECT_EQ(bot->AnimationEventTrigger(), nullptr);
    EXPECT_NE(bot->MainAnimationController(), nullptr);
    // The earlier swing reached its hit with no attacker mounted.
    EXPECT_TRUE(headless.log().Contains("an attack event without an attacker"));
    // Its swing could never land, so none starts.
    headless.log().Clear();
    bot->OnHitAttackableObject(other);
    EXPECT_FALSE(bot->isAttacking);
    // The refusal is reported once, and isAttacking stays false; otherwise it would never be
    // cleared again.
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 1u);
}

TEST_F(CharacterTavrinTest, SwingRunsFromTargetFoundToTheAttackEvent)
{
    Ready();
    bot->OnHitAttackableObject(other);
    EXPECT_TRUE(bot->isAttacking);
    EXPECT_FALSE(bot->CanActing());
    EXPECT_EQ(model.controller->CurrentState(), CharacterAnimState::Attack);

    // Another target while the swing is in progress is ignored.
    const int attackType = model.animator->GetInteger("AttackType");
    for (int i = 0; i < 20; ++i) bot->OnHitAttackableObject(other);
    EXPECT_EQ(model.animator->GetInteger("AttackType"), attackType);

    headless.log().Clear();
    // A swing has two stages. The Attack event clears isAttacking when the blow lands, and
    // EndAttack follows later in the clip, so each is waited for separately.
    ASSERT_TRUE(headless.StepUntil([&] { return !bot->isAttacking; }, 120));
    // The blow itself belongs to the attacker; this model carries none.
    EXPECT_TRUE(headless.log().Contains("an attack event without an attacker"));
    EXPECT_EQ(bot->endAttacks, 0) << "the swing lands before it ends";
    ASSERT_TRUE(headless.StepUntil([&] { return bot->endAttacks == 1; }, 120));
    EXPECT_TRUE(bot->CanActing());
    EXPECT_TRUE(model.animator->IsInState("Idle"));
}

TEST_F(CharacterTavrinTest, NoSwingStartsWhenLockedOutOfPlayOrWithoutAModel)
{
    struct Case {
        const char* what;
        bool locked, activing, alive, knockingBack;
    };
    // Each row breaks exactly one condition and leaves the others fit for a swing, so a failure
    // names the check that let it through.
    const Case cases[] = {
        {"attacks locked", true, true, true, false},
        {"not in play", false, false, true, false},
        {"dead", false, true, false, false},
        {"knocked back", false, true, true, true},
    };
    Ready();
    for (const Case& c : cases) {
        // Revive comes first because it clears the death and knock-back of the row before and sets
        // isActiving, which would overwrite the values of this row if it ran later.
        bot->Revive();
        bot->isLockedAttack = c.locked;
        bot->isActiving = c.activing;
        bot->isKnockingBack = c.knockingBack;
        // Death has no flag to set here, so it is brought about by a real blow, which lands
        // because Revive has just made the bot alive.
        if (!c.alive) bot->BeAttacked(other, AttackType::Kill);
        bot->OnHitAttackableObject(other);
        EXPECT_FALSE(bot->isAttacking) << c.what;
        EXPECT_NE(model.controller->CurrentState(), CharacterAnimState::Attack) << c.what;
    }

    // A character that never took a model cannot finish a swing, so it does not start one.
    other->Revive();
    headless.log().Clear();
    other->OnHitAttackableObject(bot);
    EXPECT_FALSE(other->isAttacking);
    EXPECT_TRUE(other->CanActing());
    EXPECT_EQ(headless.log().Count(LogLevel::Error), 1u);
}

TEST_F(CharacterTavrinTest, DelayedCallsDieWithResetAndRecycling)
{
    int calls = 0;
    bot->DelayedCall(
        0.5f, [&] { ++calls; }, false);
    headless.StepSeconds(1.0);
    EXPECT_EQ(calls, 1);

    bot->DelayedCall(
        0.5f, [&] { ++calls; }, false);
    // Comes before the 0.5 s are over, so the waiting call must be dropped and the count stays at
    // 1.
    bot->ResetAllState(Vector3(0.f));
    headless.StepSeconds(1.0);
    EXPECT_EQ(calls, 1);

    // Only a spawned character goes back to the pool; its calls go with it.
    PrefabRef pooled = MakePrefab("Pooled", [](GameObject& root) { root.AddComponent<TestCharacter>(); });
    auto* spawned = pool->SpawnObject<TestCharacter>(pooled, nullptr);
    ASSERT_NE(spawned, nullptr);
    spawned->DelayedCall(
        0.5f, [&] { ++calls; }, false);
    // Adds 10 instead of 1 so that the sum tells the calls apart: 1 + 10 = 11 means that only this
    // one ran, while 12 would mean the recycled character's call survived.
    other->DelayedCall(
        0.5f, [&] { calls += 10; }, false);
    spawned->Recyle();
    EXPECT_EQ(pool->WaitingCount("Pooled"), 1u);
    headless.StepSeconds(1.0);
    EXPECT_EQ(calls, 11) << "another character's call is not touched";

    // Game-time calls wait through a pause.
    bot->DelayedCall(
        0.5f, [&] { ++calls; }, false);
    // At scale 0 the second that follows adds no game time, so the 0.5 s do not run down. Back at
    // scale 1 the next second covers them and the call runs once.
    Time::SetTimeScale(0.f);
    headless.StepSeconds(1.0);
    EXPECT_EQ(calls, 11);
    Time::SetTimeScale(1.f);
    headless.StepSeconds(1.0);
    EXPECT_EQ(calls, 12);
}

TEST_F(CharacterTavrinTest, DestroyedCharacterLeavesNoHandlerOnItsModel)
{
    Ready();
    model.object->transform().SetParent(nullptr);  // the model outlives the body
    Object::Destroy(&bot->gameObject());
    headless.Step();
    // EndAttack is empty as well, since the controller's own handler was removed when the bot took
    // the model.
    EXPECT_EQ(model.relay->HandlerCount("Attack"), 0u);
    EXPECT_EQ(model.relay->HandlerCount("EndAttack"), 0u);
    model.relay->PatchEvent("Attack");  // would reach a destroyed character otherwise
}

namespace {
// A derived character's own creation and last steps, in the hooks.
class HookedCharacter : public TestCharacter {
protected:
    // Copies the field at this moment, so the test can tell that the base had already filled it.
    void SetUp() override { colliderAtSetUp = mainCollider; }
    // Reports through a pointer because the component itself is gone when the test looks. The
    // pointer must be set before the object is destroyed.
    void TearDown() override { *tornDown = true; }

public:
    engine::Collider* colliderAtSetUp = nullptr;
    bool* tornDown = nullptr;
};
}  // namespace

TEST_F(CharacterTavrinTest, DerivedCreationAndLastStepsRunAfterAndBeforeTheBase)
{
    // A local flag outside the component. The object has to be destroyed within this test, while
    // the flag still exists.
    bool tornDown = false;
    GameObject& body = headless.Create("Hooked");
    auto& box = body.AddComponent<BoxCollider>();
    auto& hooked = body.AddComponent<HookedCharacter>();
    // Can be set only now: SetUp has already run inside AddComponent, but TearDown is still to
    // come.
    hooked.tornDown = &tornDown;
    EXPECT_EQ(hooked.colliderAtSetUp, &box) << "the base found the collider before SetUp";
    Object::Destroy(&body);
    headless.Step();
    EXPECT_TRUE(tornDown);
}
