# A sanitizer build compiles everything, JUCE included, with the sanitizers, so
# a race or a bad memory access is seen wherever it happens. K72_SANITIZER
# takes what -fsanitize= takes: thread, address, or address,undefined.
set(K72_SANITIZER "" CACHE STRING "Build with sanitizers: thread, address, address,undefined or empty")

if(K72_SANITIZER)
    add_compile_options(-fsanitize=${K72_SANITIZER} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${K72_SANITIZER})

    # The plug-in modules are shared objects that a host loads: under clang they
    # and every program share one AddressSanitizer runtime, as under GCC.
    if(K72_SANITIZER MATCHES "address" AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
            OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
        get_filename_component(asan_runtime_folder "${asan_runtime}" DIRECTORY)
        add_link_options(-shared-libasan "-Wl,-rpath,${asan_runtime_folder}")
    endif()

    # Undefined behaviour stops the run like any other sanitizer finding.
    if(K72_SANITIZER MATCHES "undefined")
        add_compile_options(-fno-sanitize-recover=undefined)

        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            add_compile_options(-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/ubsan-ignore.txt)
        endif()
    endif()
endif()

# Fuzz targets (tests/fuzz) need clang's libFuzzer; every object is built with
# its coverage instrumentation, so the targets link the one shared-code library.
option(K72_FUZZ "Build the libFuzzer targets (clang only)" OFF)

if(K72_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "K72_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()

    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
