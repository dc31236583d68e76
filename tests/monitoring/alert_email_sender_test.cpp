#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "foundation/registry_helpers.h"
#include "foundation/scrambling.h"
#include "shell/settings_table.h"
#include "monitoring/alert_email_sender.h"
#include "tests/support/fixture_server.h"

namespace {

// The relay of the maker's server as the sender expects it: "Message sent" for
// the requests the test accepts.
class AlertEmailSenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SetRegValue(HKEY_CURRENT_USER, kKelvaneSettingsKey, "ServerHostName", m_relay.Host().c_str()),
            ERROR_SUCCESS);
        m_relay.Route(std::string("/") + CAlertEmailSender::kRelayPage, [this](const testsupport::FixtureRequest&) {
            // Posts are numbered from 0. With m_accept empty each one is accepted; otherwise the
            // entry with that number decides, and posts beyond its end are refused.
            const int n = m_posts++;
            const bool accept = m_accept.empty() || (n < static_cast<int>(m_accept.size()) && m_accept[n]);
            // The accepted reply goes on after "Message sent", so the sender must not insist on
            // the bare phrase.
            return testsupport::FixtureReply { 200, accept ? "Message sent to the list" : "Not sent" };
        });
    }

    std::vector<std::string> Recipients() const
    {
        std::vector<std::string> out;
        for (const auto& request : m_relay.Log()) {
            std::string address = request.Param("recipientEmailAddress");
            // The address travels scrambled in the form and is turned back in place here; the key
            // has to be the one the sender uses.
            SubtractKeyString(address.data(), address.size(), "3C9B1E");
            out.push_back(address);
        }
        return out;
    }

    testsupport::FixtureServer m_relay;
    // Atomic because the relay may answer on a thread other than the test's.
    std::atomic<int> m_posts { 0 };
    std::vector<bool> m_accept;
};

TEST_F(AlertEmailSenderTest, OnePostPerPlausibleRecipientEmptyFieldsPassedOver)
{
    const struct {
        const char* list;
        std::vector<std::string> posted;
    } cases[] = {
        { "ann.lee@example.com; bob.ray@example.org", { "ann.lee@example.com", "bob.ray@example.org" } },
        { "ann.lee@example.com;", { "ann.lee@example.com" } },
        { ";ann.lee@example.com", { "ann.lee@example.com" } },
        { "ann.lee@example.com;;bob.ray@example.org", { "ann.lee@example.com", "bob.ray@example.org" } },
        { "a@b.com;ann lee@example.com;no-at-sign.example.com", {} },
    };
    // The relay's log grows over all cases, so each compares only what was added. After the first
    // case has posted two recipients, the second starts at index 2.
    int before = 0;
    for (const auto& c : cases) {
        CAlertEmailSender mail(c.list, "Subject", nullptr);
        mail.AppendToBody("Body");
        // The relay accepts everything here, so Send succeeds exactly when at least one address in
        // the list was found plausible.
        EXPECT_EQ(mail.Send(), !c.posted.empty()) << c.list;
        std::vector<std::string> all = Recipients();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.posted) << c.list;
        before = static_cast<int>(all.size());
    }
}

TEST_F(AlertEmailSenderTest, FormFieldsGoInOrderPercentEncodedWithAmpersandsAsAnd)
{
    CAlertEmailSender mail("ann.lee@example.com", "Kelvane Alerts", "not sent");
    mail.AppendToBody("Smith & Sons = 5% up\n");
    mail.AppendToBody("A&B");
    EXPECT_EQ(mail.GetBody(), "Smith and Sons = 5% up\nAandB");
    ASSERT_TRUE(mail.Send());
    ASSERT_EQ(m_relay.Log().size(), 1u);
    const testsupport::FixtureRequest request = m_relay.Log()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
    std::vector<std::string> names;
    size_t start = 0;
    // Splits the raw body at "&" to see the fields in the order sent. The last pair has no "&"
    // after it, so the end is capped at the body's size, and the next start then lies past it and
    // ends the loop.
    while (start < request.body.size()) {
        const size_t end = std::min(request.body.find('&', start), request.body.size());
        const std::string pair = request.body.substr(start, end - start);
        names.push_back(pair.substr(0, pair.find('=')));
        start = end + 1;
    }
    EXPECT_EQ(names,
        (std::vector<std::string> { "senderEmailAddress", "recipientEmailAddress", "sendID", "senderName", "subject",
            "fromString", "senderMessage", "attach", "user", "userdata", "appType" }));
    // Checked on the raw body, since Param gives back decoded text. "=", "%" and the newline must
    // be encoded, or the message would spill into other fields.
    EXPECT_NE(request.body.find("senderMessage=Smith%20and%20Sons%20%3D%205%25%20up%0AAandB&"), std::string::npos);
    EXPECT_EQ(request.Param("senderMessage"), "Smith and Sons = 5% up\nAandB");
    EXPECT_EQ(request.Param("subject"), "Kelvane Alerts");
    EXPECT_EQ(request.Param("sendID"), "60318472");
    EXPECT_EQ(request.Param("senderName"), "Kelvane Software");
    EXPECT_EQ(request.Param("attach"), "7B3E19D40C6A52F8");
    EXPECT_EQ(request.Param("appType"), "full");
    EXPECT_EQ(request.Param("fromString"), request.Param("senderEmailAddress"));
}

TEST_F(AlertEmailSenderTest, OneAcceptedRecipientIsEnoughAndOtherRepliesAreNot)
{
    // Only the second of three posts is accepted. That is enough for success, and the count of
    // three shows that sending goes on after the refusal and after the acceptance.
    m_accept = { false, true, false };
    CAlertEmailSender three("ann.lee@example.com;bob.ray@example.org;cat.fox@example.net", "S", nullptr);
    three.AppendToBody("Body");
    EXPECT_TRUE(three.Send());
    EXPECT_EQ(m_relay.Requests(), 3);

    m_accept = { false };
    // Restarts the numbering so that the next post reads the first entry of the new list.
    m_posts = 0;
    CAlertEmailSender refused("ann.lee@example.com", "S", nullptr);
    refused.AppendToBody("Body");
    EXPECT_FALSE(refused.Send());
}

TEST_F(AlertEmailSenderTest, NothingToSendOrNoRelayIsAFailure)
{
    CAlertEmailSender noBody("ann.lee@example.com", "S", nullptr);
    // Without a body or without recipients Send fails before contacting the relay, as the request
    // count of 0 confirms.
    EXPECT_FALSE(noBody.Send());
    CAlertEmailSender noRecipients("", "S", nullptr);
    noRecipients.AppendToBody("Body");
    EXPECT_FALSE(noRecipients.Send());
    EXPECT_EQ(m_relay.Requests(), 0);

    // The text is the accepted one but the status is 500, so the wording alone does not count as
    // success.
    m_relay.Serve(std::string("/") + CAlertEmailSender::kRelayPage, 500, "Message sent");
    CAlertEmailSender failing("ann.lee@example.com", "S", nullptr);
    failing.AppendToBody("Body");
    EXPECT_FALSE(failing.Send());
}

} // namespace
