#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/render/Image.h"

namespace DorskExtension::DevTools {

// Writes what the camera on this object sees to a PNG file (shop avatars are made this way). Only
// that camera is drawn, without the interface, offscreen at the camera's pixel size.
//
// Files go only into the capture directory: $TAVRIN_CAPTURE_DIR when set and not empty, otherwise
// "<data dir>/captures" (the data dir is the folder of the open preference file, else the default
// data directory). The file is "<fileName>.<fileExtension>" there; a name or extension that is
// empty, holds a path separator, a drive colon or "..", or is "." is refused, so nothing is ever
// written outside that directory.
class ExportTexture : public engine::Behaviour {
public:
    static constexpr const char* kCaptureDirVariable = "TAVRIN_CAPTURE_DIR";

    // Renders and writes the file, creating the directory when missing and replacing a file of that
    // name. False, with one error line, on a refused name, no enabled camera on this object, no
    // offscreen GL, or a failed write.
    bool SaveTexture();
    // Only the picture: the camera drawn alone offscreen; empty (logged) without an enabled camera on
    // this object or offscreen GL.
    engine::Image Capture();

    // The directory files go to (see the class comment).
    static std::filesystem::path CaptureDirectory();
    // directory / "<fileName>.<fileExtension>", or nothing when either part is refused.
    static std::optional<std::filesystem::path> ResolveTarget(const std::filesystem::path& directory,
                                                              const std::string& fileName,
                                                              const std::string& fileExtension);

    std::string fileName = "SkinAvatar";
    std::string fileExtension = "png";
};

}  // namespace DorskExtension::DevTools
