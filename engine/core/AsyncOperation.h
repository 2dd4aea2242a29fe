#pragma once

#include <functional>
#include <memory>

namespace engine {

// A request that completes on a later frame (scene loads and unloads, resource loads). Poll isDone()
// once per frame, or wait on it in a routine: auto done = [op] { return op->isDone(); }; co_await
// WaitUntil(done);
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : 0.f; }
    // Called once, on the frame the operation completes.
    std::function<void()> completed;

protected:
    friend class World;
    void Complete()
    {
        done_ = true;
        if (completed) completed();
    }

private:
    bool done_ = false;
};

}  // namespace engine
