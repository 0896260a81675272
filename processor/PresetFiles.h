#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The preset folder and its files. Every preset file holds one state block;
// the list of presets is a StringArray of full paths, passed by value from one
// step to the next. No step reports failure: a file that cannot be read,
// decoded or written is left as it is.

// The preset folder under the documents folder, created when missing.
juce::File getPresetsFolder();

// The list followed by the full paths of the preset files in the folder.
// Files whose names begin with "." are temporary files: never listed, and
// deleted once they are old enough to be left-overs.
juce::StringArray findPresetFiles (const juce::File& folder, juce::StringArray list);

// When the list holds no Default preset, writes the processor's current state
// as the Default file and appends its path, even when writing failed.
juce::StringArray installDefaultPreset (juce::AudioProcessor& processor, juce::StringArray list);

// Exchanges the first Default preset with the entry at position 0.
juce::StringArray moveDefaultPresetFirst (juce::StringArray list);

// Sorts positions 1 and up by name, ignoring case; position 0 never moves.
juce::StringArray sortPresetPaths (juce::StringArray list);

// The passes below write a file only where its stored value differs, and
// never write a file that is read-only or whose new content the state block
// gate would refuse; a link is written through to its target.

// Stores every file's base name in it as its preset name.
juce::StringArray writePresetNames (juce::StringArray list);

// Stores every file's list position in it, where the file already holds one.
juce::StringArray writePresetIndices (juce::StringArray list);

// Both of the above in one reading of each file, with the positions of the
// list as given.
juce::StringArray writePresetNamesAndIndices (juce::StringArray list);

// The name a preset is shown and stored under: its file name without the
// preset extension, with the replacement character for every character that
// a state block cannot hold.
juce::String getPresetBaseName (const juce::String& path);

bool isDefaultPreset (const juce::String& path);

// Reads a preset file whole; empty when it cannot be read or is larger than
// any state block the module accepts.
juce::MemoryBlock readPresetFile (const juce::File& file);
