#include "model/CInstalledFontList.h"

#include "platform/CDC.h"
#include "platform/MbString.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

IMPLEMENT_DYNAMIC(CInstalledFontList, CObject)

namespace {

struct FontLists {
    std::vector<LOGFONTA> fonts;
    std::vector<NEWTEXTMETRICA> metrics;
    // Per entry, where its metrics and its record's height and width are
    // still to come from; null once they are known.
    std::vector<FaceMetricsSource*> pending;
    // In face order (after Fill): looked up by halving, since every
    // character read from a file completes its font here.
    bool sorted = false;
};

// Kept to the very end of the program: the drawing resources empty the
// list from their own destructor.
FontLists& Lists()
{
    static auto* lists = new FontLists;
    return *lists;
}

// Counts the changes of the list: a remembered look-up holds while the
// count it was made at does.
unsigned& ListChanges()
{
    static unsigned changes = 0;
    return changes;
}

// The last face looked up on this thread and where it was: an open asks
// for the same face for one character after another.
struct LastLookup {
    unsigned changes = ~0u;
    char face[LF_FACESIZE] = {};
    int index = -1;
};
thread_local LastLookup t_lastLookup;

bool SameFace(const char* a, const char* b)
{
    return _mbscmp(a, b) == 0;
}

int IndexOfFace(const char* face)
{
    if (!face)
        return -1;
    char wanted[LF_FACESIZE] = {};
    std::strncpy(wanted, face, LF_FACESIZE - 1);
    const std::vector<LOGFONTA>& fonts = Lists().fonts;
    if (Lists().sorted) {
        LastLookup& last = t_lastLookup;
        if (last.changes == ListChanges() && std::memcmp(last.face, wanted, LF_FACESIZE) == 0)
            return last.index;
        const auto found = std::lower_bound(fonts.begin(), fonts.end(), wanted, [](const LOGFONTA& entry, const char* key) {
            return _mbscmp(entry.lfFaceName, key) < 0;
        });
        last.changes = ListChanges();
        std::memcpy(last.face, wanted, LF_FACESIZE);
        last.index = found != fonts.end() && SameFace(found->lfFaceName, wanted) ? int(found - fonts.begin()) : -1;
        return last.index;
    }
    for (size_t i = 0; i < fonts.size(); ++i) {
        if (SameFace(fonts[i].lfFaceName, wanted))
            return int(i);
    }
    return -1;
}

void CollectFont(const EnumeratedFont& font)
{
    LOGFONTA entry = font.logFont.elfLogFont;
    entry.lfFaceName[LF_FACESIZE - 1] = '\0';
    if (IndexOfFace(entry.lfFaceName) >= 0)
        return;
    FontLists& lists = Lists();
    lists.fonts.push_back(entry);
    lists.metrics.push_back(font.metrics.ntmTm);
    lists.pending.push_back(font.pendingMetrics);
    lists.sorted = false;
    ++ListChanges();
}

// Works out the entry's metrics if they are still to come; the lists' other
// readers and the look-ups by face need only what is known already.
void CompleteEntry(size_t index)
{
    FontLists& lists = Lists();
    FaceMetricsSource* source = lists.pending[index];
    if (!source)
        return;
    EnumeratedFont font;
    font.logFont.elfLogFont = lists.fonts[index];
    font.metrics.ntmTm = lists.metrics[index];
    font.pendingMetrics = source;
    source->CompleteMetrics(font);
    lists.fonts[index] = font.logFont.elfLogFont;
    lists.metrics[index] = font.metrics.ntmTm;
    lists.pending[index] = nullptr;
}

void SortByFace()
{
    FontLists& lists = Lists();
    std::vector<size_t> order(lists.fonts.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return _mbscmp(lists.fonts[a].lfFaceName, lists.fonts[b].lfFaceName) < 0;
    });
    FontLists sorted;
    for (size_t i : order) {
        sorted.fonts.push_back(lists.fonts[i]);
        sorted.metrics.push_back(lists.metrics[i]);
        sorted.pending.push_back(lists.pending[i]);
    }
    sorted.sorted = true;
    lists = std::move(sorted);
    ++ListChanges();
}

} // namespace

CInstalledFontList::~CInstalledFontList() = default;

void CInstalledFontList::Fill(CDC* dc)
{
    if (!dc || !dc->GetSafeHdc())
        return;
    // Each face's metrics are worked out when first asked for: the lists
    // that show the faces need only their names and flags.
    std::vector<EnumeratedFont> faces;
    for (BYTE charset : {SHIFTJIS_CHARSET, ANSI_CHARSET}) {
        faces.clear();
        dc->EnumFontFaces(charset, faces);
        for (const EnumeratedFont& face : faces)
            CollectFont(face);
    }
    SortByFace();
}

void CInstalledFontList::RemoveAll()
{
    FontLists& lists = Lists();
    lists.fonts.clear();
    lists.metrics.clear();
    lists.pending.clear();
    lists.sorted = false;
    ++ListChanges();
}

BOOL FindInstalledFont(const char* face, LOGFONTA* font)
{
    const int index = IndexOfFace(face);
    if (index < 0)
        return FALSE;
    if (font) {
        CompleteEntry(size_t(index));
        *font = Lists().fonts[size_t(index)];
    }
    return TRUE;
}

int GetInstalledFontCount()
{
    return int(Lists().fonts.size());
}

int GetInstalledFont(int index, LOGFONTA* font)
{
    if (index < 0 || index >= GetInstalledFontCount())
        return -1;
    if (font) {
        CompleteEntry(size_t(index));
        *font = Lists().fonts[size_t(index)];
    }
    return index;
}

const char* GetInstalledFontFace(int index)
{
    if (index < 0 || index >= GetInstalledFontCount())
        return nullptr;
    return Lists().fonts[size_t(index)].lfFaceName;
}

DWORD GetInstalledFontFlags(int index)
{
    if (index < 0 || index >= GetInstalledFontCount())
        return 0;
    return Lists().metrics[size_t(index)].ntmFlags;
}

int GetInstalledFontMetrics(int index, NEWTEXTMETRICA* metrics)
{
    if (index < 0 || index >= GetInstalledFontCount())
        return -1;
    if (metrics) {
        CompleteEntry(size_t(index));
        *metrics = Lists().metrics[size_t(index)];
    }
    return index;
}

BOOL FillLogFontFromFace(LOGFONTA* font, const char* face)
{
    // Every character read from a file comes here, on the open's threads
    // too: the fields copied are known without the face's metrics.
    const int index = font ? IndexOfFace(face) : -1;
    if (index < 0)
        return FALSE;
    const LOGFONTA& installed = Lists().fonts[size_t(index)];
    font->lfCharSet = installed.lfCharSet;
    font->lfOutPrecision = installed.lfOutPrecision;
    font->lfClipPrecision = installed.lfClipPrecision;
    font->lfQuality = installed.lfQuality;
    font->lfPitchAndFamily = installed.lfPitchAndFamily;
    std::memcpy(font->lfFaceName, installed.lfFaceName, LF_FACESIZE);
    return TRUE;
}
