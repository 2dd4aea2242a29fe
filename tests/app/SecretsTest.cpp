/*
 * Runs the game binary through a shell with recognisable values in its secret settings, then
 * searches what it printed and the files left in its data folder for them. One headless run fills
 * the folder and two report runs read it back, so the three share a folder and their order
 * matters. The checks that ads ran come first, because finding no secret proves little if the
 * settings were never used.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Scripts/Services/MaxMediationController.h"
#include "support/HeadlessWorld.h"

namespace {

// The redirection folds the error stream into the returned text, so a value printed there is
// searched too. The result is empty if the pipe cannot be opened, and the exit status is dropped.
std::string RunCommand(const std::string& command)
{
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
    pclose(pipe);
    return output;
}

std::string ReadAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The game is run with marker values in every secret setting; no output and no file it writes may
// hold one of them, while the ads they name really are loaded, shown and paid for.
TEST(Secrets, NoSecretSettingReachesOutputOrFiles)
{
    tavrin::test::TempDir data;
    const std::string sdkKey = "MarkerSdkKey_" + std::string(73, 'k');
    const std::vector<std::pair<std::string, std::string>> secrets = {
        {"TAVRIN_AD_SDK_KEY", sdkKey},
        {"TAVRIN_AD_UNIT_INTERSTITIAL", "5ec7e75ec7e7a001"},
        {"TAVRIN_AD_UNIT_REWARDED", "5ec7e75ec7e7a002"},
        {"TAVRIN_AD_UNIT_BANNER", "5ec7e75ec7e7a003"},
        {"TAVRIN_AD_UNIT_APP_OPEN", "5ec7e75ec7e7a004"},
        {"TAVRIN_LEVEL_SHEET_API_KEY", "MarkerSheetApiKey"},
        {"TAVRIN_LEVEL_SHEET_ID", "MarkerSheetIdentifier"},
    };
    std::string env = "env";
    // The single quotes hold only as long as no value contains one.
    for (const auto& [name, value] : secrets) env += " " + name + "='" + value + "'";
    const std::string dir = "'" + data.path().string() + "'";
    const std::string binary = std::string("'") + TAVRIN_BINARY + "'";

    std::vector<std::string> outputs;
    outputs.push_back(
        RunCommand(env + " " + binary + " --headless --frames 1500 --seed 5 --data-dir " + dir));
    outputs.push_back(RunCommand(env + " " + binary + " --analytics --data-dir " + dir));
    outputs.push_back(RunCommand(env + " " + binary + " --notifications --data-dir " + dir));

    EXPECT_NE(outputs[0].find("ShowAOA"), std::string::npos) << "the app-open ad was shown\n" << outputs[0];
    // The report has to name the banner by this fingerprint, which ties the row to the marker unit
    // without showing its value.
    const std::string bannerFingerprint = MaxMediationController::UnitFingerprint("5ec7e75ec7e7a003");
    EXPECT_NE(outputs[1].find("\"ad_unit_name\":\"" + bannerFingerprint + "\""), std::string::npos)
        << "the banner was paid for and reported\n"
        << outputs[1];
    EXPECT_NE(outputs[2].find("\"channel\":\"default\""), std::string::npos) << outputs[2];

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data.path()))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // With too few files the search below could pass by looking at almost nothing.
    ASSERT_GE(files.size(), 3u);
    for (const auto& [name, value] : secrets) {
        for (size_t i = 0; i < outputs.size(); ++i)
            EXPECT_EQ(outputs[i].find(value), std::string::npos) << name << " in output " << i;
        for (const auto& file : files)
            EXPECT_EQ(ReadAll(file).find(value), std::string::npos) << name << " in " << file;
    }
}

}  // namespace
