#pragma once
// What the Define Alert dialog does, without its window: the security chosen,
// the alert being defined, the name shown for it, which controls are usable,
// and the parameter questions each kind of alert asks.

#include <memory>
#include <string>

#include "monitoring/price_alert.h"

class CWatchRecord;

// The parameter questions; each returns false when the user cancels, leaving
// the values as they were.
class AlertParameterAsker {
public:
    virtual ~AlertParameterAsker() = default;
    // A price level, for kinds 1 and 2.
    virtual bool AskLevel(const std::string& explanation, double* value) = 0;
    // A moving average: its period in days and its type (0 simple, 1 linearly
    // weighted, 2 exponentially weighted).
    virtual bool AskAverage(const std::string& title, const std::string& explanation, int* period, int* type)
        = 0;
};

class WatchRecordEditor {
public:
    // A new entry: no security yet, no alert.
    WatchRecordEditor() = default;
    // An entry to modify: its security and a copy of its alert.
    explicit WatchRecordEditor(const CWatchRecord& entry);

    // Both texts are needed; otherwise nothing changes.
    void SetSecurity(const std::string& name, const std::string& code);
    bool HasSecurity() const { return !m_name.empty(); }
    const std::string& GetName() const { return m_name; }
    const std::string& GetCode() const { return m_code; }

    // The item of the alert-type list: the alert's kind, 0 ("None") without one.
    int GetSelectedKind() const { return m_selectedKind; }
    const CPriceAlert* GetAlert() const { return m_alert.get(); }
    // The text of the name field.
    const std::string& GetAlertNameText() const { return m_nameText; }
    void SetAlertNameText(const std::string& text) { m_nameText = text; }

    bool IsOkEnabled() const { return m_okEnabled; }
    // The "Specify Alert" group with its type list.
    bool IsAlertGroupEnabled() const { return HasSecurity(); }
    bool IsParametersEnabled() const { return m_parametersEnabled; }
    bool IsNameEnabled() const { return m_nameEnabled; }

    // Another item of the type list; true when the parameters must be asked at
    // once (a kind chosen before any alert exists).
    bool SelectKind(int kind);
    // Asks the selected kind's parameters; an answered question (and always
    // kind 6) puts the alert's default name in the name field.
    void RunParameters(AlertParameterAsker& asker);

    enum class Acceptance { NoSecurity, Incomplete, Accepted };
    // What OK finds; when accepted the alert takes the name field's text (its
    // default name when the field is empty, so that a met alert is listed).
    Acceptance Accept();

    // Each kind's direction, as the alert checks read it.
    static int DirectionOf(int kind);

private:
    CPriceAlert& AlertOfSelectedKind();
    void ShowDefaultName();

    std::string m_name;
    std::string m_code;
    std::unique_ptr<CPriceAlert> m_alert;
    int m_selectedKind = PriceAlertNone;
    std::string m_nameText;
    bool m_okEnabled = false;
    bool m_parametersEnabled = false;
    bool m_nameEnabled = false;
};
