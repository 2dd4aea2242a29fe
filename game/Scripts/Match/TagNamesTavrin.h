#pragma once

#include <string_view>

// Object tags used by the scenes and compared by the code.
struct TagNamesTavrin {
    // Colliders that attacks and arrows may hit.
    static constexpr std::string_view Attackable = "Attackable";
    // On seeker objects; no code compares a collider against it.
    static constexpr std::string_view Seeker = "Seeker";
    // Colliders that stop arrows.
    static constexpr std::string_view Wall = "Wall";
};
