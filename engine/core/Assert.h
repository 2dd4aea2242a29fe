#pragma once

#include <string_view>

namespace engine::detail {
// Logs "Broken invariant at <file>:<line>: <condition> (<message>)"; stops a debug build.
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line);
}  // namespace engine::detail

// The file's own name: the build tree's path must not end up in the shipped binary.
#ifdef __FILE_NAME__
#define TAVRIN_FILE_NAME __FILE_NAME__
#else
#define TAVRIN_FILE_NAME __FILE__
#endif

// Checks an invariant of the engine's own state (never outside input: that gets a clear error).
// A debug build stops at a broken one; a release build logs it with the place and goes on, so the
// caller still follows it with its safe fallback.
#define TAVRIN_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)   \
                 : ::engine::detail::AssertFailed(#condition, message, TAVRIN_FILE_NAME, __LINE__))
