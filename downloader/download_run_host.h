#pragma once
// What a download run needs of the window that started it: its message boxes, its
// settings for what follows a run, and the hand-over to the main program. Progress,
// status and log lines go through the text hooks (downloader/text_hooks.h).

#include <string>

class CDownloadRunHost {
public:
    virtual ~CDownloadRunHost() = default;

    // A message box with the caption "Information", an OK button and the exclamation icon.
    virtual void ShowMessage(const std::string& text) = 0;
    // A Yes/No question with the same caption, No as the default; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    // Nobody is there to answer (a scheduled update): the runs ask no questions.
    virtual bool IsUnattended() const = 0;
    // Opens the page in the user's web browser.
    virtual void OpenInBrowser(const std::string& url) = 0;

    // Whether a run that downloaded something hands over to the main program:
    // after an end-of-day run, after a latest-price run.
    virtual bool UpdateMainProgramAfterEndOfDay() const = 0;
    virtual bool UpdateMainProgramAfterLatest() const = 0;
    virtual void HandOverToMainProgram(bool maximise) = 0;
};
