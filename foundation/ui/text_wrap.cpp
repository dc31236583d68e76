/*
 * Breaks text into lines by the caller's measure function. WrapToWidth takes each paragraph on its
 * own, WrapParagraph fills lines word by word, and WordBreak cuts a word too wide for one line. A
 * single character wider than the width still gets its line.
 */
#include "foundation/ui/text_wrap.h"

#include <wx/tokenzr.h>

namespace {

using Measure = std::function<int(const wxString&)>;

// How many characters of the word go on a line of their own: as many as fit,
// at least one, ending after a '/' where that keeps over half of them.
size_t WordBreak(const wxString& word, int width, const Measure& measure)
{
    // One character is taken unmeasured, so that the caller's loop always shortens the word. The
    // search stops at length - 1 because the whole word is known not to fit.
    size_t fits = 1;
    for (size_t low = 2, high = word.length() - 1; low <= high;) {
        const size_t middle = (low + high) / 2;
        if (measure(word.Left(middle)) <= width) {
            fits = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    // With 10 characters fitting, a slash at index 5 cuts after 6; one at index 4 would keep only
    // 5, so the cut stays at 10.
    const size_t slash = word.Left(fits).find_last_of(wxS("/\\"));
    return slash != wxString::npos && slash + 1 > fits / 2 ? slash + 1 : fits;
}

void WrapParagraph(const wxString& paragraph, int width, const Measure& measure, wxArrayString& lines)
{
    wxString line;
    for (wxString word : wxSplit(paragraph, ' ', '\0')) {
        const wxString joined = line.empty() ? word : line + ' ' + word;
        if (measure(joined) <= width) {
            line = joined;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        while (word.length() > 1 && measure(word) > width) {
            const size_t taken = WordBreak(word, width, measure);
            lines.push_back(word.Left(taken));
            word = word.Mid(taken);
        }
        line = word;
    }
    // An empty paragraph also ends here, which keeps blank lines.
    lines.push_back(line);
}

} // namespace

wxString WrapToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& measure)
{
    wxArrayString lines;
    for (const wxString& paragraph : wxSplit(text, '\n', '\0'))
        WrapParagraph(paragraph, width, measure, lines);
    return wxJoin(lines, '\n', '\0');
}
