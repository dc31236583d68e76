#pragma once
// The chart document: the curves of a chart's main plot (index 0 the security or
// indicator the chart is about), the aligned open, high and low prices, and the
// text annotations and markers over the plot; opened by name, saved as ".cht".

#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>

#include "charts/chart_doc_name.h"
#include "charts/chart_series.h"
#include "charts/chart_text_annotation.h"
#include "charts/date_value_marker.h"
#include "foundation/file_read_guard.h"
#include "pricedata/cpdcurve.h"

class CKelvaneView;
class ChartFileReader;
class ChartFileWriter;

class CKelvaneDoc : public wxDocument {
public:
    CKelvaneDoc();
    ~CKelvaneDoc() override;

    // Main-chart curves; the document owns every curve it holds.
    // -1 for null, for a curve of at most one point (unless a golden-cross
    // marker curve), and before the document has its main curve.
    int AddCurve(CPDCurve* curve);
    CPDCurve* GetCurve(int index) const;
    int GetCurveCount() const { return static_cast<int>(m_curves.size()); }
    void RemoveCurve(int index);
    int ReplaceCurve(CPDCurve* curve, int index);
    void MoveEarliestCurveFirst();

    // Text annotations and date-value markers, owned once added. Adding sets the
    // modified flag; null is refused with -1. Out-of-range indexes do nothing.
    int AddTextAnnotation(CChartTextAnnotation* annotation);
    void RemoveTextAnnotation(int index);
    int ReplaceTextAnnotation(CChartTextAnnotation* annotation, int index);
    CChartTextAnnotation* GetTextAnnotation(int index) const;
    int GetTextAnnotationCount() const { return static_cast<int>(m_textAnnotations.size()); }
    int AddMarker(CDateValueMarker* marker);
    CDateValueMarker* GetMarker(int index) const;
    int GetMarkerCount() const { return static_cast<int>(m_markers.size()); }

    // The curves as drawing and scaling see them.
    ChartSeries GetSeries() const;

    // Open, high and low prices aligned with a security's price curve.
    bool LoadAlignedOHLCurves(const CPDCurve* curve);
    void ReloadAlignedOHLCurves();
    CPDCurve* GetOpenCurve() const { return m_openCurve.get(); }
    CPDCurve* GetHighCurve() const { return m_highCurve.get(); }
    CPDCurve* GetLowCurve() const { return m_lowCurve.get(); }

    // Makes the curve the document's only curve, with its aligned prices and the
    // default indicators of the settings. 0 for a null curve.
    int SetMainCurve(CPDCurve* curve);
    // Reads a ".csv" file of dated values, or a price history with its opens,
    // highs and lows, as the chart's only curve; 1 on success, else it says why.
    int OpenCsvFile(const char* path);

    // ".cht" files. Write: 0, else an errno value; the old file stays whole on
    // failure. Read: a count of what was read, 1 for a file that is no chart
    // file; above kAcceptedReadCount the chart is complete.
    int WriteChartFile(const char* path);
    int ReadChartFile(const char* path);
    static constexpr int kAcceptedReadCount = 100;

    CKelvaneView* GetFirstView() const;
    bool IsFileChart() const { return m_isFileChart != 0; }
    void SetFileChart(bool fileChart) { m_isFileChart = fileChart ? 1 : 0; }

    // The document name, as a full path for files; adds chart and price files to
    // the recent files when asked.
    void SetPathName(const std::string& name, bool addToRecent);
    // The chart's title, shown at once in its window's tab, so that the tab keeps
    // this text when a change marks it.
    void SetChartName(const std::string& title);
    std::string GetPathName() const;

    // Saving: `name` null asks for one. True when saved.
    bool DoSave(const char* name, bool replace);

    // For a close that can neither save nor ask (the program told to quit):
    // the changes go to a chart file, beside a chart file as "<file>.unsaved"
    // (offered when that file is next opened), for any other chart into the
    // user's folder, named after the chart or a security's chart after its code
    // (named in the message window; a security's chart is offered them when it
    // is next opened). A chart restored from kept changes keeps them in the same
    // copy. False when they could not be kept.
    bool KeepUnsavedChanges();

    bool OnOpenDocument(const wxString& name) override;
    bool OnSaveDocument(const wxString& path) override;
    bool OnCloseDocument() override;
    // "Do you want to save changes...?" in the program's own box: Escape and
    // the close box cancel, so no chart is dropped unasked.
    bool OnSaveModified() override;
    bool Save() override;
    bool SaveAs() override;

private:
    // The opening step of each name form; the view's first update follows a success.
    bool OpenByName(const ChartDocName& name);
    bool OpenFileChart(const std::string& path, bool chartFile);
    bool OpenHandedCurve(uint64_t token, const std::string& name, bool asMainChart);
    bool OpenManualSecurity(const std::string& text);
    bool OpenEmptyChart();
    bool OpenSecurityCode(const std::string& code);
    // Asks about the changes in `kept` (none there: false); true when the user
    // chose to restore them, with `restored` telling whether the copy was read.
    bool OfferKeptChanges(const std::string& what, const std::string& shown, const std::string& kept, bool* restored);
    // Removes the copy the chart was restored from, once it holds nothing unsaved.
    void DropKeptCopy();
    // A copy of a manual-data curve in the price-curve colour.
    static CPDCurve* CopyManualCurve(const CPDCurve& curve);
    void SetOnlyCurve(CPDCurve* curve);
    // Appends an owned text annotation or marker and marks the chart modified.
    template <typename T> int AppendOwned(std::vector<std::unique_ptr<T>>& items, T* item);
    void WritePanes(ChartFileWriter& w, CKelvaneView& view) const;
    void ReadPanes(ChartFileReader& r, CKelvaneView* view);
    bool SaveBitmap(const std::string& path);

    std::vector<PDCurvePtr> m_curves;
    PDCurvePtr m_openCurve;
    PDCurvePtr m_highCurve;
    PDCurvePtr m_lowCurve;
    std::vector<std::unique_ptr<CChartTextAnnotation>> m_textAnnotations;
    std::vector<std::unique_ptr<CDateValueMarker>> m_markers;
    int m_isFileChart = 0;
    // The security of a chart opened by its code.
    std::string m_securityCode;
    // A security's chart restored from kept changes, whose prices are as they were then.
    bool m_pricesToRefresh = false;
    // The kept changes this chart was restored from: they stay until the chart is
    // saved or its changes given up, so a crash before then loses nothing.
    std::string m_keptCopy;
    // The chart file as this chart read or last wrote it: a save over a file
    // another program has changed since asks first.
    FileReadGuard m_readGuard;

    wxDECLARE_DYNAMIC_CLASS(CKelvaneDoc);
    wxDECLARE_NO_COPY_CLASS(CKelvaneDoc);
};

// Opens a curve handed over in memory as a chart of its own (`asMainChart`
// false) or as a new main chart with the default indicators. The chart owns the
// curve when a document comes back; otherwise the caller keeps it. The title
// becomes `name`, or the curve's name without one.
CKelvaneDoc* OpenCurveInNewChart(CPDCurve* curve, const char* name);
CKelvaneDoc* OpenCurveAsNewMainChart(CPDCurve* curve, const char* name);
