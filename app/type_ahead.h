#pragma once
// Letters and digits typed over the main window: three within three seconds
// of each other make a request to open a chart by that code; I or U alone,
// after a pause, asks for the active chart's information page or update.

#include <string>

class CTypeAhead {
public:
    enum class Action {
        None,
        Request, // Request() holds the typed text for the main frame
        StartKeyTimer, // I or U after a pause: act on it if nothing follows
    };

    // The character a key code types: the letter keys give capitals, the
    // digit and number-pad digit keys digits; 0 for every other key (function
    // keys and the number pad never pass for letters).
    static int KeyCharacter(int keyCode);

    // A key pressed over the main window at `now` seconds: a letter or digit
    // (Shift held for a capital) goes to the text; Shift, Ctrl, Alt and the
    // lock keys alone change nothing; any other key, or a letter with Ctrl or
    // Alt (a shortcut such as Ctrl+V), starts the text again.
    Action OnKey(int keyCode, bool withCtrlOrAlt, long now, bool chartActive);
    // A letter or digit key (from KeyCharacter) at `now` seconds.
    Action OnCharacterKey(int character, long now, bool chartActive);
    // Any other key starts the text again.
    void OnOtherKey();

    // Empty once the main frame has acted on it; until then the letters typed
    // go on adding to it, and no new text starts.
    const std::string& Request() const { return m_request; }
    void ClearRequest() { m_request.clear(); }
    int LastKey() const { return m_lastKey; }

    static constexpr int kRequestLength = 3;
    static constexpr long kPauseSeconds = 3;
    static constexpr int kKeyTimerMs = 1500;

private:
    std::string m_typed;
    std::string m_request;
    long m_lastTime = 0; // of the last key that extended the text
    long m_lastKeyTime = 0; // of the last letter or digit key of any kind
    int m_lastKey = 0;
};
