#pragma once
// The state of a progress dialog (caption, message, bar, percentage, cancel
// request) kept apart from any window, so long operations and tests drive it
// without a display. A window shows it by attaching a ProgressMeterView.

#include <string>

// What a progress window must show; the meter calls it only while attached.
class ProgressMeterView {
public:
    virtual ~ProgressMeterView() = default;
    virtual void ShowCaption(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    virtual void ShowNote(const std::string& text) = 0;
    virtual void ShowPercent(const std::string& text) = 0;
    virtual void EnablePercent(bool enable) = 0;
    virtual void ShowBar(int range, int position) = 0;
    // Lets the user interface repaint while a long loop runs on its thread.
    virtual void Pump() = 0;
};

// The downloader's meter has a note line and never reports a cancel to its
// callers; the main program's has a Cancel button and does.
enum class ProgressMeterStyle { Main, Downloader };

class CProgressMeter {
public:
    explicit CProgressMeter(ProgressMeterStyle style = ProgressMeterStyle::Main);

    void SetCaption(const std::string& text) { m_caption = text; }
    void SetMessage(const std::string& text);
    void SetNote(const std::string& text);
    void SetMessageText(const std::string& text);
    void SetRangeAndStep(int range, int step);
    void ApplyRangeAndStep();
    void StepIt();
    void StepTo(int n);
    void UpdatePercent();

    void SetPump(bool pump) { m_pump = pump; }
    // Lets the window repaint and take its Cancel, whatever SetPump says.
    void PumpWindow()
    {
        if (m_view)
            m_view->Pump();
    }
    void SetShowPercentage(bool show) { m_showPercentage = show; }
    void RequestCancel() { m_cancelled = true; }
    bool IsCancelled() const { return m_cancelled; }
    ProgressMeterStyle Style() const { return m_style; }

    const std::string& Caption() const { return m_caption; }
    const std::string& Message() const { return m_message; }
    int StepCount() const { return m_stepCount; }
    int Range() const { return m_range; }
    int StepSize() const { return m_step; }
    int BarPosition() const { return m_barPosition; }
    // The percentage as shown: "%-7.2f%%" of steps done over the range.
    std::string PercentText() const;

    // Shows the whole state in a newly made window; null detaches it.
    void Attach(ProgressMeterView* view);

private:
    ProgressMeterStyle m_style;
    ProgressMeterView* m_view = nullptr;
    std::string m_caption;
    std::string m_message;
    int m_stepCount = 0;
    int m_range = 100;
    int m_step = 1;
    int m_barPosition = 0;
    bool m_cancelled = false;
    bool m_pump = false;
    bool m_showPercentage = true;
};

// The progress function handed to long operations. n < 0 sets the range to -n
// with step 1; n >= 0 steps n times (stepEach) or up to step n. Returns 1 when
// the caller should stop (a cancel on a main-program meter), else 0.
int ProgressMeterCallback(CProgressMeter* meter, int n, bool stepEach, const char* message);
