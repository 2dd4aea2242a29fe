#include <gtest/gtest.h>

#include "content/art/ArtSprites.h"
#include "engine/render/Texture.h"

// Icons are painted when first drawn or read, not when the library is made, and a picture let go
// after upload is painted again the same.
TEST(ArtSpritesTest, IconsArePaintedOnFirstReadAndAgainTheSame)
{
    const auto sprite = content::ArtSprites::Draw("Hats/Crown");
    ASSERT_NE(sprite, nullptr);
    const auto& texture = *sprite->texture();
    EXPECT_FALSE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.width(), content::ArtSprites::kSize);
    const std::vector<uint8_t> first = texture.pixels32();
    int opaque = 0;
    for (size_t i = 3; i < first.size(); i += 4) opaque += first[i] > 200;
    EXPECT_GT(opaque, 500);
    texture.ReleasePixels();
    EXPECT_FALSE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.pixels32(), first);
}
