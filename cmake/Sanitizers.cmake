# A sanitizer build compiles everything, JUCE included, with the sanitizer, so a
# race between the audio thread and the parameter threads is seen wherever it is.
set(K72_SANITIZER "" CACHE STRING "Build with a sanitizer: thread, address or empty")

if(K72_SANITIZER)
    add_compile_options(-fsanitize=${K72_SANITIZER} -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=${K72_SANITIZER})
endif()
