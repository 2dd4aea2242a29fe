/*
 * Turns a std::type_info into readable text with the ABI demangler, falling back to the raw name
 * when that fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc; free accepts the null of a failure.
    std::free(demangled);
    return name;
}

std::string ShortTypeName(const std::type_info& type)
{
    std::string name = TypeName(type);
    size_t templateStart = name.find('<');
    // Searches back from the first '<', so "a::List<b::C>" becomes "List<b::C>".
    size_t lastColon = name.rfind("::", templateStart);
    return lastColon == std::string::npos ? name : name.substr(lastColon + 2);
}

}  // namespace engine
