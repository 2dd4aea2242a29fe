/*
 * Checks the tool that renders one camera to a picture and saves it as a file in the capture
 * directory. A save settles on a file name and directory, captures the camera on the exporter's
 * own object and writes the result; a refused name or a missing camera ends it with a log message
 * and no file. The fixture points the directory setting at a temporary folder, so the tests can
 * look at exactly what was written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlBackend.h"
#include "game/DorskExtension/DevTools/ExportTexture.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using DorskExtension::DevTools::ExportTexture;
namespace fs = std::filesystem;

namespace {

class ExportTextureTest : public ::testing::Test {
protected:
    ExportTextureTest() { setenv(ExportTexture::kCaptureDirVariable, captures.string().c_str(), 1); }
    // The variable belongs to the whole process, so it is removed again to keep it from reaching
    // later tests.
    ~ExportTextureTest() override { unsetenv(ExportTexture::kCaptureDirVariable); }

    // Puts the camera and the exporter on the same object, because the exporter uses the camera
    // beside it. A camera with a higher depth is drawn later.
    ExportTexture& CameraWithExporter(Color background, float depth)
    {
        GameObject& object = headless.Create("AvatarCamera");
        auto& camera = object.AddComponent<Camera>();
        camera.SetBackgroundColor(background);
        camera.SetDepth(depth);
        return object.AddComponent<ExportTexture>();
    }

    tavrin::test::HeadlessWorld headless;
    tavrin::test::TempDir outside;
    // Built from outside and so declared after it. The directory is only named here, not created,
    // which lets tests check that a failed export does not make it.
    fs::path captures = outside.path() / "captures";
};

}  // namespace

TEST_F(ExportTextureTest, NamesThatCouldLeaveTheDirectoryAreRefused)
{
    const fs::path dir = "/data/captures";
    const struct {
        const char* name;
        const char* extension;
        bool accepted;
    } cases[] = {
        {"SkinAvatar", "png", true},    {"skin.v2", "png", true},
        {"Avatar 3", "png", true},      {"../SkinAvatar", "png", false},
        {"..", "png", false},           {".", "png", false},
        {"a..b", "png", false},         {"sub/SkinAvatar", "png", false},
        {"/etc/passwd", "png", false},  {"sub\\SkinAvatar", "png", false},
        {"C:SkinAvatar", "png", false}, {"", "png", false},
        {"SkinAvatar", "", false},      {"SkinAvatar", "png/../../x", false},
        {"SkinAvatar", "/png", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " . " + c.extension);
        const auto target = ExportTexture::ResolveTarget(dir, c.name, c.extension);
        ASSERT_EQ(target.has_value(), c.accepted);
        if (target) {
            // The parent has to be the directory itself, so an accepted name cannot lead to a
            // subfolder either.
            EXPECT_EQ(target->parent_path(), dir);
            EXPECT_EQ(target->filename().string(), std::string(c.name) + "." + c.extension);
        }
    }
}

TEST_F(ExportTextureTest, RefusedNameWritesNothing)
{
    ExportTexture& exporter = CameraWithExporter(Color(1.f), 0.f);
    exporter.fileName = "../escaped";
    EXPECT_FALSE(exporter.SaveTexture());
    EXPECT_TRUE(headless.log().Contains("ExportTexture: refused file name '../escaped.png'"));
    EXPECT_FALSE(fs::exists(captures));
    // Seen from the captures folder, ../escaped.png would land here, one level up.
    EXPECT_FALSE(fs::exists(outside.path() / "escaped.png"));
}

TEST_F(ExportTextureTest, DirectoryComesFromTheSettingElseTheDataDirectory)
{
    EXPECT_EQ(ExportTexture::CaptureDirectory(), captures);
    // The setting is read on each call and not remembered, so the change takes effect at once.
    setenv(ExportTexture::kCaptureDirVariable, "", 1);
    EXPECT_EQ(ExportTexture::CaptureDirectory(), headless.dataDir() / "captures");
    unsetenv(ExportTexture::kCaptureDirVariable);
    EXPECT_EQ(ExportTexture::CaptureDirectory(), headless.dataDir() / "captures");
}

TEST_F(ExportTextureTest, NeedsAnEnabledCameraOnItsObject)
{
    auto& exporter = headless.Create("NoCamera").AddComponent<ExportTexture>();
    EXPECT_FALSE(exporter.SaveTexture());
    EXPECT_TRUE(headless.log().Contains("ExportTexture: no enabled camera on 'NoCamera'"));
    EXPECT_FALSE(fs::exists(captures));
}

TEST_F(ExportTextureTest, WritesOnlyItsOwnCameraToAPngInTheCaptureDirectory)
{
    // Drawing needs an OpenGL context; a machine that cannot provide one skips the test instead of
    // failing it.
    if (!GlBackend::CreateOffscreen(4, 4))
        GTEST_SKIP() << "no offscreen OpenGL (EGL surfaceless) on this machine";
    // Another camera drawn later (higher depth) must not cover the exported picture.
    ExportTexture& exporter = CameraWithExporter(Color(1.f, 0.f, 0.f, 1.f), 0.f);
    GameObject& other = headless.Create("MainCamera");
    other.AddComponent<Camera>().SetBackgroundColor(Color(0.f, 0.f, 1.f, 1.f));
    other.GetComponent<Camera>()->SetDepth(5.f);

    const Image picture = exporter.Capture();
    ASSERT_FALSE(picture.empty());
    // The two backgrounds share no channel: red 1 and blue 0 at the centre mean the exporter's
    // camera, while the other one would give the reverse.
    const Color centre = picture.GetPixel(picture.width / 2, picture.height / 2);
    EXPECT_NEAR(centre.r, 1.f, 0.01f);
    EXPECT_NEAR(centre.b, 0.f, 0.01f);

    ASSERT_TRUE(exporter.SaveTexture());
    const fs::path file = captures / "SkinAvatar.png";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    // A PNG file opens with a non-text byte followed by the letters PNG, so the comparison starts
    // at the second byte.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // A second export replaces the file.
    const auto firstSize = fs::file_size(file);
    ASSERT_TRUE(exporter.SaveTexture());
    EXPECT_EQ(fs::file_size(file), firstSize);
    // Counts the directory's entries: after two exports there is one, so neither a numbered copy
    // nor a temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(captures), fs::directory_iterator()), 1);
}
