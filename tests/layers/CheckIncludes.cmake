# Fails when an include goes against the layers: app -> content -> game -> engine, and only the
# engine includes the libraries it wraps. Run as: cmake -DROOT=<source tree> -P CheckIncludes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckIncludes: pass -DROOT=<source tree>")
endif()

# Headers of the libraries only the engine may include (most sit in the system include folder, where
# no include path can keep them from the other layers).
set(library_headers "^(SDL2?/|SDL[_.]|sqlite3|GL/|GLES[0-9]*/|EGL/|KHR/|recastnavigation/|Recast|Detour|bullet/|bt[A-Z]|Bullet(Collision|Dynamics)/|LinearMath/|stb/|stb_|alsa/|curl/|libnotify/|glib)")

# Folder | the project folders its files may not include (comma-separated) | library headers allowed.
set(rules
  "engine|game/,content/,app/,tests/|yes"
  "game|content/,app/,tests/|no"
  "content|app/,tests/|no"
  "app|tests/|no"
  "tests/support|game/,content/,app/,tests/game/,tests/content/,tests/app/|yes"
  "tests/engine|game/,content/,app/,tests/game/,tests/content/,tests/app/|yes"
  "tests/game|content/,app/,tests/content/,tests/app/|no"
  "tests/content|app/,tests/app/|no"
  "tests/app||no")

set(wrong "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 refused)
  list(GET parts 2 libraries)
  string(REPLACE "," ";" refused "${refused}")
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp"
       "${ROOT}/${folder}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"]).*$" "\\1" spelled "${line}")
      string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" header "${spelled}")
      set(bad FALSE)
      if(header MATCHES "(^|/)\\.\\./")
        set(bad TRUE)
      endif()
      foreach(prefix IN LISTS refused)
        string(LENGTH "${prefix}" length)
        string(SUBSTRING "${header}" 0 ${length} start)
        if(start STREQUAL prefix)
          set(bad TRUE)
        endif()
      endforeach()
      if(libraries STREQUAL "no" AND header MATCHES "${library_headers}")
        set(bad TRUE)
      endif()
      if(bad)
        string(APPEND wrong "  ${file} includes ${spelled}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "Includes against the layers (app -> content -> game -> engine; only the "
                      "engine includes Bullet, Recast/Detour, SDL, GL, SQLite or stb):\n${wrong}")
endif()
message(STATUS "Includes follow the layers")
