#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "game/DorskExtension/Common/BaseState.h"

namespace DorskExtension::Common {

// Creates each state class once and keeps it: every GetState<S>() of one factory returns the same S.
// The factory owns its states; pointers it returns stay valid for the factory's lifetime.
template <class T>
class StateFactory {
public:
    explicit StateFactory(T* target) : target_(target) {}

    // The stored S, created with its parameterless constructor on first use, which then gets
    // SetTarget(target).
    template <class S>
    BaseState<T>* GetState()
    {
        static_assert(std::is_base_of_v<BaseState<T>, S>, "a state must derive from BaseState<T>");
        static_assert(std::is_default_constructible_v<S>, "a state needs a parameterless constructor");
        const std::string name(TypeName<S>());
        auto it = states_.find(name);
        if (it == states_.end()) {
            it = states_.emplace(name, std::make_unique<S>()).first;
            it->second->SetTarget(target_);
        }
        return it->second.get();
    }

    // The full name of a type, with its namespaces ("Game::HideState"), as the compiler spells it.
    template <class S>
    static std::string_view TypeName()
    {
#if defined(__clang__) || defined(__GNUC__)
        // "... TypeName() [with S = Game::HideState; T = ...]" (GCC) or "... TypeName() [S =
        // Game::HideState]" (Clang).
        constexpr std::string_view signature = __PRETTY_FUNCTION__;
        constexpr std::string_view marker = "S = ";
        constexpr auto start = signature.find(marker, signature.find('[')) + marker.size();
        constexpr auto end = signature.find_first_of(";]", start);
        return signature.substr(start, end - start);
#else
        return typeid(S).name();
#endif
    }

private:
    T* target_;
    std::map<std::string, std::unique_ptr<BaseState<T>>, std::less<>> states_;
};

}  // namespace DorskExtension::Common
