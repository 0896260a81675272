# JUCE's recommended warnings apply to our own sources only; JUCE's module
# sources compiled into the same target keep their own settings.
function(k72_enable_warnings target)
    get_target_property(flags juce::juce_recommended_warning_flags INTERFACE_COMPILE_OPTIONS)
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
        if(source MATCHES "^${PROJECT_SOURCE_DIR}/(processor|dsp|editor|builds|tests|bench|tools)/")
            set_property(SOURCE ${source} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${flags})
        endif()
    endforeach()
endfunction()
