# nlohmann-json (Debian's nlohmann-json3-dev), header-only, for the JSON
# import and export: the target qs_json carries its include folder.
#
# A cross build must not put the host's /usr/include on its include path
# (its C library headers would shadow MinGW's), so the headers are copied
# into the build folder and included from there. Elsewhere (Linux, MSVC with
# vcpkg) the package's own CMake files serve.
add_library(qs_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_path(QS_JSON_INCLUDE_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            REQUIRED)
  set(QS_JSON_COPY ${CMAKE_BINARY_DIR}/json-include)
  file(COPY ${QS_JSON_INCLUDE_DIR}/nlohmann DESTINATION ${QS_JSON_COPY})
  target_include_directories(qs_json SYSTEM INTERFACE ${QS_JSON_COPY})
else()
  find_package(nlohmann_json 3.10 REQUIRED)
  target_link_libraries(qs_json INTERFACE nlohmann_json::nlohmann_json)
endif()
