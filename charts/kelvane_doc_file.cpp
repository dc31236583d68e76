// The ".cht" chart file: header, main-chart curves, annotations, markers, the
// first curve of each pane, legend, title, and the aligned open, high and low.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "charts/chart_file_stream.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "foundation/atomic_file.h"

namespace {

// Written first and checked first: a file that starts with any other number makes ReadChartFile
// return 1 before it reads a curve.
constexpr int32_t kChartFileMagic = 0x45F2EECA;
// Version 2 files end with the aligned open, high and low curves; ReadChartFile looks for them
// only when the version is above 1.
constexpr int32_t kChartFileVersion = 2;
constexpr size_t kDocReservedBytes = 40;
// The shortest each item can be; counts in the file are measured by them.
constexpr size_t kMinCurveBlockBytes = 8;
constexpr size_t kAnnotationRecordBytes = 89;
constexpr size_t kMarkerRecordBytes = 49;
// Panes beyond these are neither written nor read.
constexpr int32_t kMaxPanes = 99;

// Counts what the write loops will really write. They skip null items, and the reader takes the
// count as it stands, so the two must agree.
template <typename Items> int32_t PresentCount(const Items& items)
{
    return static_cast<int32_t>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item != nullptr; }));
}

// Reads `count` records into new objects handed to `add`, which returns -1 when it refuses one.
template <typename R, typename Add> void ReadRecords(ChartFileReader& r, int32_t count, Add add)
{
    // The unique_ptr frees a record that is cut short or refused; release comes only after `add`
    // has taken ownership.
    for (int32_t i = 0; i < count; ++i) {
        auto record = std::make_unique<R>();
        if (!r.Record(record.get()))
            return;
        if (add(record.get()) >= 0)
            record.release();
    }
}

} // namespace

// The order of the writes is the format: ReadChartFile reads the same fields in the same order, so
// a change here needs its twin there. Everything goes through the AtomicFile, and a return before
// Commit leaves the old file in place.
int CKelvaneDoc::WriteChartFile(const char* path)
{
    CKelvaneView* view = GetFirstView();
    if (!view)
        return EINVAL;
    AtomicFile file(path);
    std::FILE* fp = file.Open("wb");
    if (!fp)
        return errno != 0 ? errno : EIO;
    ChartFileWriter w(fp);
    const char reserved[kDocReservedBytes] = {};
    w.Int32(kChartFileMagic);
    w.Int32(kChartFileVersion);
    w.Bytes(reserved, sizeof reserved);
    w.Int32(static_cast<int32_t>(view->GetBackgroundColour()));
    w.Int32(PresentCount(m_curves));
    for (const PDCurvePtr& c : m_curves)
        if (c)
            w.Curve(*c);
    w.Int32(PresentCount(m_textAnnotations));
    for (const auto& a : m_textAnnotations)
        if (a)
            w.Record(*a);
    w.Int32(PresentCount(m_markers));
    for (const auto& m : m_markers)
        if (m)
            w.Record(*m);
    WritePanes(w, *view);
    w.Int32(view->GetShowKey() ? 1 : 0);
    if (view->GetShowKey()) {
        w.Int32(view->GetLegendPosition().x);
        w.Int32(view->GetLegendPosition().y);
    }
    const char* title = view->GetChartTitle();
    // The length counts the terminating zero: "Gold" is stored as 5 and five bytes, a chart with
    // no title as 0 and no bytes.
    int32_t titleLength = title ? static_cast<int32_t>(std::strlen(title) + 1) : 0;
    w.Int32(titleLength);
    w.Bytes(title, static_cast<size_t>(titleLength));
    // Each curve has its own flag, so a missing one does not shift the others.
    for (const PDCurvePtr* aligned : { &m_openCurve, &m_highCurve, &m_lowCurve }) {
        w.Int32(*aligned ? 1 : 0);
        if (*aligned)
            w.Curve(**aligned);
    }
    if (!w.Ok())
        return w.Error();
    if (!file.Commit())
        return errno != 0 ? errno : EIO;
    m_isFileChart = 1;
    return 0;
}

void CKelvaneDoc::WritePanes(ChartFileWriter& w, CKelvaneView& view) const
{
    const CChartPaneList& panes = view.GetPaneList();
    // Counting stops at the first pane without a curve, so the loop below can dereference every
    // curve it counted.
    int32_t count = 0;
    while (count < std::min(panes.GetCount(), kMaxPanes) && panes.GetPaneCurve(count, 0))
        ++count;
    w.Int32(count);
    if (count == 0)
        return;
    // Without a client height there is no share to keep: 0 means none.
    int height = view.GetClientSize().y;
    // A main chart 300 high in a window of 500 is stored as 60, a share that suits whatever height
    // the chart is opened at.
    w.Int32(height > 0 ? static_cast<int32_t>(panes.GetFixedMainHeight() * 100.0 / height) : 0);
    for (int32_t i = 0; i < count; ++i)
        w.Curve(*panes.GetPaneCurve(i, 0));
}

void CKelvaneDoc::ReadPanes(ChartFileReader& r, CKelvaneView* view)
{
    int32_t count = 0, percent = 0;
    // WritePanes stores no percentage after a count of 0, so none may be read here.
    if (!r.Count(&count, kMinCurveBlockBytes) || count == 0)
        return;
    if (count > kMaxPanes || !r.Int32(&percent)) {
        r.SetDamaged();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        CPDCurve* curve = r.Curve();
        if (!curve)
            return;
        // A refused curve still belongs to this loop and is deleted here.
        if (view->AddPaneCurve(curve) < 0)
            CPDCurve::DeletePDCurve(curve);
    }
    view->SetMainChartPercentage(percent);
}

int CKelvaneDoc::ReadChartFile(const char* path)
{
    CKelvaneView* view = GetFirstView();
    if (!view)
        return 0;
    // Comes first, so that the background and legend in the file replace the user's settings and
    // not the other way round.
    view->ApplyPreferences();
    std::FILE* fp = std::fopen(path, "rb");
    if (!fp)
        return 0;
    ChartFileReader r(fp);
    int32_t magic = 0;
    if (!r.Int32(&magic) || magic != kChartFileMagic) {
        std::fclose(fp);
        return 1;
    }
    int32_t version = 0, background = 0, count = 0;
    char reserved[kDocReservedBytes];
    if (r.Int32(&version) && r.Bytes(reserved, sizeof reserved) && r.Int32(&background))
        view->SetBackgroundColour(static_cast<uint32_t>(background));
    r.Count(&count, kMinCurveBlockBytes);
    for (int32_t i = 0; i < count && !r.Damaged(); ++i) {
        CPDCurve* curve = r.Curve();
        if (!curve)
            break;
        // AddCurve refuses curves until the document has its main curve, so the first one goes in
        // through SetOnlyCurve.
        if (m_curves.empty())
            SetOnlyCurve(curve);
        else if (AddCurve(curve) < 0)
            CPDCurve::DeletePDCurve(curve);
    }
    int32_t annotations = 0, markers = 0, legend = 0;
    if (r.Count(&annotations, kAnnotationRecordBytes))
        ReadRecords<CChartTextAnnotation>(r, annotations, [this](auto* a) { return AddTextAnnotation(a); });
    if (r.Count(&markers, kMarkerRecordBytes))
        ReadRecords<CDateValueMarker>(r, markers, [this](auto* m) { return AddMarker(m); });
    ReadPanes(r, view);
    if (r.Int32(&legend) && legend != 0) {
        int32_t x = 0, y = 0;
        if (r.Int32(&x) && r.Int32(&y)) {
            view->SetLegendPosition(x, y);
            view->SetShowKey(1);
        }
    }
    int32_t titleLength = 0;
    if (r.Count(&titleLength, 1) && titleLength > 0) {
        std::string title;
        if (r.Text(&title, static_cast<size_t>(titleLength)))
            view->SetChartTitle(title.c_str());
    }
    if (version > 1) {
        for (PDCurvePtr* aligned : { &m_openCurve, &m_highCurve, &m_lowCurve }) {
            int32_t present = 0;
            if (r.Int32(&present) && present != 0)
                aligned->reset(r.Curve());
        }
    }
    std::fclose(fp);
    m_isFileChart = 1;
    // A damaged file never reports more than kAcceptedReadCount: 5000 read gives 100, which the
    // caller can tell from a complete chart.
    if (r.Damaged())
        return static_cast<int>(std::min<long>(r.ReadCount(), kAcceptedReadCount));
    return static_cast<int>(std::min<long>(r.ReadCount(), INT32_MAX));
}
