/*
 * Copies the setting children out of the state tree with their positions; a restore removes
 * whatever settings the tree holds by then and inserts copies again, through the processor's undo
 * manager.
 */
#include "editor/SettingsSnapshot.h"

namespace
{
bool isSetting (const juce::ValueTree& child)
{
    return child.getType().toString().equalsIgnoreCase (extraChildType);
}
} // namespace

SettingsSnapshot::SettingsSnapshot (PluginProcessor& processorToRestore) :
    processor (processorToRestore),
    parametersChanged (processorToRestore.parametersChangedFlag.load())
{
    const auto& tree = processor.valueTreeState.state;

    for (int i = 0; i < tree.getNumChildren(); ++i)
        if (isSetting (tree.getChild (i)))
            settings.add ({ i, tree.getChild (i).createCopy() });
}

void SettingsSnapshot::restore() const
{
    auto& tree = processor.valueTreeState.state;

    // Counting down keeps the positions still to be visited valid, since a removal shifts only the
    // children behind it.
    for (int i = tree.getNumChildren(); --i >= 0;)
        if (isSetting (tree.getChild (i)))
            tree.removeChild (i, &processor.undoManager);

    // Ascending positions put every child back where it was.
    for (const auto& [position, setting] : settings)
        tree.addChild (setting.createCopy(), position, &processor.undoManager);

    // A change made since the snapshot keeps the flag set.
    if (parametersChanged)
        processor.parametersChangedFlag.store (true);
}
