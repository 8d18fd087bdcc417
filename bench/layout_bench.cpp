// Layout of real worksheet pages: paragraphs of mixed Japanese and English
// sentences with underlined stretches, laid out through the document root
// (A4, 20 mm margins, the body's height and columns, dealt over pages) on
// the installed fonts (offscreen). Reports the full layout of 100 pages with
// the characters, paragraphs, lines and pages laid out, the heap the
// worksheet holds per character, and one character typed into (and taken
// out of) the middle paragraph at 25, 100 and 400 pages, with the keys that
// change the paragraph's lines: Enter and its removal, a character that
// starts a new line and its deletion. The same text laid
// out by the toolkit's own text document (QTextDocument) on the same page
// width and body height is the reference line, with the ratio.
//
//   QT_QPA_PLATFORM=offscreen build/bench/vako-layout-bench
#include "bench/BenchWorksheet.h"
#include "model/CEditCR.h"
#include "model/CEditChar.h"
#include "model/CEditContainer.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CFontDefaults.h"
#include "model/NodePoolStats.h"
#include "model/WorksheetPrinting.h"
#include "platform/qt/QtFontEngine.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr LONG kMargin = 2000;          // 20 mm on every side of A4
constexpr LONG kHundredthsPerInch = 2540;
constexpr int kDpi = 96;
constexpr int kFullRounds = 9;
constexpr int kEditRounds = 200;
constexpr double kFullTargetMs = 60.0;
constexpr double kEditTargetMs = 0.3;
constexpr double kLineTargetMs = 1.0;     // keys that change a paragraph's lines, up to 100 pages
constexpr double kLongLineTargetMs = 1.5; // ... at 400

constexpr std::u16string_view kJapanese[] = {
    u"次の英文を読んで、下線部の意味として最も適切なものを選びなさい。",
    u"彼は毎朝早く起きて、学校へ行く前に公園を散歩します。",
    u"日本の文化について、あなたの考えを三十語程度の英語で書きなさい。",
};
constexpr std::u16string_view kEnglish[] = {
    u"The students in the library were reading books about the history of Japan. ",
    u"If it rains tomorrow, we will stay at home and watch a movie together. ",
    u"She has lived in Tokyo since she was a child, so she knows the city well. ",
};
// Characters 4 to 19 of every English sentence are underlined.
constexpr size_t kUnderlineFirst = 4, kUnderlineEnd = 20;

// One run of a paragraph's text: Japanese or English, underlined or not.
struct Run {
    std::u16string_view text;
    bool ascii = false;
    bool underline = false;
};

// The paragraph's runs: three Japanese and English sentence pairs.
std::vector<Run> ParagraphRuns(int index)
{
    std::vector<Run> runs;
    for (int s = 0; s < 3; ++s) {
        const std::u16string_view japanese = kJapanese[(index + s) % 3];
        const std::u16string_view english = kEnglish[(index + 2 * s) % 3];
        runs.push_back({japanese, false, false});
        runs.push_back({english.substr(0, kUnderlineFirst), true, false});
        runs.push_back({english.substr(kUnderlineFirst, kUnderlineEnd - kUnderlineFirst), true, true});
        runs.push_back({english.substr(kUnderlineEnd), true, false});
    }
    return runs;
}

// The general heap and the node pool's share of it.
size_t HeapInUse() { return mallinfo2().uordblks + node_pool::BytesInUse(); }

struct Counts {
    long characters = 0, paragraphs = 0, lines = 0, pages = 0;
};

class Worksheet {
public:
    explicit Worksheet(BenchDevice& device) : m_device(device)
    {
        m_textFont = GetDefaultTextFont(FALSE);
        m_asciiFont = GetDefaultAsciiFont(FALSE);
        m_asciiFont.lfItalic = 0;
        m_textFont.lfHeight = m_asciiFont.lfHeight = -371; // 10.5 pt
        m_root.SetMargins(kMargin, kMargin, kMargin, kMargin);
    }

    // Appends paragraphs until the root lays out to pages pages, then
    // drops trailing ones until it has no more.
    void Grow(LONG pages)
    {
        do {
            for (int i = 0; i < 20; ++i)
                m_root.AppendChild(MakeParagraph(m_root.GetChildCount()));
            Layout();
        } while (m_root.GetPageCount() < pages);
        while (m_root.GetPageCount() > pages && m_root.GetChildCount() > 1) {
            m_root.DeleteChildAt(m_root.GetChildCount() - 1);
            Layout();
        }
    }

    void Layout() { LayoutWorksheet(m_root, &m_device.dc, &m_device.mapper); }

    double TimeFullLayout()
    {
        m_root.SetDirtyAll(TRUE);
        const double start = NowMs();
        Layout();
        return NowMs() - start;
    }

    // One character typed into the middle paragraph, or taken out again;
    // each followed by the layout.
    double TimeOneCharacter(bool insert) { return TimeEdit(insert ? MakeChar(u'語', false) : nullptr); }

    // Readies the middle paragraph so that the character TimeOneCharacter
    // types (now at the paragraph's end) starts a new line, and taking it
    // out ends it. False when the paragraph never reached that point.
    bool MakeTypingWrap()
    {
        std::unique_ptr<CEditChar> probe(MakeChar(u'語', false));
        CEditNode* lineEnd = Middle().GetEditChild(Middle().GetChildCount() - 1);
        if (!FillUntilProbeWraps(m_root, *lineEnd, *probe, m_device.dc, m_device.mapper))
            return false;
        m_editAt = lineEnd->GetIndexInParent();
        return true;
    }

    // Enter in the middle paragraph (a line end put in), or its line end
    // taken out again; each followed by the layout.
    double TimeLineBreak(bool insert)
    {
        CEditNode* lineEnd = nullptr;
        if (insert) {
            auto* copy = new CEditCR;
            copy->CopyFrom(*static_cast<const CEditCR*>(Middle().GetEditChild(Middle().GetChildCount() - 1)));
            lineEnd = copy;
        }
        return TimeEdit(lineEnd);
    }

    long MiddleLines() { return LinesOf(Middle()); }

    Counts Count() const
    {
        Counts counts;
        counts.paragraphs = m_root.GetChildCount();
        counts.pages = m_root.GetPageCount();
        for (int i = 0; i < m_root.GetChildCount(); ++i) {
            const auto* paragraph = static_cast<const CEditContainer*>(m_root.GetChildAt(i));
            counts.characters += paragraph->GetChildCount() - 1; // less its line end
            for (int b = 0; b < paragraph->GetBoxCount(); ++b)
                counts.lines += paragraph->GetBox(b)->GetLineCount();
        }
        return counts;
    }

    // The height of a line of the first paragraph, with its spacing.
    LONG LinePitch() const
    {
        const auto* first = static_cast<const CEditContainer*>(m_root.GetChildAt(0));
        long lines = 0;
        for (int b = 0; b < first->GetBoxCount(); ++b)
            lines += first->GetBox(b)->GetLineCount();
        return lines > 0 ? static_cast<LONG>(first->m_nHeight / lines) : 0;
    }

    CEditPrint& Root() { return m_root; }
    const LOGFONTA& TextFont() const { return m_textFont; }
    const LOGFONTA& AsciiFont() const { return m_asciiFont; }

private:
    // Where the edits go in the middle paragraph.
    int m_editAt = 10;

    CEditContainer& Middle() { return *static_cast<CEditContainer*>(m_root.GetEditChild(m_root.GetChildCount() / 2)); }

    // Puts node in before the m_editAt-th node of the middle paragraph, or
    // takes that node out when node is null, then lays the document out.
    double TimeEdit(CEditNode* node)
    {
        CEditContainer& paragraph = Middle();
        const double start = NowMs();
        if (node)
            paragraph.InsertChildAt(m_editAt, node);
        else
            paragraph.DeleteChildAt(m_editAt);
        paragraph.MarkParagraphModified(TRUE);
        Layout();
        return NowMs() - start;
    }

    CEditChar* MakeChar(char16_t c, bool underline) const
    {
        auto* node = new CEditChar(static_cast<WCHAR>(c));
        node->ChangeFormat()->m_logFont = c < 0x80 ? m_asciiFont : m_textFont;
        if (underline) {
            node->ChangeFormat()->m_nUnderlineKind = 1;
            node->ChangeFormat()->m_nUnderlineWidth = 1;
        }
        return node;
    }

    CEditSentence* MakeParagraph(int index) const
    {
        auto* paragraph = new CEditSentence;
        paragraph->m_nMainQuestionNo = index + 1;
        paragraph->m_nPartKind = CEditSentence::kPartQuestion;
        paragraph->InitContent(); // its line end
        for (const Run& run : ParagraphRuns(index))
            for (char16_t c : run.text)
                paragraph->InsertChildAt(paragraph->GetChildCount() - 1, MakeChar(c, run.underline));
        return paragraph;
    }

    BenchDevice& m_device;
    CEditPrint m_root;
    LOGFONTA m_textFont{};
    LOGFONTA m_asciiFont{};
};

// The same paragraphs in the toolkit's text document: the fonts the
// worksheet's characters resolve to, the column's width and the body's
// height as its page size in pixels at 96 dpi, and the worksheet's line
// pitch as a fixed line height.
class ReferenceDocument {
public:
    ReferenceDocument(const Worksheet& sheet, int paragraphs, const CEditPrint& root)
    {
        const SIZE body = root.GetBodySize();
        const double width = Pixels(root.GetColumnWidth());
        m_document.setDocumentMargin(0);
        m_document.setPageSize(QSizeF(width, Pixels(body.cy)));
        QTextCharFormat text = FormatOf(sheet.TextFont());
        QTextCharFormat ascii = FormatOf(sheet.AsciiFont());
        QTextCharFormat underlined = ascii;
        underlined.setFontUnderline(true);
        QTextBlockFormat block;
        block.setLineHeight(Pixels(sheet.LinePitch()), QTextBlockFormat::FixedHeight);
        QTextCursor cursor(&m_document);
        cursor.setBlockFormat(block);
        for (int i = 0; i < paragraphs; ++i) {
            if (i > 0)
                cursor.insertBlock(block);
            for (const Run& run : ParagraphRuns(i)) {
                const QString chunk = QString::fromUtf16(run.text.data(), static_cast<qsizetype>(run.text.size()));
                cursor.insertText(chunk, run.underline ? underlined : run.ascii ? ascii : text);
            }
        }
        m_document.documentLayout()->documentSize();
    }

    // Marking the whole text changed lays it out again at once.
    double TimeFullLayout()
    {
        const double start = NowMs();
        m_document.markContentsDirty(0, m_document.characterCount());
        m_document.documentLayout()->documentSize(); // and whatever it left for later
        return NowMs() - start;
    }

    // Enter at the same place (a new block), or the two blocks joined again.
    double TimeLineBreak(bool insert)
    {
        if (insert)
            m_breakAt = m_document.findBlockByNumber(m_document.blockCount() / 2).position() + 10;
        QTextCursor cursor(&m_document);
        cursor.setPosition(m_breakAt);
        const double start = NowMs();
        if (insert)
            cursor.insertBlock();
        else
            cursor.deleteChar(); // the block separator
        m_document.documentLayout()->documentSize();
        return NowMs() - start;
    }

    double TimeOneCharacter(bool insert)
    {
        const QTextBlock middle = m_document.findBlockByNumber(m_document.blockCount() / 2);
        QTextCursor cursor(&m_document);
        cursor.setPosition(middle.position() + 10);
        const double start = NowMs();
        if (insert)
            cursor.insertText(QString(QChar(u'語')));
        else
            cursor.deleteChar();
        m_document.documentLayout()->documentSize();
        return NowMs() - start;
    }

    Counts Count() const
    {
        Counts counts;
        counts.paragraphs = m_document.blockCount();
        counts.characters = m_document.characterCount() - counts.paragraphs; // less the block separators
        counts.pages = m_document.pageCount();
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next())
            counts.lines += block.layout()->lineCount();
        return counts;
    }

private:
    static double Pixels(LONG hundredths) { return static_cast<double>(hundredths) * kDpi / kHundredthsPerInch; }

    static QTextCharFormat FormatOf(LOGFONTA font)
    {
        font.lfHeight = -static_cast<LONG>(Pixels(-font.lfHeight) + 0.5);
        QTextCharFormat format;
        format.setFont(vako::qt::QtFontEngine::Instance().Resolve(font, kDpi).font);
        return format;
    }

    QTextDocument m_document;
    int m_breakAt = 0; // where the last Enter went
};

// Typing and deleting one character in turns; the median of each.
// An edit and its reversal in turns (a character typed and deleted, say);
// the median of each.
template <typename Doc>
std::pair<double, double> EditMedians(Doc& doc, double (Doc::*edit)(bool))
{
    std::vector<double> done, undone;
    for (int i = 0; i < kEditRounds; ++i) {
        done.push_back((doc.*edit)(true));
        undone.push_back((doc.*edit)(false));
    }
    return {Percentile(done, 0.5), Percentile(undone, 0.5)};
}

template <typename Doc>
std::pair<double, double> OneCharacterMedians(Doc& doc)
{
    return EditMedians(doc, &Doc::TimeOneCharacter);
}

// The keys that change a paragraph's height at every size: a character
// that starts a new line and its deletion, Enter and its removal. Each
// lays out and places everything it moved.
void LineChangingKeys(Worksheet& sheet, LONG pages)
{
    const double target = pages > 100 ? kLongLineTargetMs : kLineTargetMs;
    const auto [enter, joined] = EditMedians(sheet, &Worksheet::TimeLineBreak);
    std::printf("%4ld pages: Enter %.3f ms, its line end taken out %.3f ms (target <= %.1f ms)\n",
                static_cast<long>(pages), enter, joined, target);
    if (!sheet.MakeTypingWrap()) {
        std::printf("%4ld pages: no character wraps the middle paragraph's line\n", static_cast<long>(pages));
        return;
    }
    const long lines = sheet.MiddleLines();
    sheet.TimeOneCharacter(true);
    const long wrapped = sheet.MiddleLines();
    sheet.TimeOneCharacter(false);
    const auto [wraps, unwraps] = OneCharacterMedians(sheet);
    std::printf("%4ld pages: character that wraps its line (%ld to %ld lines) %.3f ms, its deletion %.3f ms "
                "(target <= %.1f ms)\n",
                static_cast<long>(pages), lines, wrapped, wraps, unwraps, target);
}

template <typename Doc>
double FullLayoutMedian(Doc& doc)
{
    std::vector<double> times;
    for (int i = 0; i < kFullRounds; ++i)
        times.push_back(doc.TimeFullLayout());
    return Percentile(times, 0.5);
}

void PrintCounts(const char* who, const Counts& c)
{
    std::printf("%-14s %7ld characters, %5ld paragraphs, %6ld lines, %4ld pages\n", who, c.characters, c.paragraphs,
                c.lines, c.pages);
}

} // namespace

int main()
{
    BenchDevice device(kDpi);

    std::printf("A4 portrait, 20 mm margins, one column 170 mm wide, body 257 mm high, 10.5 pt text at %d dpi\n", kDpi);
    {
        const size_t heapBefore = HeapInUse();
        Worksheet sheet(device);
        sheet.Grow(100);
        const size_t heap = HeapInUse() - heapBefore;
        const Counts ours = sheet.Count();
        ReferenceDocument reference(sheet, static_cast<int>(ours.paragraphs), sheet.Root());
        const Counts theirs = reference.Count();
        const double full = FullLayoutMedian(sheet);
        const double qtFull = FullLayoutMedian(reference);
        std::printf("full layout, median of %d (ms):\n", kFullRounds);
        PrintCounts("worksheet:", ours);
        PrintCounts("QTextDocument:", theirs);
        std::printf("worksheet %.1f ms (target <= %.0f ms and <= the reference), QTextDocument %.1f ms, "
                    "ratio %.2f\n",
                    full, kFullTargetMs, qtFull, full / qtFull);
        std::printf("heap of the laid-out worksheet: %.1f MiB, %.0f bytes per character (target <= 128); "
                    "one character node is %zu bytes\n",
                    static_cast<double>(heap) / (1024.0 * 1024.0),
                    static_cast<double>(heap) / static_cast<double>(ours.characters), sizeof(CEditChar));
        const auto [typed, deleted] = OneCharacterMedians(reference);
        std::printf("QTextDocument one character at 100 pages: typed %.3f ms, deleted %.3f ms (median of %d)\n",
                    typed, deleted, kEditRounds);
        const auto [enter, joined] = EditMedians(reference, &ReferenceDocument::TimeLineBreak);
        std::printf("QTextDocument Enter at 100 pages: %.3f ms, the blocks joined again %.3f ms (median of %d)\n",
                    enter, joined, kEditRounds);
    }
    std::printf("one character typed into the middle paragraph and deleted again, each with the layout "
                "(median of %d, target <= %.1f ms):\n",
                kEditRounds, kEditTargetMs);
    for (LONG pages : {25, 100, 400}) {
        Worksheet sheet(device);
        sheet.Grow(pages);
        const auto [typed, deleted] = OneCharacterMedians(sheet);
        std::printf("%4ld pages (%5ld paragraphs): typed %.3f ms, deleted %.3f ms\n", static_cast<long>(pages),
                    sheet.Count().paragraphs, typed, deleted);
        LineChangingKeys(sheet, pages);
    }
    return 0;
}
