#pragma once

#include <string>
#include <string_view>

class DorskExtensions {
public:
    // The application's product name in lower case with every space turned into "_".
    static std::string ProductNameSimplified();
    // The same for any name: lower case (ASCII letters only; other bytes are kept) with every space
    // turned into "_": "Hide And  Seek" gives "hide_and__seek".
    static std::string ProductNameSimplified(std::string_view productName);
};
