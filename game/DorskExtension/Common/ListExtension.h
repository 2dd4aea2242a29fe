#pragma once

#include <vector>

#include "engine/core/Random.h"

namespace DorskExtension {

class ListExtension {
public:
    // A new list holding the same elements in the same order.
    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list)
    {
        return list;
    }

    // An element at a uniformly random index, or the type's empty value for an empty list.
    template <class T>
    static T RandomElement(const std::vector<T>& list)
    {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }
};

}  // namespace DorskExtension
