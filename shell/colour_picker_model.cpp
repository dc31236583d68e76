/*
 * Holds the picker's state without any window: one packed colour, a private copy of the custom
 * colours and the slot the next "add" fills. The constructor loads the stored colours into the
 * shared array and copies them; edits touch the copy, and Accept writes it back and saves it. A
 * picker dropped without Accept therefore leaves the shared colours as loaded. PlacePicker stands
 * apart and only does the screen arithmetic.
 */
#include "shell/colour_picker_model.h"

#include <algorithm>
#include <cmath>

#include "shell/numeric_text.h"

// Built once, on the first call. The position in the table is the index PickBasic takes, and the
// dialog shows eight to a row.
const std::array<ColourValue, CColourPickerModel::kBasicCount>& CColourPickerModel::BasicColours()
{
    // Six rows of eight: light tints, pure hues, darker shades, deep shades,
    // dark tones and the greys.
    static const std::array<ColourValue, kBasicCount> colours = {
        MakeColourValue(255, 128, 128), MakeColourValue(255, 255, 128), MakeColourValue(128, 255, 128),
        MakeColourValue(0, 255, 128), MakeColourValue(128, 255, 255), MakeColourValue(0, 128, 255),
        MakeColourValue(255, 128, 192), MakeColourValue(255, 128, 255),

        MakeColourValue(255, 0, 0), MakeColourValue(255, 255, 0), MakeColourValue(128, 255, 0),
        MakeColourValue(0, 255, 64), MakeColourValue(0, 255, 255), MakeColourValue(0, 128, 192),
        MakeColourValue(128, 128, 192), MakeColourValue(255, 0, 255),

        MakeColourValue(128, 64, 64), MakeColourValue(255, 128, 64), MakeColourValue(0, 255, 0),
        MakeColourValue(0, 128, 128), MakeColourValue(0, 64, 128), MakeColourValue(128, 128, 255),
        MakeColourValue(128, 0, 64), MakeColourValue(255, 0, 128),

        MakeColourValue(128, 0, 0), MakeColourValue(255, 128, 0), MakeColourValue(0, 128, 0),
        MakeColourValue(0, 128, 64), MakeColourValue(0, 0, 255), MakeColourValue(0, 0, 160),
        MakeColourValue(128, 0, 128), MakeColourValue(128, 0, 255),

        MakeColourValue(64, 0, 0), MakeColourValue(128, 64, 0), MakeColourValue(0, 64, 0),
        MakeColourValue(0, 64, 64), MakeColourValue(0, 0, 128), MakeColourValue(0, 0, 64),
        MakeColourValue(64, 0, 64), MakeColourValue(64, 0, 128),

        MakeColourValue(0, 0, 0), MakeColourValue(128, 128, 0), MakeColourValue(128, 128, 64),
        MakeColourValue(128, 128, 128), MakeColourValue(64, 128, 128), MakeColourValue(192, 192, 192),
        MakeColourValue(224, 224, 224), MakeColourValue(255, 255, 255),
    };
    return colours;
}

CColourPickerModel::CColourPickerModel(ColourValue initial)
    : m_colour(initial & 0xFFFFFF)
{
    CCustomColours::Load();
    m_custom = CCustomColours::Shared();
}

bool CColourPickerModel::SetComponent(int component, std::string_view text)
{
    const std::optional<double> level = ParseNumericText(text);
    // The text is parsed as a fraction, so "12.5" is a number but fails the whole-number test.
    if (component < 0 || component > 2 || !level || *level != std::trunc(*level) || *level < 0 || *level > 255)
        return false;
    const int shift = 8 * component;
    // Clears the component's byte and puts the level there: setting green (component 1, shift 8)
    // to 128 turns 0x0000FF into 0x0080FF.
    m_colour = (m_colour & ~(0xFFu << shift)) | static_cast<ColourValue>(*level) << shift;
    return true;
}

int CColourPickerModel::GetComponent(int component) const
{
    return static_cast<int>(m_colour >> (8 * component) & 0xFF);
}

void CColourPickerModel::SelectCustom(int slot)
{
    // A slot out of range changes nothing, which keeps m_slot a valid index for AddToCustom.
    if (slot < 0 || slot >= CCustomColours::kCount)
        return;
    m_slot = slot;
    m_colour = m_custom[slot];
}

void CColourPickerModel::AddToCustom()
{
    m_custom[m_slot] = m_colour;
    // Wraps round, so after slot 15 the next "add" overwrites slot 0.
    m_slot = (m_slot + 1) % CCustomColours::kCount;
}

bool CColourPickerModel::Accept()
{
    // Save writes the shared array, so the copy has to go there first.
    CCustomColours::Shared() = m_custom;
    return CCustomColours::Save();
}

PickerPosition PlacePicker(
    int x, int y, int width, int height, int areaLeft, int areaTop, int areaWidth, int areaHeight)
{
    // Taking the maximum last lets the left and top edges win when the picker is larger than the
    // area. With a 1920 wide area at 0 and a 400 wide picker, x 1900 becomes 1520.
    x = std::max(areaLeft, std::min(x, areaLeft + areaWidth - width));
    y = std::max(areaTop, std::min(y, areaTop + areaHeight - height));
    return { x, y };
}
