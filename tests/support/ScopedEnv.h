#pragma once

#include <optional>
#include <string>

namespace tavrin::test {

// Sets an environment variable (or unsets it for a null value) for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace tavrin::test
