#pragma once

#include <memory>
#include <string>

#include "game/DorskExtension/Common/BaseState.h"
#include "game/DorskExtension/Common/StateFactory.h"

namespace DorskExtension::Common {

// Keeps the current and the previous state of one target. The owner forwards its per-frame and
// physics steps to CurrentState().
//
// It starts with two plain BaseState objects as current and previous (Enter() has run on the
// current one), so both are never null. Not copyable: states point into the machine's factory.
template <class T>
class StateMachine {
public:
    explicit StateMachine(T* target)
        : initialPrev_(std::make_unique<BaseState<T>>()),
          initialCurrent_(std::make_unique<BaseState<T>>()),
          factory_(target)
    {
        prev_ = initialPrev_.get();
        current_ = initialCurrent_.get();
        current_->Enter();
    }

    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    BaseState<T>* CurrentState() const { return current_; }
    BaseState<T>* PrevState() const { return prev_; }

    // In order: the name, Exit() on the current state, S from the factory (created on first use),
    // Enter() on S, the old current state becomes the previous one. Changing to the current state
    // exits and re-enters it and makes it its own previous state.
    template <class S>
    void ChangeState()
    {
        CurrentStateName = std::string(StateFactory<T>::template TypeName<S>());
        current_->Exit();
        BaseState<T>* next = factory_.template GetState<S>();
        next->Enter();
        prev_ = current_;
        current_ = next;
    }

    // Exit() on the current state, Enter() on the previous one, which becomes current. The previous
    // state stays as it is (so two calls in a row re-enter the same state) and CurrentStateName is
    // left unchanged.
    void BackToPrevState()
    {
        current_->Exit();
        prev_->Enter();
        current_ = prev_;
    }

    // Full type name of the state last passed to ChangeState; empty before the first change.
    std::string CurrentStateName;

private:
    std::unique_ptr<BaseState<T>> initialPrev_;
    std::unique_ptr<BaseState<T>> initialCurrent_;
    StateFactory<T> factory_;
    BaseState<T>* current_ = nullptr;
    BaseState<T>* prev_ = nullptr;
};

}  // namespace DorskExtension::Common
