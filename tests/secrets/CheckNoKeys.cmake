# Fails when the shipped tree holds something shaped like a secret: a Google API key (the level
# sheet's), a long key of mixed letters and digits (the ad service's SDK key, a sheet id) or an ad-unit
# id (16 lowercase hex digits) other than the local ad network's test units. Secrets are settings;
# tests/ is left out, as the tests carry marker values on purpose. What is found is named by file and
# kind, never printed. Run as: cmake -DROOT=<source tree> -P CheckNoKeys.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "CheckNoKeys: pass -DROOT=<source tree>")
endif()

set(files "")
foreach(folder engine game content app scripts bench fuzz docs)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.hpp" "${ROOT}/${folder}/*.cpp"
       "${ROOT}/${folder}/*.json" "${ROOT}/${folder}/*.md" "${ROOT}/${folder}/*.txt"
       "${ROOT}/${folder}/*.cmake" "${ROOT}/${folder}/*.sh")
  list(APPEND files ${found})
endforeach()
file(GLOB scripts "${ROOT}/scripts/*")
file(GLOB top "${ROOT}/*.md" "${ROOT}/CMakeLists.txt" "${ROOT}/.ci/*")
list(APPEND files ${scripts} ${top})
list(REMOVE_DUPLICATES files)
list(SORT files)

set(found "")
foreach(file IN LISTS files)
  if(IS_DIRECTORY "${file}")
    continue()
  endif()
  file(READ "${file}" text)
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  set(kinds "")
  string(REGEX MATCHALL "AIza[0-9A-Za-z_-]+" candidates "${text}")
  foreach(candidate IN LISTS candidates)
    string(LENGTH "${candidate}" length)
    if(length GREATER_EQUAL 39)
      list(APPEND kinds "a Google API key")
    endif()
  endforeach()
  string(REGEX MATCHALL "[\"'][A-Za-z0-9_-]+[\"']" candidates "${text}")
  foreach(candidate IN LISTS candidates)
    string(LENGTH "${candidate}" length)
    if(length GREATER_EQUAL 26 AND candidate MATCHES "[A-Z]" AND candidate MATCHES "[a-z]"
       AND candidate MATCHES "[0-9]")
      list(APPEND kinds "a key of mixed letters and digits")
    endif()
  endforeach()
  string(REGEX MATCHALL "[\"'][0-9a-f]+[\"']" candidates "${text}")
  foreach(candidate IN LISTS candidates)
    string(LENGTH "${candidate}" length)
    # The local network's test units read 1000000000000001 and so on; the other is the hex digits.
    if(length EQUAL 18 AND NOT candidate MATCHES "^.[1-9]00000000000000[1-9].$"
       AND NOT candidate MATCHES "^.0123456789abcdef.$")
      list(APPEND kinds "an ad-unit id")
    endif()
  endforeach()
  if(kinds)
    list(REMOVE_DUPLICATES kinds)
    list(JOIN kinds ", " kinds)
    string(APPEND found "  ${name}: ${kinds}\n")
  endif()
endforeach()

if(found)
  message(FATAL_ERROR "Secrets belong in settings, not in the tree:\n${found}")
endif()
message(STATUS "No secret in the tree")
