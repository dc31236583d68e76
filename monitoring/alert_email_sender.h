#pragma once
// An alert e-mail sent through the maker's relay page. Not built yet: Send
// reports failure.

#include <string>

class CAlertEmailSender {
public:
    CAlertEmailSender(const char* recipients, const char* subject, const char* extraText);
    void AppendToBody(const char* text);
    // True when the relay took the message for a recipient.
    bool Send();

private:
    std::string m_recipients;
    std::string m_subject;
    std::string m_body;
};
