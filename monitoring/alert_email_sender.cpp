/*
 * Posts one alert message to the relay page, as a separate form for each address but over a single
 * connection object. The body must be filled through AppendToBody before Send, which returns false
 * without connecting when the body or the address list is empty. One address that is refused does
 * not stop the others.
 */
#include "monitoring/alert_email_sender.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/scrambling.h"
#include "shell/shell_text_helpers.h"
#include "web/maker_server.h"
#include "web/web_post_connection.h"
#include "web/web_settings.h"

namespace {

// The relay's fixed values.
constexpr const char* kSenderAddress = "alerts@kelvane-software.com";
constexpr const char* kRecipientKey = "3C9B1E";
constexpr const char* kAccountKey = "5D2A8C";
constexpr size_t kAccountTextLength = 19;
constexpr size_t kRecipientSize = 200;
constexpr size_t kReplySize = 1024;
constexpr const char* kAccepted = "Message sent";

// Takes the text by value because AddKeyString changes it in place; the caller's string stays as
// it was.
std::string WithKey(std::string text, const char* key)
{
    if (!text.empty())
        AddKeyString(text.data(), text.size(), key);
    return text;
}

} // namespace

CAlertEmailSender::CAlertEmailSender(const char* recipients, const char* subject, const char* extraText)
    : m_recipients(recipients ? recipients : "")
    , m_subject(subject ? subject : "")
    , m_extraText(extraText ? extraText : "")
{
}

void CAlertEmailSender::AppendToBody(const char* text)
{
    for (const char* c = text; c && *c; ++c) {
        if (*c == '&')
            m_body += "and";
        else
            m_body += *c;
    }
}

bool CAlertEmailSender::GetRecipient(int n, char* text, size_t size) const
{
    return GetDelimitedField(m_recipients.c_str(), ';', n, text, size);
}

int CAlertEmailSender::GetRecipientFieldCount() const
{
    // Counts separators plus one: "a;b" gives 2. An empty list gives 1, a field that GetRecipient
    // then refuses.
    return 1 + static_cast<int>(std::count(m_recipients.begin(), m_recipients.end(), ';'));
}

bool CAlertEmailSender::Send()
{
    if (m_recipients.empty() || m_body.empty())
        return false;
    CWebPostConnection relay(GetServerHostName().c_str(), GetWebAgentName().c_str(), nullptr, nullptr, 0,
        CWebPostConnection::kMainProgramTimeouts);
    if (!relay.Connect())
        return false;
    const std::string account = std::to_string(GetStoredUserID());
    // At most 19 characters go through the key, while the "user" field carries the number in full.
    const std::string accountText = WithKey(account.substr(0, kAccountTextLength), kAccountKey);
    bool sent = false;
    for (int n = 0; n < GetRecipientFieldCount(); ++n) {
        char recipient[kRecipientSize];
        // An address of 200 characters or more does not fit and is passed over like an empty or
        // implausible one.
        if (!GetRecipient(n, recipient, sizeof recipient) || !IsPlausibleEmailAddress(recipient))
            continue;
        const std::string body = BuildFormBody({
            { "senderEmailAddress", kSenderAddress },
            { "recipientEmailAddress", WithKey(recipient, kRecipientKey) },
            { "sendID", "60318472" },
            { "senderName", "Kelvane Software" },
            { "subject", m_subject },
            { "fromString", kSenderAddress },
            { "senderMessage", m_body },
            { "attach", "7B3E19D40C6A52F8" },
            { "user", account },
            { "userdata", accountText },
            { "appType", "full" },
        });
        // Cleared for each address, so that an earlier acceptance cannot be taken for this one's.
        char reply[kReplySize] = {};
        size_t count = 0;
        // Only the start of the reply is compared, so text after "Message sent" does no harm.
        if (relay.PostForm(kRelayPage, body.c_str(), reply, sizeof reply, &count)
            && std::strncmp(reply, kAccepted, std::strlen(kAccepted)) == 0)
            sent = true;
    }
    return sent;
}
