#pragma once
// What the downloader's behaviour needs of its window: the controls by id,
// the status lines and log list, the repeat timer, questions, and the ways
// the window ends. The wx dialog implements it; tests use a recording one.

#include <string>

// Whose question a Yes/No box asks: the window's own, captioned with the
// program's name, or a download run's, captioned "Information" as the run's
// messages are.
enum class QuestionCaption { Program, Information };

class CPulldockView {
public:
    virtual ~CPulldockView() = default;

    virtual bool IsChecked(int id) const = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual bool IsControlEnabled(int id) const = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    // The repeat period the window shows, in minutes.
    virtual int GetRepeatMinutes() const = 0;

    virtual void SetProgressText(const std::string& text, bool alsoLog) = 0;
    virtual void SetStatusText(const std::string& text, bool alsoLog) = 0;
    virtual void AppendLogLine(const std::string& text) = 0;

    virtual void StartRepeatTimer(int milliseconds) = 0;
    virtual void StopRepeatTimer() = 0;

    // A message box with the caption "Information".
    virtual void ShowMessage(const std::string& text) = 0;
    // A Yes/No question with No as the default; true for Yes.
    virtual bool AskYesNo(const std::string& text, QuestionCaption caption) = 0;
    virtual void OpenInBrowser(const std::string& url) = 0;
    // False, with the reason in problem, when the main program had to be started and could not be.
    virtual bool HandOverToMainProgram(bool maximise, bool unattended, std::string* problem) = 0;
    // The download-and-update the main program asked for ended without update files, for that reason.
    virtual void TellMainProgramNoUpdateFiles(const std::string& why) = 0;

    // The closing step (place saved, log list written, folder given up), then the window ends.
    virtual void FinishClosing() = 0;
    // The window ends after the delay, without the closing step.
    virtual void QuitAfter(int milliseconds) = 0;
};
