#pragma once

#include <cstdio>

#include "app/CommandLine.h"

namespace app {

// Headless matches played by the AutoplayPlayer through the automation driver, on a stepped clock at
// 60 frames per second, until --matches are recorded (or Ctrl+C). Prints one JSON line per match as it
// ends and one "total" line:
//   {"match":1,"level":1,"role":"Seeker","winner":"Hider","won":false,"duration":60.02,"frames":3912,
//    "pools":{"<template>":<instances>,...},"logicMs":{"mean":0.21,"p95":0.35,"worst":2.9}}
//   {"total":{"matches":N,"seed":S,"frames":...,"seconds":...,"wins":{"Seeker":a,"Hider":b},
//    "playerWins":w,"levels":[{"level":1,"role":"Seeker","matches":..,"playerWins":..,"winRate":..}],
//    "pools":{...},"logicMs":{...}}}
// A match's duration is the game time of play, from the role reveal's end to the deciding moment; its
// frames are all frames since the previous match ended (screens included), and its logic times are
// those frames' wall-clock costs. Pools are the instances each pool template has made so far (the most
// out at once), the total's the largest seen. Everything but "logicMs" follows from the seed alone;
// --no-timings leaves "logicMs" out, so two runs with one seed print the same bytes.
// Exit status: 0, 1 when an error was logged, the data did not load or the game got stuck, 2 when the
// run could not start.
int RunAutoplay(const Options& options, std::FILE* output = stdout);

}  // namespace app
