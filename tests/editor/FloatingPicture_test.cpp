// A picture inserted into a floating block at the caret of a worksheet read
// from a file: the block stands at the edge of its paragraph and the text
// makes room for it, in both writing directions, on screen, in the
// preview and on paper,
// also after the worksheet is saved and read again.
#include "OpenedWorksheets.h"
#include "ViewWindowFixture.h"

#include "model/CEditFloat.h"
#include "model/CEditGraphic.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoRecord.h"
#include "platform/ui/CPreviewView.h"
#include "platform/ui/CWinApp.h"
#include "tests/support/ShellOutput.h"

#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

namespace floating_picture_tests {

namespace {

namespace fs = std::filesystem;

constexpr int kPicturePixels = 160;

struct Place {
    const char* name;
    const char* file;           // from the top of the source tree
    std::u16string_view before; // the caret goes after these characters
    bool vertical;
    bool textBeside; // text of the paragraph follows the caret
};

const Place kPlaces[] = {
    // At the end of a sub-question: the parts below must move down.
    {"after hobby", "tests/officeexport/wizard/course-worksheet.qvp", u"hobby", false, false},
    // Inside a long paragraph: the rest of it flows beside the picture.
    {"after my room.", "tests/officeexport/wizard/course-worksheet.qvp", u"This is my room.", false, true},
    {"after 私たちの", "tests/officeexport/vertical/vertical-name-box.qvp", u"私たちの", true, true},
};

bool Overlap(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Text(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// The characters of the worksheet that take room on a line (the blanks
// among them: they hold the answer spaces).
void CollectCharacters(CEditNode& node, std::vector<CEditNode*>& out)
{
    for (int i = 0; i < node.GetChildCount(); ++i) {
        CEditNode* child = node.GetEditChild(i);
        if (!child || child->m_bHidden)
            continue;
        if (child->m_nKind == kKindEditChar && child->m_nWidth > 0)
            out.push_back(child);
        CollectCharacters(*child, out);
    }
}

// A teal that no text, number, label or mark of the worksheet takes.
const QColor kPictureColour(40, 200, 160);

bool IsPictureColour(QRgb pixel)
{
    return std::abs(qRed(pixel) - kPictureColour.red()) < 24 && std::abs(qGreen(pixel) - kPictureColour.green()) < 24 &&
           std::abs(qBlue(pixel) - kPictureColour.blue()) < 24;
}

// Text: black, or the red of answers.
bool IsInk(QRgb pixel)
{
    const bool dark = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 100;
    const bool red = qRed(pixel) > 150 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
    return dark || red;
}

// The picture as it shows in an image: the box of its pixels, and inside
// it the pixels of another colour and those of them that are text.
struct PictureInImage {
    QRect box;
    int hidden = 0;
    int dark = 0;
};

// side: the picture's side in the image, or the least side looked for.
PictureInImage FindPicture(const QImage& image, int side, const std::vector<QRect>& marks = {})
{
    // The rows and columns that hold half a side of the picture's colour.
    std::vector<int> rows(size_t(image.height()), 0);
    std::vector<int> columns(size_t(image.width()), 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (IsPictureColour(image.pixel(x, y))) {
                ++rows[size_t(y)];
                ++columns[size_t(x)];
            }
        }
    }
    PictureInImage found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rows[size_t(y)] >= side / 2 && columns[size_t(x)] >= side / 2)
                found.box |= QRect(x, y, 1, 1);
    // The edges of the picture may be smoothed into the paper.
    const QRect inner = found.box.adjusted(2, 2, -2, -2);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (std::any_of(marks.begin(), marks.end(), [&](const QRect& mark) { return mark.contains(x, y); }))
                continue;
            found.hidden += !IsPictureColour(pixel);
            found.dark += IsInk(pixel);
        }
    }
    return found;
}

// The hanging indent the paragraph last laid its lines out with.
LONG HangingIndentOf(const CEditNode& paragraph)
{
    const auto* sentence = dynamic_cast<const CEditSentence*>(&paragraph);
    return sentence ? sentence->m_nMarginLeft : -1;
}

class FloatingPicture : public ViewWindowFixture {
protected:
    FloatingPicture() : m_dir(fs::temp_directory_path() / ("vako-floating-picture-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_dir);
    }
    ~FloatingPicture() override
    {
        m_view.reset();
        if (!std::getenv("VAKO_KEEP_TEST_OUTPUT"))
            fs::remove_all(m_dir);
    }

    // A square PNG of 160 × 160 pixels, read as the command reads the
    // file it is given.
    CEditGraphic* LoadSquare()
    {
        const fs::path file = m_dir / "square.png";
        QImage square(kPicturePixels, kPicturePixels, QImage::Format_RGB32);
        square.fill(kPictureColour);
        EXPECT_TRUE(square.save(QString::fromStdString(file.string())));
        auto* picture = new CEditGraphic;
        EXPECT_TRUE(picture->LoadFile(file.c_str(), &m_view->GetMapper()));
        return picture;
    }

    CEditGraphic* InsertAfter(std::u16string_view characters)
    {
        const std::vector<CEditNode*> run = opened_worksheets::FindWord(Root(), characters);
        EXPECT_EQ(run.size(), characters.size());
        if (run.size() != characters.size())
            return nullptr;
        Caret().PutBefore(run.back()->GetNextSibling()->AsEditNode());
        CEditGraphic* picture = LoadSquare();
        m_view->InsertPictureFloat(picture, new CEditUndoRecord);
        return picture;
    }

    // The first picture of the worksheet that stands in a floating block.
    static CEditNode* FindFloatingPicture(CEditNode& node)
    {
        for (int i = 0; i < node.GetChildCount(); ++i) {
            CEditNode* child = node.GetEditChild(i);
            if (!child)
                continue;
            if (child->m_nKind == kKindEditGraphic && node.m_nKind == kKindEditFloat)
                return child;
            if (CEditNode* inside = FindFloatingPicture(*child))
                return inside;
        }
        return nullptr;
    }

    // The block stands at the far edge of its paragraph (at its hanging
    // indent when it is on the near side), which reaches its bottom; the
    // paragraphs after it start below it, and no character stands on it:
    // the lines beside it end before it (start after it).
    void ExpectTextMakesRoom(CEditNode& picture, bool textBeside, LONG side = CEditFloat::kSideRight)
    {
        // Where everything is drawn, also what the window does not show.
        m_view->PlaceDeferredNodes();
        CEditNode* block = picture.GetEditParent();
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->m_nKind, kKindEditFloat);
        CEditNode* paragraph = block->GetEditParent();
        ASSERT_NE(paragraph, nullptr);
        const RECT floating = block->CanvasBox();
        ASSERT_GT(picture.m_nHeight, 2 * 500) << "taller than a line";
        ASSERT_EQ(CEditContainer::FloatSideOf(*block), side);
        if (side == CEditFloat::kSideRight)
            EXPECT_EQ(floating.right, paragraph->CanvasBox().right) << "at the far edge of the paragraph";
        else
            EXPECT_EQ(floating.left, paragraph->CanvasBox().left + HangingIndentOf(*paragraph)) << "at the indent";
        EXPECT_GE(paragraph->CanvasBox().bottom, floating.bottom) << "the paragraph reaches the block's bottom";
        if (CEditNode* next = paragraph->GetNextSibling() ? paragraph->GetNextSibling()->AsEditNode() : nullptr;
            next && !next->m_bHidden) {
            EXPECT_GE(next->CanvasBox().top, floating.bottom) << "the next paragraph starts below the block";
        }
        std::vector<CEditNode*> characters;
        CollectCharacters(Root(), characters);
        int covered = 0;
        int beside = 0;
        for (CEditNode* character : characters) {
            if (character->m_nPage != block->m_nPage)
                continue;
            const RECT box = character->CanvasBox();
            const bool clear = side == CEditFloat::kSideRight ? box.right <= floating.left : box.left >= floating.right;
            beside += box.top < floating.bottom && floating.top < box.bottom && clear &&
                      character->GetEditParent() == paragraph;
            if (!Overlap(box, floating))
                continue;
            if (++covered <= 5) {
                ADD_FAILURE() << "character U+" << std::hex << int(character->TextView()[0]) << std::dec << " at "
                              << Text(character->CanvasBox()) << " under the block at " << Text(floating);
            }
        }
        EXPECT_EQ(covered, 0);
        if (textBeside) {
            EXPECT_GT(beside, 5) << "the lines beside the block are shortened, not moved below it";
        }
    }

    // The window scrolled so that the picture shows whole, the caret away
    // from it (its bar is no text).
    void ShowWhole(CEditNode& picture)
    {
        const RECT box = picture.CanvasBox();
        m_view->AutoScrollTo(POINT{box.right, box.bottom});
        m_view->AutoScrollTo(POINT{box.left, box.top});
        Caret().PutBefore(Root().FirstCaretLeaf());
    }

    // The part labels in the margins, where the window shows them: marks of
    // the screen, no text of the worksheet. Those of the next column stand
    // in the gap between the columns and may touch a picture at the right
    // edge of its column.
    std::vector<QRect> ShownLabels()
    {
        std::vector<QRect> labels;
        for (int i = 0; i < Root().GetChildCount(); ++i) {
            const auto* paragraph = dynamic_cast<const CEditSentence*>(Root().GetEditChild(i));
            if (!paragraph || paragraph->m_bHidden)
                continue;
            RECT shown = paragraph->PlacedLabel().BoxRect();
            m_view->DocRectToClient(&shown);
            labels.push_back(QRect(QPoint(shown.left, shown.top), QPoint(shown.right, shown.bottom))
                                 .normalized()
                                 .adjusted(-2, -2, 2, 2));
        }
        return labels;
    }

    // The window's pixels: the picture shows whole, with no text on it.
    void ExpectScreenShowsPictureClear(CEditNode& picture)
    {
        ShowWhole(picture);
        m_view->Invalidate();
        vako::ui::ProcessPendingEvents();
        const QImage shown = Widget()->grab().toImage();
        SavePicture(shown, "screen");
        const int side = kPicturePixels * m_view->GetMapper().GetZoom() / 100;
        ExpectPictureClear(floating_picture_tests::FindPicture(shown, side, ShownLabels()), side);
    }

    // The printed page that holds the picture, rendered from the PDF.
    void ExpectPrintShowsPictureClear(LONG page)
    {
        const std::string pdf = (m_dir / "printed.pdf").string();
        QPrinter* printer = m_app.GetPrinter();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(pdf));
        printer->setResolution(96);
        printer->setFullPage(true);
        ASSERT_EQ(m_view->OnFilePrint(TRUE), Root().GetPageCount());
        const std::string png = (m_dir / "printed").string();
        ShellOutput("pdftoppm -r 96 -f " + std::to_string(page) + " -l " + std::to_string(page) + " -png -singlefile '" +
              pdf + "' '" + png + "'");
        const QImage printed(QString::fromStdString(png + ".png"));
        ASSERT_FALSE(printed.isNull());
        SavePicture(printed, "print");
        ExpectPictureClear(floating_picture_tests::FindPicture(printed, kPicturePixels), kPicturePixels);
    }

    // The preview's page that holds the picture, shown whole.
    void ExpectPreviewShowsPictureClear(LONG page)
    {
        CPreviewView* preview = m_view->OnFilePrintPreview();
        ASSERT_NE(preview, nullptr);
        preview->GetWidget()->window()->resize(1000, 1400);
        auto* shownPages = preview->GetWidget()->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(shownPages, nullptr);
        preview->SetCurrentPage(int(page));
        vako::ui::ProcessPendingEvents();
        shownPages->fitInView();
        vako::ui::ProcessPendingEvents();
        const QImage shown = shownPages->grab().toImage().convertToFormat(QImage::Format_RGB32);
        preview->Close();
        SavePicture(shown, "preview");
        // Smaller than on paper: at least a fifth of its printed side.
        const PictureInImage found = floating_picture_tests::FindPicture(shown, kPicturePixels / 5);
        ASSERT_FALSE(found.box.isEmpty()) << "the picture is shown";
        EXPECT_NEAR(found.box.width(), found.box.height(), 2);
        EXPECT_EQ(found.dark, 0) << "text drawn over the picture";
        EXPECT_EQ(found.hidden, 0) << "the picture is partly hidden";
    }

    void ExpectPictureClear(const PictureInImage& found, int side)
    {
        ASSERT_FALSE(found.box.isEmpty()) << "the picture is drawn";
        EXPECT_NEAR(found.box.width(), side, 3);
        EXPECT_NEAR(found.box.height(), side, 3);
        EXPECT_EQ(found.dark, 0) << "text drawn over the picture";
        EXPECT_EQ(found.hidden, 0) << "the picture is partly hidden";
    }

    void SavePicture(const QImage& image, const char* what)
    {
        if (const char* keep = std::getenv("VAKO_KEEP_TEST_OUTPUT"); keep && *keep)
            image.save(QString::fromStdString((m_dir / (m_name + "-" + what + ".png")).string()));
    }

    fs::path m_dir;
    std::string m_name;
    CWinApp m_app{"Vako"};
};

TEST_F(FloatingPicture, TextMakesRoomOnScreenInThePreviewAndOnPaper)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        m_name = std::string(place.vertical ? "vertical-" : "across-") + std::to_string(&place - kPlaces);
        OpenFileInWindow(opened_worksheets::ProjectFile(place.file));
        ASSERT_EQ(IsVerticalWriting() != FALSE, place.vertical);
        CEditGraphic* picture = InsertAfter(place.before);
        ASSERT_NE(picture, nullptr);
        ExpectTextMakesRoom(*picture, place.textBeside);
        ExpectScreenShowsPictureClear(*picture);
        ExpectPrintShowsPictureClear(picture->GetEditParent()->m_nPage);
        ExpectPreviewShowsPictureClear(picture->GetEditParent()->m_nPage);
        // 左に (上に in vertical writing) puts the block on the near side;
        // the text beside it starts after it.
        Caret().PutBefore(picture);
        m_view->OnFloatLeft();
        m_name += "-near";
        ExpectTextMakesRoom(*picture, place.textBeside, CEditFloat::kSideLeft);
        ExpectScreenShowsPictureClear(*picture);
        m_view.reset();
        SetVerticalWriting(FALSE);
    }
}

TEST_F(FloatingPicture, SavedAndReadAgainTheTextStillMakesRoom)
{
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.name);
        m_name = "reopened-" + std::to_string(&place - kPlaces);
        OpenFileInWindow(opened_worksheets::ProjectFile(place.file));
        ASSERT_NE(InsertAfter(place.before), nullptr);
        const std::string saved = (m_dir / "saved.qvp").string();
        ASSERT_TRUE(m_doc.OnSaveDocument(saved.c_str()));
        m_view.reset();
        SetVerticalWriting(FALSE);

        OpenFileInWindow(saved);
        CEditNode* picture = FindFloatingPicture(Root());
        ASSERT_NE(picture, nullptr);
        ExpectTextMakesRoom(*picture, place.textBeside);
        ExpectScreenShowsPictureClear(*picture);
        m_view.reset();
        SetVerticalWriting(FALSE);
        fs::remove(saved);
    }
}

} // namespace

} // namespace floating_picture_tests
