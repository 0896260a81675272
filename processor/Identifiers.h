#pragma once

#include <juce_core/juce_core.h>

// Texts shared by the processor, the preset files and the editor. Inline, so
// every source file sees one instance, built when the module is loaded.

inline const juce::String productName { "K72 Dravon" };
inline const juce::String stateTreeType { "K72" };
inline const juce::String presetExtension { ".K72Preset" };
inline const int presetExtensionLength { presetExtension.length() };
inline const juce::String extraChildType { "EXTRA" };

// Keys of the EXTRA settings in the state tree.
inline const juce::String versionKey { "zr_k72_version" };
inline const juce::String presetIndexKey { "zr_k72_presetindex" };
inline const juce::String redDotStateKey { "zr_k72_reddotstate" };
inline const juce::String heightKey { "zr_k72_height" };
inline const juce::String widthKey { "zr_k72_width" };
inline const juce::String presetNameKey { "zr_k72_presetname" };
// Defined for the theme settings, which nothing reads or writes yet.
inline const juce::String themeKey { "zr_k72_theme_btn" };
inline const juce::String globalThemeKey { "zr_k72_globaltheme_opt" };

// Parameter identifiers in layout order. Case matters: the delta id really
// ends in a capital B, and the gain-reduction id carries the k755 prefix.
inline const juce::String infoDumpId { "zr_k72_infodump_btn" };
inline const juce::String bypassId { "zr_k72_bypass_btn" };
inline const juce::String phaseId { "zr_k72_phase_btn" };
inline const juce::String osTypeId { "zr_k72_ostype_btn" };
inline const juce::String osId { "zr_k72_os_btn" };
inline const juce::String deltaId { "zr_k72_delta_Btn" };
inline const juce::String o2SwitchId { "zr_k72_o2_btn" };
inline const juce::String oomphSwitchId { "zr_k72_oomph_btn" };
inline const juce::String poomphSwitchId { "zr_k72_poomph_btn" };
inline const juce::String satPositionId { "zr_k72_satpos_btn" };
inline const juce::String routeSwitchId { "zr_k72_routswitch_btn" };
inline const juce::String sweetSwitchId { "zr_k72_sweet_btn" };
inline const juce::String modId { "zr_k72_mod_sldr" };
inline const juce::String saturationId { "zr_k72_saturation_sldr" };
inline const juce::String oomphId { "zr_k72_oomph_sldr" };
inline const juce::String poomphId { "zr_k72_poomph_sldr" };
inline const juce::String gainInId { "zr_k72_gainin_sldr" };
inline const juce::String mixId { "zr_k72_mix_sldr" };
inline const juce::String mainOutId { "zr_k72_mainout_sldr" };
inline const juce::String o2Id { "zr_k72_o2_sldr" };
inline const juce::String clipperId { "zr_k72_clipper_sldr" };
inline const juce::String sweetId { "zr_k72_sweet_sldr" };
inline const juce::String sweetFineId { "zr_k72_sweetfine_sldr" };
inline const juce::String clipperSwitchId { "zr_k72_clipper_btn" };
inline const juce::String clipperOutGainId { "zr_k72_clipperoutgain_sldr" };
inline const juce::String dualMonoId { "zr_k72_dualmono_btn" };
inline const juce::String oomphSmoothingId { "zr_k72_oomphsmoothing_sldr" };
inline const juce::String poomphSmoothingId { "zr_k72_poomphsmoothing_sldr" };
inline const juce::String clipKneeId { "zr_k72_clip_knee_sldr" };
inline const juce::String gainReductionId { "zr_k755_gainreduction_val" };
