#pragma once

#include <cstdint>

// How a Timer writes its seconds: "01:02:05", "01:05" or "65".
enum class TimerType : int32_t {
    hour = 0,
    minute = 1,
    second = 2,
};
