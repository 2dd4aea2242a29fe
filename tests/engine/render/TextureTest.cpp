#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "support/HeadlessWorld.h"

using namespace engine;

// A texture with a source is painted on its first read only, may leave memory after upload and is
// painted again when read next; an edit makes the copy in memory the picture.
TEST(TextureTest, PixelSourceRunsOnFirstReadAndAgainAfterRelease)
{
    int runs = 0;
    Texture texture(2, 1, "lazy");
    texture.SetPixelSource([&runs] {
        ++runs;
        return std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
    });
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.GetPixel(1, 0), Color(0.f, 0.f, 1.f, 128 / 255.f));
    EXPECT_EQ(texture.pixels32().size(), 8u);
    EXPECT_EQ(runs, 1);

    const uint64_t version = texture.version();
    texture.ReleasePixels();
    EXPECT_FALSE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.version(), version) << "a release is no change of picture";
    EXPECT_EQ(texture.GetPixel(0, 0), Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(runs, 2);

    texture.SetPixel(0, 0, Color(0.f, 1.f, 0.f, 1.f));
    texture.ReleasePixels();  // nothing could paint the edit again
    EXPECT_TRUE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.GetPixel(0, 0), Color(0.f, 1.f, 0.f, 1.f));
    EXPECT_EQ(runs, 2);
}

TEST(TextureTest, ReleaseKeepsPixelsThatNoSourceCanMakeAgain)
{
    Texture texture(1, 1);
    texture.Fill(Color(1.f));
    texture.ReleasePixels();
    EXPECT_TRUE(texture.HasPixelsInMemory());
    EXPECT_EQ(texture.GetPixel(0, 0), Color(1.f));
}

TEST(TextureTest, SourceOfTheWrongSizeLeavesTransparentBlackWithAnError)
{
    tavrin::test::LogCapture log;
    log.AllowErrors();
    Texture texture(2, 2, "short");
    texture.SetPixelSource([] { return std::vector<uint8_t>(3, 255); });
    EXPECT_EQ(texture.GetPixel(1, 1), Color(0.f));
    EXPECT_TRUE(log.Contains("'short': its source gave 3 bytes, 16 expected"));
}

// One byte a pixel, read as white with that alpha.
TEST(TextureTest, Alpha8HoldsCoverageOnly)
{
    Texture texture(3, 1, "coverage", TextureFormat::Alpha8);
    EXPECT_EQ(texture.bytesPerPixel(), 1);
    texture.SetPixels32({0, 51, 255});
    EXPECT_EQ(texture.pixels32().size(), 3u);
    EXPECT_EQ(texture.GetPixel(1, 0), Color(1.f, 1.f, 1.f, 0.2f));
    texture.SetPixel(0, 0, Color(0.3f, 0.3f, 0.3f, 1.f));
    EXPECT_EQ(texture.GetPixel(0, 0), Color(1.f));
}
