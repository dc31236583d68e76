#include "monitoring/alert_email_sender.h"

CAlertEmailSender::CAlertEmailSender(const char* recipients, const char* subject, const char* extraText)
    : m_recipients(recipients ? recipients : "")
    , m_subject(subject ? subject : "")
    , m_body(extraText ? extraText : "")
{
}

void CAlertEmailSender::AppendToBody(const char* text)
{
    m_body += text ? text : "";
    m_body += '\n';
}

bool CAlertEmailSender::Send()
{
    return false;
}
