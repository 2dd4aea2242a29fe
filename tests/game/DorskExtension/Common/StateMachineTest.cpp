/*
 * Pins the order of hooks and the bookkeeping of the state machine and its factory. The recording
 * states write to a log on their owner, so one list shows calls across several states in sequence.
 * A change runs Exit on the current state, fetches the next one from the factory, which sets its
 * target only on creation, and then runs Enter. Several tests clear the log after their set-up so
 * that just the change under test is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/DorskExtension/Common/StateMachine.h"

// A named namespace (not an anonymous one) so the expected type names are the same with every
// compiler.
namespace statemachinetest {

using DorskExtension::Common::BaseState;
using DorskExtension::Common::StateFactory;
using DorskExtension::Common::StateMachine;

struct Owner {
    std::vector<std::string> log;
};

// Records every hook on the owner's log as "<name>.<hook>".
template <const char* Name>
class RecordingState : public BaseState<Owner> {
public:
    void SetTarget(Owner* target) override
    {
        // The base call stores the target and has to come first: Record reaches the log through
        // baseTarget.
        BaseState<Owner>::SetTarget(target);
        Record("SetTarget");
    }
    void Enter() override { Record("Enter"); }
    void Exit() override { Record("Exit"); }
    void LogicUpdate() override { Record("LogicUpdate"); }

private:
    void Record(const char* hook) { baseTarget->log.push_back(std::string(Name) + "." + hook); }
};

// Named arrays are used because a string literal cannot be a template argument; each array makes
// RecordingState a separate type.
constexpr char kIdle[] = "Idle";
constexpr char kRun[] = "Run";
using IdleState = RecordingState<kIdle>;
using RunState = RecordingState<kRun>;

// Overrides no hook and is not a template, so its full type name is short and predictable.
struct Hide : BaseState<Owner> {};

TEST(StateMachineTest, StartsWithTwoPlainStates)
{
    Owner owner;
    StateMachine<Owner> machine(&owner);
    ASSERT_NE(machine.CurrentState(), nullptr);
    ASSERT_NE(machine.PrevState(), nullptr);
    // A previous state exists before any change, and it is a different object from the current
    // one, so neither pointer needs a null check at the start.
    EXPECT_NE(machine.CurrentState(), machine.PrevState());
    EXPECT_TRUE(machine.CurrentStateName.empty());
    machine.CurrentState()->LogicUpdate();  // the plain base does nothing
    EXPECT_TRUE(owner.log.empty());
}

TEST(StateMachineTest, ChangeStateRunsExitCreateEnterInOrder)
{
    Owner owner;
    StateMachine<Owner> machine(&owner);
    BaseState<Owner>* initial = machine.CurrentState();

    machine.ChangeState<IdleState>();
    EXPECT_EQ(machine.PrevState(), initial);
    BaseState<Owner>* idle = machine.CurrentState();
    EXPECT_EQ(idle->baseTarget, &owner);

    machine.ChangeState<RunState>();
    EXPECT_EQ(machine.PrevState(), idle);
    machine.CurrentState()->LogicUpdate();

    machine.ChangeState<IdleState>();  // the existing Idle comes back; no second SetTarget
    EXPECT_EQ(machine.CurrentState(), idle);

    EXPECT_EQ(owner.log,
              (std::vector<std::string>{"Idle.SetTarget", "Idle.Enter", "Idle.Exit", "Run.SetTarget",
                                        "Run.Enter", "Run.LogicUpdate", "Run.Exit", "Idle.Enter"}));
}

TEST(StateMachineTest, NameIsTheFullTypeName)
{
    Owner owner;
    StateMachine<Owner> machine(&owner);
    machine.ChangeState<Hide>();
    EXPECT_EQ(machine.CurrentStateName, "statemachinetest::Hide");
    // Two instances of one template must still get different names, so the template argument has
    // to be part of the name.
    EXPECT_NE(StateFactory<Owner>::TypeName<IdleState>(), StateFactory<Owner>::TypeName<RunState>());
}

TEST(StateMachineTest, ChangingToTheCurrentStateMakesItItsOwnPrevious)
{
    Owner owner;
    StateMachine<Owner> machine(&owner);
    machine.ChangeState<IdleState>();
    owner.log.clear();
    // The state is left and entered again rather than skipped. As it already exists there is no
    // second SetTarget in the log, and the previous state is now the same object.
    machine.ChangeState<IdleState>();
    EXPECT_EQ(machine.CurrentState(), machine.PrevState());
    EXPECT_EQ(owner.log, (std::vector<std::string>{"Idle.Exit", "Idle.Enter"}));
}

TEST(StateMachineTest, BackToPrevStateKeepsPrevAndName)
{
    Owner owner;
    StateMachine<Owner> machine(&owner);
    machine.ChangeState<IdleState>();
    BaseState<Owner>* idle = machine.CurrentState();
    machine.ChangeState<RunState>();
    const std::string runName = machine.CurrentStateName;
    owner.log.clear();

    // Before the call current is Run and previous is Idle. Afterwards both are Idle while the name
    // still says Run: going back moves only the current state, so CurrentStateName does not follow
    // it.
    machine.BackToPrevState();
    EXPECT_EQ(machine.CurrentState(), idle);
    EXPECT_EQ(machine.PrevState(), idle);
    EXPECT_EQ(machine.CurrentStateName, runName);

    // A second call exits and re-enters the same state.
    machine.BackToPrevState();
    EXPECT_EQ(machine.CurrentState(), idle);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"Run.Exit", "Idle.Enter", "Idle.Exit", "Idle.Enter"}));
}

TEST(StateMachineTest, FactoryCreatesEachStateOnce)
{
    Owner owner;
    StateFactory<Owner> factory(&owner);
    BaseState<Owner>* first = factory.GetState<IdleState>();
    EXPECT_EQ(factory.GetState<IdleState>(), first);
    EXPECT_NE(factory.GetState<RunState>(), first);
    // Fetching a state sets its target but does not enter it; Enter is left to the machine.
    EXPECT_EQ(owner.log, (std::vector<std::string>{"Idle.SetTarget", "Run.SetTarget"}));
}

}  // namespace statemachinetest
