/*
 * Checks the conversion of a product name into lower case with underscores, first on given strings
 * and then on the name the application reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/DorskExtension/Common/DorskExtensions.h"

namespace {

TEST(DorskExtensions, ProductNameSimplifiedLowersAndReplacesEverySpace)
{
    // Spaces are replaced one for one: two in a row give two underscores.
    EXPECT_EQ(DorskExtensions::ProductNameSimplified("Hide And  Seek 3D"), "hide_and__seek_3d");
    EXPECT_EQ(DorskExtensions::ProductNameSimplified(" Tavrin "), "_tavrin_");
    EXPECT_EQ(DorskExtensions::ProductNameSimplified("already_simple"), "already_simple");
    EXPECT_EQ(DorskExtensions::ProductNameSimplified(""), "");
    EXPECT_EQ(DorskExtensions::ProductNameSimplified("\xC3\x89QUIPE Game"),
              "\xC3\x89quipe_game");  // only ASCII changes
}

TEST(DorskExtensions, ProductNameSimplifiedReadsTheApplicationsName)
{
    // Confirms the input first, so that a renamed product fails here and not only in the
    // simplified form.
    EXPECT_EQ(engine::Application::productName(), "Tavrin");
    EXPECT_EQ(DorskExtensions::ProductNameSimplified(), "tavrin");
}

}  // namespace
