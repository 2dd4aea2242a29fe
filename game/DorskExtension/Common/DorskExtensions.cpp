#include "game/DorskExtension/Common/DorskExtensions.h"

#include "engine/core/Application.h"

std::string DorskExtensions::ProductNameSimplified()
{
    return ProductNameSimplified(engine::Application::productName());
}

std::string DorskExtensions::ProductNameSimplified(std::string_view productName)
{
    std::string simplified(productName);
    // By hand rather than std::tolower, whose result depends on the global locale.
    for (char& c : simplified) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        else if (c == ' ')
            c = '_';
    }
    return simplified;
}
