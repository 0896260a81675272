#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The preset folder and its files. Every preset file holds one state block;
// the list of presets is a StringArray of full paths, passed by value from one
// step to the next. No step reports failure: a file that cannot be read,
// decoded or written is left as it is. Every write goes through
// Platform::replaceFileContent.

// The preset folder under the documents folder, created when missing.
juce::File getPresetsFolder();

// The list followed by the full paths of the preset files in the folder.
// Hidden files (names beginning with ".") are never listed; of them, only
// the temporary files of preset writes are deleted, once they are old enough
// to be left-overs. No other file is ever deleted.
juce::StringArray findPresetFiles (const juce::File& folder, juce::StringArray list);

// When the list holds no Default preset, writes the processor's current state
// as the Default file and appends its path, even when writing failed.
juce::StringArray installDefaultPreset (juce::AudioProcessor& processor, juce::StringArray list);

// Exchanges the first Default preset with the entry at position 0.
juce::StringArray moveDefaultPresetFirst (juce::StringArray list);

// Sorts positions 1 and up by name, ignoring case; position 0 never moves.
juce::StringArray sortPresetPaths (juce::StringArray list);

// Stores every file's base name in it as its preset name, and its list
// position where the file already holds one, in one reading of each file.
// A file is written only where a stored value differs, and never when it is
// read-only or when the state block gate would refuse its new content; a link
// is written through to its target.
juce::StringArray writePresetNamesAndIndices (juce::StringArray list);

// The name a preset is shown and stored under: its file name without the
// preset extension, with the replacement character for every character that
// a state block cannot hold.
juce::String getPresetBaseName (const juce::String& path);

bool isDefaultPreset (const juce::String& path);

// Reads a preset file whole; empty when it cannot be read or is larger than
// any state block the module accepts.
juce::MemoryBlock readPresetFile (const juce::File& file);
