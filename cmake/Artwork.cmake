# The editor's pictures: the generator in tools/k72art draws them at build time
# and juce_add_binary_data embeds them, so the repository holds the recipe and
# the build holds its output. The pictures depend on the generator only, so they
# are redrawn when it changes and never otherwise.
set(K72_ARTWORK_FONT_FOLDER "/usr/share/fonts/truetype/dejavu" CACHE PATH
    "Folder of the DejaVu fonts that the artwork's lettering is set in")

# A cross build cannot run what it builds, so it draws with the generator of a
# build for this machine, which exports it for the purpose.
if(CMAKE_CROSSCOMPILING)
    set(K72_HOST_TOOLS "" CACHE FILEPATH
        "k72-host-tools.cmake of a build for the build machine, which imports its k72art")
    if(NOT K72_HOST_TOOLS)
        message(FATAL_ERROR "A cross build draws its artwork with a native build's k72art: set K72_HOST_TOOLS")
    endif()
    include("${K72_HOST_TOOLS}")
else()
    add_subdirectory(tools/k72art)
    export(TARGETS k72art FILE "${CMAKE_BINARY_DIR}/k72-host-tools.cmake")
endif()

set(k72_artwork_names
    BTN_DELTA BTN_LED_blue BTN_LED_green BTN_PRE_POST BTN_SAT_in BTN_SAT_out
    BTN_meter_mode BTN_routing_switch
    ICON_01_bypass ICON_02_phase ICON_03_dual_mono ICON_04_os ICON_05_os_type
    ICON_06_save ICON_07_MOD ICON_07_arrow_LEFT ICON_09_arrow_RIGHT ICON_10_save_as
    ICON_11_state_switch ICON_12_state_copy ICON_13_menu ICON_19_OUT
    ICON_20_LMTR_threshold ICON_21_LMTR_GR ICON_CLIP_BTN ICON_Close_BTN
    ICON_KNEE_slider
    K72_background
    KNB_SAT KNB_gain_IN KNB_gain_OUT KNB_top_MIX KNB_top_O2 KNB_top_OOMPH
    KNB_top_POOMPH KNB_top_SWEET
    MTR_level_strip MTR_peak_strip
    SLD_O2_fine SLD_smooth S_button
    TRNSF1_dim TRNSF2_mid TRNSF3_max
    logo)

set(k72_artwork_folder "${CMAKE_BINARY_DIR}/artwork")
set(k72_artwork_files "")
foreach(name IN LISTS k72_artwork_names)
    list(APPEND k72_artwork_files "${k72_artwork_folder}/${name}.png")
endforeach()

add_custom_command(
    OUTPUT ${k72_artwork_files}
    COMMAND $<TARGET_FILE:k72art> "${k72_artwork_folder}" ${k72_artwork_names}
    DEPENDS k72art
    COMMENT "Drawing the editor's artwork"
    VERBATIM)

# juce_add_binary_data wants its files at configure time and does not rebuild
# when they change; the pictures exist only after the generator has run, so the
# same juceaide step is set up here with the pictures as its dependencies.
set(k72_artwork_code "${CMAKE_BINARY_DIR}/juce_binarydata_K72Artwork/JuceLibraryCode")
set(k72_artwork_sources "${k72_artwork_code}/BinaryData.h")
list(LENGTH k72_artwork_files k72_artwork_count)
foreach(index RANGE 1 ${k72_artwork_count})
    list(APPEND k72_artwork_sources "${k72_artwork_code}/BinaryData${index}.cpp")
endforeach()
list(JOIN k72_artwork_files "\n" k72_artwork_list)
file(CONFIGURE OUTPUT "${k72_artwork_code}/input_file_list" CONTENT "${k72_artwork_list}\n")

add_custom_command(
    OUTPUT ${k72_artwork_sources}
    COMMAND juce::juceaide binarydata BinaryData BinaryData.h "${k72_artwork_code}" "${k72_artwork_code}/input_file_list"
    DEPENDS ${k72_artwork_files} "${k72_artwork_code}/input_file_list"
    COMMENT "Embedding the editor's artwork"
    VERBATIM)

add_library(K72Artwork STATIC ${k72_artwork_sources})
target_include_directories(K72Artwork INTERFACE "${k72_artwork_code}")
target_compile_definitions(K72Artwork INTERFACE JUCE_TARGET_HAS_BINARY_DATA=1)
target_compile_features(K72Artwork PRIVATE cxx_std_17)
set_target_properties(K72Artwork PROPERTIES POSITION_INDEPENDENT_CODE ON)
