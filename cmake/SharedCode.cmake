# Every executable that exercises the plug-in (tests, benchmarks, tools, the AAX
# stand-in) links the plug-in's one compiled shared-code library, so JUCE and our
# code are built once and a test runs exactly what ships.
function(k72_link_shared_code target)
    target_link_libraries(${target} PRIVATE K72Dravon)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:K72Dravon,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:K72Dravon,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE $<TARGET_PROPERTY:K72Dravon,COMPILE_OPTIONS>)
endfunction()
