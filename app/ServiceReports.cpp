/*
 * Prints the requested service records from one data folder to standard output, and returns 1 at
 * the first store that fails.
 */
#include "app/ServiceReports.h"

#include <cstdio>
#include <iostream>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/services/LocalNotifications.h"

namespace app {

int PrintServiceReports(const Options& options)
{
    const std::filesystem::path dataDir =
        options.dataDir ? *options.dataDir : engine::PlayerPrefs::DefaultDataDirectory();
    std::string error;
    if (options.analytics && !engine::services::AnalyticsStore::PrintJsonLines(
                                 dataDir / engine::services::AnalyticsStore::kFileName, std::cout, &error)) {
        std::fprintf(stderr, "tavrin: %s\n", error.c_str());
        return 1;
    }
    // Reached only if analytics succeeded or was not asked for. When this part fails, the
    // analytics lines already written stay in the output.
    if (options.notifications &&
        !engine::services::LocalNotifications::PrintJsonLines(
            dataDir / engine::services::LocalNotifications::kFileName, std::cout, &error)) {
        std::fprintf(stderr, "tavrin: %s\n", error.c_str());
        return 1;
    }
    std::cout.flush();
    return 0;
}

}  // namespace app
