# What the Windows build takes in place of the Linux packages. CLI11 and nlohmann-json are
# Debian's own headers, reached through a folder that holds only them, so that no glibc header
# can shadow mingw-w64's. GoogleTest is built from Debian's source (libgtest-dev), hidapi's
# Windows backend from Debian's hidapi source package (scripts/hidapi-source.sh fetches it).
# AES needs nothing: it is Windows' own BCrypt.
enable_language(C)

set(SERVOTUNE_LINUX_CLI "" CACHE FILEPATH
    "The Linux servotune-cli, for the test that compares its flash with this build's (scripts/windows.sh gives it)")
set(SERVOTUNE_HIDAPI_SOURCE_DIR "" CACHE PATH "Debian's hidapi source, unpacked (scripts/hidapi-source.sh)")
if(NOT EXISTS "${SERVOTUNE_HIDAPI_SOURCE_DIR}/windows/hid.c")
  message(FATAL_ERROR "SERVOTUNE_HIDAPI_SOURCE_DIR must name hidapi's source (scripts/hidapi-source.sh)")
endif()
file(STRINGS "${SERVOTUNE_HIDAPI_SOURCE_DIR}/VERSION" SERVOTUNE_HIDAPI_VERSION LIMIT_COUNT 1)
message(STATUS "hidapi ${SERVOTUNE_HIDAPI_VERSION} for Windows from ${SERVOTUNE_HIDAPI_SOURCE_DIR}")

set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: scripts/bootstrap.sh installs it")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${host_headers})

# hidapi's code is not ours: built as it is, without our warnings.
add_library(hidapi_windows STATIC ${SERVOTUNE_HIDAPI_SOURCE_DIR}/windows/hid.c)
target_include_directories(hidapi_windows
  PRIVATE ${SERVOTUNE_HIDAPI_SOURCE_DIR}/hidapi
  INTERFACE ${SERVOTUNE_HIDAPI_SOURCE_DIR})
target_compile_options(hidapi_windows PRIVATE -w)
