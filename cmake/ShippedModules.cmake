# The modules a host loads ship as small as their code and artwork: the Release
# build strips each one in place after linking it, so the bundle the build makes
# is the bundle that ships. It keeps only what its loader links by name (the
# dynamic symbols, Windows' export table); the debug sections and the full
# symbol table go to symbols/ in the build folder, which the module names in a
# debug link, for reading a crash address from a user's machine. The sanitizer
# and fuzz builds keep theirs in place for their reports.
if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT K72_SANITIZER AND NOT K72_FUZZ)
    set(K72_MODULES_SHIP_STRIPPED TRUE)
else()
    set(K72_MODULES_SHIP_STRIPPED FALSE)
endif()

function(k72_ship_stripped target)
    if(NOT K72_MODULES_SHIP_STRIPPED)
        return()
    endif()

    set(module "$<TARGET_FILE:${target}>")
    set(symbols_folder "${CMAKE_BINARY_DIR}/symbols")
    set(symbols "${symbols_folder}/$<TARGET_FILE_NAME:${target}>.debug")
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${symbols_folder}"
        COMMAND "${CMAKE_OBJCOPY}" --only-keep-debug "${module}" "${symbols}"
        COMMAND "${CMAKE_STRIP}" --strip-all "${module}"
        COMMAND "${CMAKE_OBJCOPY}" "--add-gnu-debuglink=${symbols}" "${module}"
        VERBATIM)
endfunction()
