#pragma once

namespace DorskExtension::Common {

template <class T>
class StateMachine;

// Base of the states run by StateMachine<T>. Every hook is empty here; a state overrides the ones it
// needs.
//
// | Hook          | Called by                                                        |
// |---------------|------------------------------------------------------------------|
// | SetTarget     | the factory, once, right after it creates the state              |
// | Enter         | the machine, when the state becomes current                      |
// | Exit          | the machine, when the state stops being current                  |
// | HandleInput   | the owner, forwarding its input step to CurrentState()            |
// | LogicUpdate   | the owner, forwarding its frame update to CurrentState()          |
// | PhysicsUpdate | the owner, forwarding its physics step to CurrentState()          |
template <class T>
class BaseState {
public:
    virtual ~BaseState() = default;

    virtual void SetTarget(T* target) { baseTarget = target; }
    virtual void Enter() {}
    virtual void HandleInput() {}
    virtual void LogicUpdate() {}
    virtual void PhysicsUpdate() {}
    virtual void Exit() {}

    // The object the state acts on; set by SetTarget, null before.
    T* baseTarget = nullptr;
    // For the state's own use; the machine does not set it.
    StateMachine<T>* stateMachine = nullptr;
};

}  // namespace DorskExtension::Common
