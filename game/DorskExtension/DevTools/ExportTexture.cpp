/*
 * Saves what one camera sees as a PNG. SaveTexture settles and checks the target path before
 * anything is drawn; Capture then finds the place of this object's camera in the depth-sorted list
 * and has the frame drawn offscreen through a SingleCameraBackend, which lets only the camera at
 * that place through. An empty image stands for a failed capture, and the directory is created
 * only once there is an image to write.
 */
#include "game/DorskExtension/DevTools/ExportTexture.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace DorskExtension::DevTools {

namespace {

// Passes one camera of the frame to the real backend and drops the others and the interface: the
// render system draws every camera, in order of depth, so the one wanted is picked by its place.
class SingleCameraBackend final : public engine::RenderBackend {
public:
    SingleCameraBackend(std::unique_ptr<engine::RenderBackend> inner, size_t cameraIndex)
        : inner_(std::move(inner)), wanted_(cameraIndex)
    {
    }

    const char* name() const override { return inner_->name(); }
    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    void Resize(int width, int height) override { inner_->Resize(width, height); }
    bool BeginFrame() override
    {
        // Restarts the count for each frame; otherwise a second frame would go on counting past
        // the wanted place and draw no camera.
        seen_ = 0;
        return inner_->BeginFrame();
    }
    void DrawCamera(const engine::CameraView& view, const engine::LightSettings& light) override
    {
        // The count rises for each camera, drawn or not: with wanted_ at 1 and three cameras, the
        // first is skipped, the second drawn and the third skipped.
        if (seen_++ == wanted_) inner_->DrawCamera(view, light);
    }
    void DrawUi(const std::vector<engine::UiBatch>&) override {}
    void EndFrame() override { inner_->EndFrame(); }
    engine::Image ReadPixels() override { return inner_->ReadPixels(); }

private:
    std::unique_ptr<engine::RenderBackend> inner_;
    size_t wanted_;
    size_t seen_ = 0;
};

// Accepts text only as a piece of a single file name. A single dot inside is fine, so "shot.final"
// passes, but two dots in a row are refused anywhere, even in "a..b".
bool SafePart(const std::string& part)
{
    if (part.empty() || part == "." || part.find("..") != std::string::npos) return false;
    return part.find_first_of("/\\:") == std::string::npos && part.find('\0') == std::string::npos;
}

}  // namespace

std::filesystem::path ExportTexture::CaptureDirectory()
{
    // A variable that is set but empty counts as not set.
    if (const char* dir = std::getenv(kCaptureDirVariable); dir && *dir) return std::filesystem::path(dir);
    std::filesystem::path prefs = engine::PlayerPrefs::Path();
    // An empty preference path has no parent folder to use, so the default data directory takes
    // its place.
    std::filesystem::path data =
        prefs.empty() ? engine::PlayerPrefs::DefaultDataDirectory() : prefs.parent_path();
    return data / "captures";
}

std::optional<std::filesystem::path> ExportTexture::ResolveTarget(const std::filesystem::path& directory,
                                                                  const std::string& fileName,
                                                                  const std::string& fileExtension)
{
    // The extension is checked as strictly as the name, because it too becomes part of the path
    // and could otherwise carry separators into it.
    if (!SafePart(fileName) || !SafePart(fileExtension)) return std::nullopt;
    return directory / (fileName + "." + fileExtension);
}

engine::Image ExportTexture::Capture()
{
    auto* camera = GetComponent<engine::Camera>();
    engine::RenderSystem& system = gameObject().world().Subsystem<engine::RenderSystem>();
    std::vector<engine::Camera*> ordered = system.cameras();
    // This order has to match the one the render system draws in, since the backend picks by
    // position alone. The stable sort keeps cameras of equal depth in their listed order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const engine::Camera* a, const engine::Camera* b) {
        return a->depth() < b->depth();
    });
    const auto place = std::find(ordered.begin(), ordered.end(), camera);
    // A camera that exists but is not in the render system's list ends here too, as it has no
    // place in the frame to pick.
    if (!camera || place == ordered.end()) {
        engine::Log::Error("ExportTexture: no enabled camera on '" + name() + "'");
        return {};
    }

    const int width = camera->pixelWidth();
    const int height = camera->pixelHeight();
    const auto index = static_cast<size_t>(place - ordered.begin());
    // The capture logs its own failure (no offscreen GL).
    return engine::Screenshot::Capture(gameObject().world(), width, height,
                                       [index](std::unique_ptr<engine::RenderBackend> offscreen) {
                                           // The wrapper takes ownership of the offscreen backend,
                                           // and the index is captured by value, so the callback
                                           // holds no reference to this method's locals.
                                           return std::make_unique<SingleCameraBackend>(std::move(offscreen), index);
                                       });
}

bool ExportTexture::SaveTexture()
{
    const std::filesystem::path directory = CaptureDirectory();
    const auto target = ResolveTarget(directory, fileName, fileExtension);
    if (!target) {
        engine::Log::Error("ExportTexture: refused file name '" + fileName + "." + fileExtension +
                           "' (it must stay inside " + directory.string() + ")");
        return false;
    }
    const engine::Image image = Capture();
    // The reason is already in the log by now, so nothing is added here.
    if (image.empty()) return false;

    std::error_code error;
    // The error_code form reports failure without throwing, and a directory that already exists is
    // not an error.
    std::filesystem::create_directories(directory, error);
    if (error) {
        engine::Log::Error("ExportTexture: cannot create " + directory.string() + ": " + error.message());
        return false;
    }
    if (!image.SavePNG(target->string())) return false;
    engine::Log::Info("ExportTexture: saved " + target->string());
    return true;
}

}  // namespace DorskExtension::DevTools
