# The golden render references pin the output to the last bit. A compiler free
# to fuse a multiply and an add (wherever the target has FMA) would round
# differently, so contraction is off for everything we build, JUCE included.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options(-ffp-contract=off)
endif()
