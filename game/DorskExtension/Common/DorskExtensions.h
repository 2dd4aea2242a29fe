#pragma once

#include <string>
#include <string_view>

class DorskExtensions {
public:
    // The product name in lower case (ASCII letters only; other bytes are kept) with every space turned
    // into "_": "Hide And  Seek" gives "hide_and__seek". Takes the name until the application exposes it.
    static std::string ProductNameSimplified(std::string_view productName);
};
