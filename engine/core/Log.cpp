/*
 * Sends log lines at or above a minimum level to one replaceable sink, which starts as standard
 * error.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

void WriteToStandardError(LogLevel level, std::string_view text)
{
    // A string_view need not end in a zero byte, so both texts are printed with explicit lengths.
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(level).size()), ToString(level).data(),
                 static_cast<int>(text.size()), text.data());
}

Log::Sink& CurrentSink()
{
    // Built on first use, so logging also works while other globals are still being initialised.
    static Log::Sink sink = WriteToStandardError;
    return sink;
}

LogLevel minimumLevel = LogLevel::Info;

}  // namespace

std::string_view ToString(LogLevel level)
{
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text)
{
    if (level < minimumLevel) return;
    CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink)
{
    // Moved out before the slot is refilled, so the caller can put it back later.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStandardError);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level)
{
    minimumLevel = level;
}

}  // namespace engine
