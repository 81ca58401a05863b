# The web build: Debian's emscripten, with the libraries tools/web/build-deps
# builds into a sysroot (STUNTLINE_WEB_SYSROOT, by default build/web-deps/sysroot).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

get_filename_component(_stuntline_root "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
set(STUNTLINE_WEB_SYSROOT "${_stuntline_root}/build/web-deps/sysroot" CACHE PATH "the web libraries' sysroot")
list(APPEND CMAKE_FIND_ROOT_PATH "${STUNTLINE_WEB_SYSROOT}")
list(APPEND CMAKE_PREFIX_PATH "${STUNTLINE_WEB_SYSROOT}")
# Emscripten carries a package file of its own for its SDL port, which would
# download it: the sysroot's SDL is the one.
set(SDL2_DIR "${STUNTLINE_WEB_SYSROOT}/lib/cmake/SDL2" CACHE PATH "" FORCE)
set(ENV{PKG_CONFIG_LIBDIR} "${STUNTLINE_WEB_SYSROOT}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# The browser's OpenAL is emscripten's own; the extension header is OpenAL Soft's.
set(OPENAL_INCLUDE_DIR "${STUNTLINE_WEB_SYSROOT}/include/AL" CACHE PATH "")
set(OPENAL_LIBRARY "-lopenal" CACHE STRING "")

# Threads share one memory (the scene loader, the store's writer); exceptions
# carry a malformed file's error to its reader, as on the desktop.
set(_web_flags "-pthread -fexceptions -ffp-contract=off -isystem ${CMAKE_CURRENT_LIST_DIR}/compat -Wno-deprecated-experimental-coroutine")
set(CMAKE_C_FLAGS_INIT "${_web_flags}")
set(CMAKE_CXX_FLAGS_INIT "${_web_flags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-pthread -fexceptions")
set(CMAKE_CROSSCOMPILING_EMULATOR "/usr/bin/node;--no-experimental-fetch" CACHE STRING "" FORCE)
