/*
 * Gathers typed letters and digits into a request. OnKey sorts the keys: characters go on to
 * OnCharacterKey, which collects them in m_typed and moves them to m_request once there are
 * enough, while other keys drop what was collected.
 */
#include "app/type_ahead.h"

#include <cctype>
#include <cstdlib>

#include <wx/defs.h>

int CTypeAhead::KeyCharacter(int keyCode)
{
    if ((keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z'))
        return keyCode;
    if (keyCode >= 'a' && keyCode <= 'z')
        return std::toupper(keyCode);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9)
        return '0' + (keyCode - WXK_NUMPAD0);
    return 0;
}

namespace {

bool IsModifierOrLockKey(int keyCode)
{
    switch (keyCode) {
    case WXK_SHIFT:
    case WXK_CONTROL:
    case WXK_ALT:
    case WXK_WINDOWS_LEFT:
    case WXK_WINDOWS_RIGHT:
    case WXK_CAPITAL:
    case WXK_NUMLOCK:
    case WXK_SCROLL:
        return true;
    default:
        return false;
    }
}

} // namespace

CTypeAhead::Action CTypeAhead::OnKey(int keyCode, bool withCtrlOrAlt, long now, bool chartActive)
{
    // Checked first, so that pressing Shift between two letters does not clear the text typed so
    // far.
    if (IsModifierOrLockKey(keyCode))
        return Action::None;
    // A letter with Ctrl or Alt counts as another key and clears the typed text.
    const int character = withCtrlOrAlt ? 0 : KeyCharacter(keyCode);
    if (!character) {
        OnOtherKey();
        return Action::None;
    }
    return OnCharacterKey(character, now, chartActive);
}

CTypeAhead::Action CTypeAhead::OnCharacterKey(int character, long now, bool chartActive)
{
    Action action = Action::None;
    if (!m_request.empty()) {
        // Typed on before Select Security appeared: the letters belong to its text.
        m_request += static_cast<char>(std::tolower(character));
    } else {
        // A gap of exactly kPauseSeconds still continues the text; only a longer one starts
        // afresh.
        if (now - m_lastTime > kPauseSeconds)
            m_typed.clear();
        // The first character stays a capital and the rest are made small: A then B gives Ab.
        m_typed += static_cast<char>(m_typed.empty() ? character : std::tolower(character));
        m_lastTime = now;
        if (static_cast<int>(m_typed.size()) >= kRequestLength) {
            m_request = m_typed;
            m_typed.clear();
            m_lastTime = 0;
            action = Action::Request;
        } else if (std::labs(now - m_lastKeyTime) > kPauseSeconds && chartActive
            && (character == 'I' || character == 'U')) {
            // Only for a key that did not complete a request and came after a pause in character
            // keys.
            action = Action::StartKeyTimer;
        }
    }
    m_lastKey = character;
    m_lastKeyTime = now;
    return action;
}

void CTypeAhead::OnOtherKey()
{
    // m_request is left alone: only text not yet requested is dropped.
    m_typed.clear();
    m_lastTime = 0;
}
