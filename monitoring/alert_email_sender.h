#pragma once
// One alert e-mail: recipients, subject and body, posted as a form to the
// e-mail relay page of the maker's web server once per recipient. The relay
// mails the text on and answers "Message sent" when it took the message.

#include <cstddef>
#include <string>

class CAlertEmailSender {
public:
    // The relay page on the "ServerHostName" host.
    static constexpr const char* kRelayPage = "emailrelay.php";

    // recipients: addresses separated by ";". The extra text is kept, not sent.
    CAlertEmailSender(const char* recipients, const char* subject, const char* extraText);

    // "&" separates the relay's form fields, so every "&" is sent as "and".
    void AppendToBody(const char* text);
    const std::string& GetBody() const { return m_body; }
    // Field n of the recipients, blanks cut; false for an empty field, one that
    // does not fit size - 1 characters, and past the last field.
    bool GetRecipient(int n, char* text, size_t size) const;
    int GetRecipientFieldCount() const;

    // Posts the message for every plausible recipient (empty fields of the list
    // are passed over); true when the relay took it for at least one.
    bool Send();

private:
    std::string m_recipients;
    std::string m_subject;
    std::string m_extraText;
    std::string m_body;
};
