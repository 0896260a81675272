#include "ContactSheet.h"

#include "Drawing.h"
#include "Picture.h"

namespace k72art
{
namespace
{
constexpr int margin = 16;
constexpr int nameWidth = 230;
constexpr int rowWidth = 1100;
const juce::String backgroundName = "K72_background";

struct Row
{
    const Picture* picture;
    juce::Image strip;
};

juce::Image frameOf (const Row& row, int index)
{
    return row.strip.getClippedImage ({ 0, index * row.picture->frameHeight, row.picture->width, row.picture->frameHeight });
}

void drawChequerboard (juce::Graphics& g, juce::Rectangle<int> area)
{
    // Shows which parts of a picture are transparent.
    g.setColour (juce::Colour (0xff3a3d41));
    g.fillRect (area);
    g.setColour (juce::Colour (0xff2e3034));
    for (int y = area.getY(); y < area.getBottom(); y += 8)
        for (int x = area.getX() + ((y - area.getY()) / 8 % 2) * 8; x < area.getRight(); x += 16)
            g.fillRect (juce::Rectangle<int> (x, y, 8, 8).getIntersection (area));
}
} // namespace

juce::Image renderContactSheet()
{
    std::vector<Row> rows;
    const Picture* background = nullptr;
    for (const auto& picture : catalogue())
    {
        if (picture.name == backgroundName)
            background = &picture;
        else
            rows.push_back ({ &picture, picture.render() });
    }

    int height = margin;
    for (const auto& row : rows)
        height += juce::jmin (row.picture->frameHeight, 420) + margin;
    const auto backgroundImage = background != nullptr ? background->render() : juce::Image();
    height += backgroundImage.getHeight() + margin;

    juce::Image sheet (juce::Image::RGB, juce::jmax (rowWidth, backgroundImage.getWidth() + 2 * margin), height, true, juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xff101113));

    int y = margin;
    for (const auto& row : rows)
    {
        const auto& picture = *row.picture;
        const auto shownHeight = juce::jmin (picture.frameHeight, 420);
        g.setColour (juce::Colours::white);
        g.setFont (letteringFont (Lettering::regular, 14.0f));
        g.drawText (picture.name + " (" + juce::String (picture.frameCount) + ")", margin, y, nameWidth, 20, juce::Justification::centredLeft);

        const int indices[] = { 0, (picture.frameCount - 1) / 2, picture.frameCount - 1 };
        int x = margin + nameWidth;
        for (const auto index : indices)
        {
            const juce::Rectangle<int> cell (x, y, picture.width, shownHeight);
            drawChequerboard (g, cell);
            g.drawImageAt (frameOf (row, index).getClippedImage ({ 0, 0, picture.width, shownHeight }), x, y);
            x += picture.width + margin;
            if (picture.frameCount == 1)
                break;
        }
        y += shownHeight + margin;
    }

    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, margin, y);
    return sheet;
}
} // namespace k72art
