#pragma once
// What the colour picker shows and changes, apart from its window: the chosen
// colour, the basic swatches, the user's custom colours and the red, green and
// blue fields. The custom colours change in a copy that only OK keeps.

#include <array>
#include <string_view>

#include "shell/colour_value.h"
#include "shell/custom_colours.h"

class CColourPickerModel {
public:
    static constexpr int kBasicCount = 48;
    static const std::array<ColourValue, kBasicCount>& BasicColours();

    // Loads the stored custom colours.
    explicit CColourPickerModel(ColourValue initial);

    ColourValue GetColour() const { return m_colour; }
    void SetColour(ColourValue colour) { m_colour = colour & 0xFFFFFF; }

    // Component 0 red, 1 green, 2 blue, from a field's text: a whole number
    // 0..255, else the colour stays and false is returned.
    bool SetComponent(int component, std::string_view text);
    int GetComponent(int component) const;

    const std::array<ColourValue, CCustomColours::kCount>& GetCustomColours() const { return m_custom; }
    // Picks a custom slot: its colour becomes the chosen one, and the next
    // "add" goes into it.
    void SelectCustom(int slot);
    // Puts the chosen colour into the selected slot and moves to the next one.
    void AddToCustom();
    int GetCustomSlot() const { return m_slot; }

    // OK: the custom colours become the program's and are stored; false when
    // storing failed.
    bool Accept();

private:
    ColourValue m_colour;
    std::array<ColourValue, CCustomColours::kCount> m_custom;
    int m_slot = 0;
};

struct PickerPosition {
    int x, y;
};
// Where a picker of the given size opens at a point: moved back inside the
// screen's work area when it would stick out.
PickerPosition PlacePicker(int x, int y, int width, int height, int areaLeft, int areaTop, int areaWidth,
    int areaHeight);
