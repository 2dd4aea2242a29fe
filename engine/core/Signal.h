#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// A multicast callback list, used for the game's events (joystick moved, time up, scan toggled...).
//
// Contract:
// - Handlers run in the order they were added. Adding the same handler twice calls it twice.
// - Invoke runs over a snapshot of the list taken when the raise starts: a handler may add or
//   remove handlers (itself included) while it runs. Handlers added during a raise are first called
//   on the next raise; a handler removed during a raise, before its turn, is not called.
// - A handler that throws is caught and logged as an error; the remaining handlers still run.
// - Raising with no handler does nothing.
// - Member-function handlers keep their (object, method) identity, so they can be removed the way
//   they were added, one occurrence at a time (the most recent first), or all at once per object
//   with RemoveAll. A listener must call RemoveAll(this) (or Remove) before it is destroyed: a raise
//   must never reach a destroyed object.
// - Connection ids are unique per signal and never 0; 0 means "no connection".
// - Not thread-safe: add, remove and raise from one thread.
//
// Allocation: the list is a copy-on-write vector of shared entries. Invoke never allocates (it
// only takes a reference on the current vector). Add/Remove edit the vector in place unless a raise
// is in progress, in which case they copy it first, so the running raise keeps its snapshot.
template <class... Args>
class Signal {
public:
    using Connection = std::uint64_t;
    using Handler = std::function<void(Args...)>;

    Signal() = default;
    // Copying would share entries (and their removed flags) between two lists; moves are fine.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&& other) noexcept
    {
        if (this != &other) {
            Clear();
            entries_ = std::move(other.entries_);
            nextId_ = other.nextId_;
        }
        return *this;
    }
    // A signal destroyed during its own raise (its owner closed by a handler) calls no further
    // handler.
    ~Signal() { Clear(); }

    // Adds a handler; returns its connection, or 0 (nothing added) for an empty function.
    Connection Add(Handler handler) { return AddEntry(std::move(handler), nullptr, MethodKey{}); }

    // Adds a handler owned by `owner` (for example a lambda capturing it), so RemoveAll(owner)
    // removes it too. Returns 0 for an empty function.
    Connection Add(const void* owner, Handler handler)
    {
        return AddEntry(std::move(handler), owner, MethodKey{});
    }

    // Binds a member function; `object` must outlive the binding (remove it before destruction).
    // Returns 0 when object or method is null.
    template <class T>
    Connection Add(T* object, void (T::*method)(Args...))
    {
        if (object == nullptr || method == nullptr) return 0;
        return AddEntry([object, method](Args... args) { (object->*method)(args...); }, object,
                        KeyOf(method));
    }

    // Removes the handler with this connection; false when it is not (or no longer) in the list.
    bool Remove(Connection connection)
    {
        if (connection == 0) return false;
        return RemoveLast([connection](const Entry& e) { return e.id == connection; });
    }

    // Removes one occurrence of exactly this (object, method) pair, the most recently added one.
    template <class T>
    bool Remove(T* object, void (T::*method)(Args...))
    {
        if (object == nullptr || method == nullptr) return false;
        const MethodKey key = KeyOf(method);
        const void* owner = object;
        return RemoveLast([owner, &key](const Entry& e) { return e.owner == owner && e.method == key; });
    }

    // Removes every handler bound to `owner` (member functions and owned lambdas). Pass the same
    // pointer that was given to Add.
    void RemoveAll(const void* owner)
    {
        if (owner == nullptr || !entries_) return;
        List& list = Writable();
        std::erase_if(list, [owner](const std::shared_ptr<Entry>& e) {
            if (e->owner != owner) return false;
            e->removed = true;
            return true;
        });
    }

    // Removes every handler.
    void Clear()
    {
        if (!entries_) return;
        for (const auto& e : *entries_) e->removed = true;
        entries_.reset();
    }

    // Discards every earlier handler and keeps just this one (a plain assignment of the event).
    Connection Set(Handler handler)
    {
        Clear();
        return Add(std::move(handler));
    }

    std::size_t Count() const { return entries_ ? entries_->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // Calls every handler with the same arguments (copied for each handler taking them by value).
    void Invoke(Args... args) const
    {
        // Holding the vector keeps every entry (and its function) alive for the whole raise, even
        // when a handler removes itself or destroys the object that owns this signal.
        const std::shared_ptr<List> snapshot = entries_;
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            if (entry->removed) continue;
            try {
                entry->handler(args...);
            } catch (const std::exception& e) {
                Log::Error(std::string("Signal: a handler threw: ") + e.what());
            } catch (...) {
                Log::Error("Signal: a handler threw a non-standard exception");
            }
        }
    }

    void operator()(Args... args) const { Invoke(args...); }

private:
    // Room for a member pointer; 16 bytes under the Itanium ABI, up to 24 for MSVC's virtual bases.
    using MethodKey = std::array<unsigned char, 24>;

    struct Entry {
        Connection id = 0;
        Handler handler;
        const void* owner = nullptr;
        MethodKey method{};
        bool removed = false;
    };
    using List = std::vector<std::shared_ptr<Entry>>;

    template <class M>
    static MethodKey KeyOf(M method)
    {
        static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer larger than the identity key");
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    Connection AddEntry(Handler handler, const void* owner, const MethodKey& method)
    {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>();
        entry->id = nextId_++;
        entry->handler = std::move(handler);
        entry->owner = owner;
        entry->method = method;
        Writable().push_back(std::move(entry));
        return nextId_ - 1;
    }

    template <class Match>
    bool RemoveLast(Match match)
    {
        if (!entries_) return false;
        const List& list = *entries_;
        const auto it = std::find_if(list.rbegin(), list.rend(), [&](const auto& e) { return match(*e); });
        if (it == list.rend()) return false;
        const auto index = static_cast<std::ptrdiff_t>(std::distance(it, list.rend()) - 1);
        list[static_cast<std::size_t>(index)]->removed = true;
        List& writable = Writable();
        writable.erase(writable.begin() + index);
        return true;
    }

    // The list to edit: the current one when no raise holds it, otherwise a private copy.
    List& Writable()
    {
        if (!entries_) {
            entries_ = std::make_shared<List>();
        } else if (entries_.use_count() > 1) {
            entries_ = std::make_shared<List>(*entries_);
        }
        return *entries_;
    }

    std::shared_ptr<List> entries_;
    Connection nextId_ = 1;
};

}  // namespace engine
