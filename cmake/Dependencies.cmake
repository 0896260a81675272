find_package(JUCE CONFIG REQUIRED)

# Debian's JUCE decodes images (and, on Linux, audio files) through codec
# libraries of the system instead of bundled copies, so every binary holding
# JUCE links them: k72_codecs. Every state block is screened with expat
# before JUCE's own XML reader sees it: k72_expat.
add_library(k72_codecs INTERFACE)
add_library(k72_expat INTERFACE)

if(WIN32)
    # Static builds for Windows of Debian's libpng, libjpeg-turbo and expat
    # (tools/windows-build.sh makes them) and MinGW's static zlib. The plug-in
    # reads no audio files, so JUCE's FLAC and Ogg Vorbis readers stay out.
    set(K72_WINDOWS_LIBRARIES "${CMAKE_BINARY_DIR}/codecs" CACHE PATH
        "Prefix of the static Windows builds of libpng, libjpeg and expat")
    foreach(library png16 jpeg expat z)
        find_library(k72_${library}_library NAMES lib${library}.a
            PATHS "${K72_WINDOWS_LIBRARIES}/lib" CMAKE_FIND_ROOT_PATH_BOTH REQUIRED)
    endforeach()
    target_include_directories(k72_codecs INTERFACE "${K72_WINDOWS_LIBRARIES}/include")
    target_link_libraries(k72_codecs INTERFACE ${k72_png16_library} ${k72_jpeg_library} ${k72_z_library})
    target_compile_definitions(k72_codecs INTERFACE JUCE_USE_FLAC=0 JUCE_USE_OGGVORBIS=0)
    target_link_libraries(k72_expat INTERFACE ${k72_expat_library})
    target_compile_definitions(k72_expat INTERFACE XML_STATIC)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
        flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)
    target_link_libraries(k72_codecs INTERFACE PkgConfig::JUCE_SYSTEM_CODECS)
    pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
    target_link_libraries(k72_expat INTERFACE PkgConfig::EXPAT)
    # Xlib for the tools and tests that open windows on the display directly: the
    # host's screenshot and the tests' X error handler.
    pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
    # The X server's test extension, through which the host clicks an editor.
    pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
endif()
