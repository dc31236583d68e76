// The ".cht" chart file: header, main-chart curves, annotations, markers, the
// first curve of each pane, legend, title, and the aligned open, high and low.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "charts/chart_file_stream.h"
#include "charts/kelvane_doc.h"
#include "charts/kelvane_view.h"
#include "foundation/atomic_file.h"

namespace {

constexpr int32_t kChartFileMagic = 0x45F2EECA;
constexpr int32_t kChartFileVersion = 2;
constexpr size_t kReservedBytes = 40;
// A curve block is never shorter than this; counts of curves are measured by it.
constexpr size_t kMinCurveBlockBytes = 8;

} // namespace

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
    const char reserved[kReservedBytes] = {};
    w.Int32(kChartFileMagic);
    w.Int32(kChartFileVersion);
    w.Bytes(reserved, sizeof reserved);
    w.Int32(static_cast<int32_t>(view->GetBackgroundColour()));
    w.Int32(static_cast<int32_t>(
        std::count_if(m_curves.begin(), m_curves.end(), [](const CurvePtr& c) { return c != nullptr; })));
    for (const CurvePtr& c : m_curves)
        if (c)
            w.Curve(*c);
    w.Int32(0); // text annotations
    w.Int32(0); // markers
    w.Int32(0); // panes
    w.Int32(view->GetShowKey() ? 1 : 0);
    if (view->GetShowKey()) {
        w.Int32(view->GetLegendX());
        w.Int32(view->GetLegendY());
    }
    const char* title = view->GetChartTitle();
    int32_t titleLength = title ? static_cast<int32_t>(std::strlen(title) + 1) : 0;
    w.Int32(titleLength);
    w.Bytes(title, static_cast<size_t>(titleLength));
    for (const CurvePtr* aligned : { &m_openCurve, &m_highCurve, &m_lowCurve }) {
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

int CKelvaneDoc::ReadChartFile(const char* path)
{
    CKelvaneView* view = GetFirstView();
    if (!view)
        return 0;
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
    char reserved[kReservedBytes];
    if (r.Int32(&version) && r.Bytes(reserved, sizeof reserved) && r.Int32(&background))
        view->SetBackgroundColour(static_cast<uint32_t>(background));
    r.Count(&count, kMinCurveBlockBytes);
    for (int32_t i = 0; i < count && !r.Damaged(); ++i) {
        CPDCurve* curve = r.Curve();
        if (!curve)
            break;
        if (m_curves.empty())
            SetOnlyCurve(curve);
        else if (AddCurve(curve) < 0)
            CPDCurve::DeletePDCurve(curve);
    }
    int32_t annotations = 0, markers = 0, panes = 0, legend = 0;
    // Records of kinds this reader does not keep make the file one it cannot show whole.
    if (r.Int32(&annotations) && r.Int32(&markers) && r.Int32(&panes) && (annotations || markers || panes))
        r.SetDamaged();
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
        for (CurvePtr* aligned : { &m_openCurve, &m_highCurve, &m_lowCurve }) {
            int32_t present = 0;
            if (r.Int32(&present) && present != 0)
                aligned->reset(r.Curve());
        }
    }
    std::fclose(fp);
    m_isFileChart = 1;
    if (r.Damaged())
        return static_cast<int>(std::min<long>(r.ReadCount(), kAcceptedReadCount));
    return static_cast<int>(std::min<long>(r.ReadCount(), INT32_MAX));
}
