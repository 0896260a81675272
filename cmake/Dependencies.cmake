find_package(JUCE CONFIG REQUIRED)
find_package(PkgConfig REQUIRED)

# Debian's JUCE decodes audio files and images through the system's codec
# libraries instead of bundled copies, so every binary holding JUCE links them.
pkg_check_modules(JUCE_SYSTEM_CODECS REQUIRED IMPORTED_TARGET
    flac vorbis vorbisenc vorbisfile ogg libpng libjpeg zlib)

# Every state block is screened with the system's expat before JUCE's own XML
# reader sees it.
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)
# Xlib for the tools and tests that open windows on the display directly: the
# host's screenshot and the tests' X error handler.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The X server's test extension, through which the host clicks an editor.
pkg_check_modules(XTST REQUIRED IMPORTED_TARGET xtst)
