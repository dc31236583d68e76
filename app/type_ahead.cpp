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

CTypeAhead::Action CTypeAhead::OnCharacterKey(int character, long now, bool chartActive)
{
    Action action = Action::None;
    if (!m_request.empty()) {
        m_typed.clear();
        m_lastTime = 0;
    } else {
        if (now - m_lastTime > kPauseSeconds)
            m_typed.clear();
        m_typed += static_cast<char>(m_typed.empty() ? character : std::tolower(character));
        m_lastTime = now;
        if (static_cast<int>(m_typed.size()) >= kRequestLength) {
            m_request = m_typed;
            m_typed.clear();
            m_lastTime = 0;
            action = Action::Request;
        } else if (std::labs(now - m_lastKeyTime) > kPauseSeconds && chartActive
            && (character == 'I' || character == 'U')) {
            action = Action::StartKeyTimer;
        }
    }
    m_lastKey = character;
    m_lastKeyTime = now;
    return action;
}

void CTypeAhead::OnOtherKey()
{
    m_typed.clear();
    m_lastTime = 0;
}
