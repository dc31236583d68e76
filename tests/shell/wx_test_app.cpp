// The settings store, the shared controls and the small dialogs here run with
// wxWidgets started, as in the main program; a failed wx check fails the test
// instead of opening a box nobody closes.
#include "tests/foundation_ui/wx_test_app.cpp"

#include <wx/debug.h>

namespace {

void FailOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
    const wxString& message)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx check failed in " << function << ": " << condition << " "
                                          << message;
}

class FailOnWxAsserts : public ::testing::Environment {
public:
    void SetUp() override { wxSetAssertHandler(&FailOnAssert); }
};

const auto* const failOnAsserts = ::testing::AddGlobalTestEnvironment(new FailOnWxAsserts);

} // namespace
