/*
 * Keeps the old value as an optional copy, so the destructor can tell a variable that was empty
 * from one that was unset.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>

namespace tavrin::test {

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name)
{
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
}

ScopedEnv::~ScopedEnv()
{
    old_ ? setenv(name_.c_str(), old_->c_str(), 1) : unsetenv(name_.c_str());
}

}  // namespace tavrin::test
