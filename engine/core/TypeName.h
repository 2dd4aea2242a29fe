#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable name of a type ("DorskExtension::Common::PoolObjects").
std::string TypeName(const std::type_info& type);
// The name without its namespaces ("PoolObjects").
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
