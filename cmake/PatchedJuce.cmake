# JUCE is built from a copy of the installed package (its CMake package files
# and its modules) in the build tree, with the project's own mends applied: one
# patch per fault in cmake/juce-patches, applied in name order. The installed
# package stays untouched and stays the source: the copy is made again only
# when the installed files or a patch change, and then only the files whose
# content changed are rewritten, so nothing else rebuilds and ccache keeps its
# hits.

# The build machine's package, also for a cross build: JUCE's modules are
# sources, and its juceaide runs on the build machine.
file(GLOB k72_installed_juce_packages LIST_DIRECTORIES true
    /usr/lib/*/cmake/JUCE-* /usr/lib/cmake/JUCE-* /usr/local/lib/cmake/JUCE-*)
list(SORT k72_installed_juce_packages COMPARE NATURAL)
list(POP_BACK k72_installed_juce_packages k72_newest_installed_juce_package)
set(K72_INSTALLED_JUCE_PACKAGE "${k72_newest_installed_juce_package}" CACHE PATH
    "The installed JUCE's CMake package folder (holding JUCEConfig.cmake), copied into the build tree")

if(NOT EXISTS "${K72_INSTALLED_JUCE_PACKAGE}/JUCEConfig.cmake")
    message(FATAL_ERROR "No installed JUCE CMake package found (looked for /usr/lib/*/cmake/JUCE-*): "
        "install Debian's juce-modules-source or set K72_INSTALLED_JUCE_PACKAGE")
endif()

file(READ "${K72_INSTALLED_JUCE_PACKAGE}/JUCEConfig.cmake" k72_installed_juce_config)

if(NOT k72_installed_juce_config MATCHES "set\\(JUCE_MODULES_DIR \"([^\"]+)\"")
    message(FATAL_ERROR "${K72_INSTALLED_JUCE_PACKAGE}/JUCEConfig.cmake does not name its modules folder "
        "as JUCE 7's package does; the copy cannot be made")
endif()

set(k72_installed_juce_modules "${CMAKE_MATCH_1}")
set(k72_juce_copy "${CMAKE_BINARY_DIR}/juce")
set(k72_juce_patch_folder "${CMAKE_CURRENT_LIST_DIR}/juce-patches")
file(GLOB k72_juce_patches CONFIGURE_DEPENDS "${k72_juce_patch_folder}/*.patch")
list(SORT k72_juce_patches)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${k72_juce_patches})

# What the copy is made of: every installed file's name, size and time, every
# patch and this recipe.
function(k72_describe_juce_inputs out_description)
    set(description "")

    foreach(folder IN ITEMS "${K72_INSTALLED_JUCE_PACKAGE}" "${k72_installed_juce_modules}")
        file(GLOB_RECURSE files LIST_DIRECTORIES false "${folder}/*")

        foreach(file IN LISTS files)
            file(SIZE "${file}" size)
            file(TIMESTAMP "${file}" time "%s" UTC)
            string(APPEND description "${file} ${size} ${time}\n")
        endforeach()
    endforeach()

    foreach(file IN LISTS k72_juce_patches CMAKE_CURRENT_FUNCTION_LIST_FILE)
        file(SHA256 "${file}" hash)
        string(APPEND description "${file} ${hash}\n")
    endforeach()

    string(SHA256 description "${description}")
    set(${out_description} "${description}" PARENT_SCOPE)
endfunction()

function(k72_apply_juce_patch patch folder)
    file(READ "${patch}" patch_text)
    string(REGEX MATCH "^[^\n]*" what_it_mends "${patch_text}")
    execute_process(COMMAND "${K72_PATCH_PROGRAM}" -p1 --forward --batch --no-backup-if-mismatch
                            --reject-file=- --directory "${folder}" --input "${patch}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

    if(NOT result EQUAL 0)
        message(FATAL_ERROR "The JUCE patch ${patch} no longer applies to the installed JUCE "
            "(${K72_INSTALLED_JUCE_PACKAGE}, ${k72_installed_juce_modules}).\n"
            "${what_it_mends}\n"
            "Drop it if that JUCE has the mend, or make it again against that JUCE.\n${output}")
    endif()
endfunction()

# Rewrites into the copy only what differs from the staged tree and removes
# what the staged tree no longer has, so unchanged files keep their times.
function(k72_update_juce_copy staged copy)
    file(GLOB_RECURSE staged_files LIST_DIRECTORIES false RELATIVE "${staged}" "${staged}/*")
    file(GLOB_RECURSE copied_files LIST_DIRECTORIES false RELATIVE "${copy}" "${copy}/*")

    foreach(file IN LISTS staged_files)
        get_filename_component(folder "${copy}/${file}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${staged}/${file}" "${copy}/${file}" ONLY_IF_DIFFERENT)
    endforeach()

    list(REMOVE_ITEM copied_files ${staged_files})

    foreach(file IN LISTS copied_files)
        file(REMOVE "${copy}/${file}")
    endforeach()
endfunction()

function(k72_make_juce_copy)
    set(staged "${CMAKE_BINARY_DIR}/juce-staged")
    file(REMOVE_RECURSE "${staged}")
    file(MAKE_DIRECTORY "${staged}/modules")
    file(COPY "${K72_INSTALLED_JUCE_PACKAGE}/" DESTINATION "${staged}/cmake")
    file(COPY "${k72_installed_juce_modules}/" DESTINATION "${staged}/modules")

    foreach(patch IN LISTS k72_juce_patches)
        k72_apply_juce_patch("${patch}" "${staged}")
    endforeach()

    # The package names its own folders by absolute paths; the copy's config
    # names the copy's.
    file(READ "${staged}/cmake/JUCEConfig.cmake" config)
    string(REPLACE "${K72_INSTALLED_JUCE_PACKAGE}/" "${k72_juce_copy}/cmake/" config "${config}")
    string(REPLACE "${k72_installed_juce_modules}" "${k72_juce_copy}/modules" config "${config}")
    file(WRITE "${staged}/cmake/JUCEConfig.cmake" "${config}")

    k72_update_juce_copy("${staged}" "${k72_juce_copy}")
    file(REMOVE_RECURSE "${staged}")
endfunction()

# patch runs on the build machine, also in a cross build.
find_program(K72_PATCH_PROGRAM patch REQUIRED NO_CMAKE_FIND_ROOT_PATH)
k72_describe_juce_inputs(k72_juce_inputs)
set(k72_juce_copy_stamp "${k72_juce_copy}.stamp")

if(EXISTS "${k72_juce_copy_stamp}")
    file(READ "${k72_juce_copy_stamp}" k72_juce_copied_inputs)
endif()

if(NOT k72_juce_copied_inputs STREQUAL k72_juce_inputs)
    message(STATUS "Copying JUCE from ${K72_INSTALLED_JUCE_PACKAGE} and ${k72_installed_juce_modules} "
        "into ${k72_juce_copy} with the patches in ${k72_juce_patch_folder}")
    file(REMOVE "${k72_juce_copy_stamp}")
    k72_make_juce_copy()
    file(WRITE "${k72_juce_copy_stamp}" "${k72_juce_inputs}")
endif()

set(JUCE_DIR "${k72_juce_copy}/cmake" CACHE PATH "JUCE's patched copy in the build tree" FORCE)
