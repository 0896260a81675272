# Cross-builds the 64-bit Windows modules and tests on Linux with MinGW-w64's
# POSIX-threads GCC (std::thread and std::mutex need it). Programs built here
# run under Wine, so tests are listed and run through it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(k72_mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${k72_mingw_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${k72_mingw_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${k72_mingw_triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${k72_mingw_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Wine through a launcher that starts a program again when Wine failed to start
# it (tools/wine-launch.sh says how that is told from a program that failed).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-launch.sh" wine)

# A host loads the module without MinGW's runtime DLLs beside it, so the C and
# C++ runtimes and winpthreads are linked in: it imports Windows' own DLLs only.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static")
endforeach()
