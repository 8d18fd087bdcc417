// A worksheet edited by a series of commands, as a teacher would, in both
// writing directions: the frame's picture is saved into the test output
// (VAKO_SCREEN_OUT, else a temporary folder), then the worksheet is saved
// and read again to the same tree.
#include "ViewCommandFixture.h"

#include "editor/resources/ResourceIds.h"
#include "editor/ui/CHaitenDisplayDlg.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "model/CEditHaiten.h"

#include <QPixmap>
#include <QWidget>

#include <cstdlib>
#include <sstream>

// The file's helpers and tests stand in a namespace of their own: the unity
// batch it is compiled in holds other test files with helpers of the same
// names.
namespace command_series_tests {

using namespace editor_test;

namespace {

class CommandSeries : public ViewCommands {
protected:
    fs::path OutputFolder() const
    {
        const char* out = std::getenv("VAKO_SCREEN_OUT");
        fs::path folder = out ? fs::path(out) : m_home / "screen";
        fs::create_directories(folder);
        return folder;
    }

    // Questions, a text box, a page break, an answer, furigana, colours and
    // frames, a numbered underline and alignment, each through the frame.
    void EditWorksheet()
    {
        CaretAt(Paragraph(1, 0, 1), 0);
        Send(ID_INSERT_MAIN_QUESTION);
        Send(ID_INSERT_MAIN_QUESTION);
        const LONG last = Root().CountMainQuestions();
        CaretAt(Paragraph(last, 0, 1), 0);
        Send(ID_MOVE_QUESTION_BEFORE);
        m_boxes.QueueAnswer(IDYES);
        Send(ID_DELETE_MAIN_QUESTION);
        CaretAt(Paragraph(1, 0, 1), 0);
        Send(ID_INSERT_TEXTBOX);
        CaretAt(Paragraph(1, 0, 2), 0);
        Send(ID_INSERT_PAGE_BREAK);

        CEditSentence* paragraph = TextParagraph(u"Write the answer here 日本語");
        Select(paragraph, 10, 16);
        Send(ID_WRAP_ANSWER);
        const int count = paragraph->GetChildCount();
        Select(paragraph, count - 5, count - 2);
        Send(ID_ADD_FURIGANA);
        Select(paragraph, 0, 5);
        Send(ID_TEXTCOLOR_FIRST + 5);
        Select(paragraph, 0, 5);
        Send(ID_FRAME_FIRST + 1);
        Select(paragraph, 6, 9);
        Send(ID_BACKCOLOR_FIRST + 11);
        Select(paragraph, 6, 9);
        Send(ID_INSERT_UNDERLINE_SERIAL);
        CaretAt(paragraph, 0);
        Send(ID_ALIGN_CENTER);

        // A floating picture after "Write", and the points of every question
        // in square brackets.
        vako::ui::CScriptedFileDialog files;
        files.QueueAnswer(Fixture("1234-0-01.png"));
        CaretAt(paragraph, 5);
        Send(ID_INSERT_PICTURE_FLOAT);
        vako::ui::CScriptedDialogs dialogs;
        dialogs.QueueStep([](CDialog& dialog) {
            if (auto* points = dynamic_cast<CHaitenDisplayDlg*>(&dialog)) {
                points->m_nBracketStyle = 1;
                points->m_nShowPoints = 1;
            }
            dialog.EndDialog(IDOK);
        });
        Send(ID_POINTS_SETTINGS);
        ExpectLayoutAsFull("after the series");
    }

    void SavePicture(const std::string& name)
    {
        // The edited paragraph in view; in vertical writing its lines run
        // on to the left of the caret.
        View()->ScrollToCaret();
        if (View()->GetMapper().IsVertical())
            for (int i = 0; i < 12; ++i)
                View()->OnHScroll(SB_LINELEFT, 0, nullptr);
        View()->UpdateWindow();
        vako::ui::ProcessPendingEvents();
        QWidget* widget = Frame()->GetWidget();
        ASSERT_NE(widget, nullptr);
        const QPixmap picture = widget->grab();
        EXPECT_FALSE(picture.isNull());
        EXPECT_TRUE(picture.save(QString::fromStdString((OutputFolder() / name).string())));
    }

    static void OutlineNode(const CEditNode& node, int depth, std::ostringstream& out)
    {
        const DWORD kind = node.m_nKind;
        if (kind == kKindEditHaiten && node.m_bHidden)
            return;
        out << std::string(size_t(depth) * 2, ' ') << std::hex << kind << std::dec;
        if (kind == kKindEditChar)
            out << " '" << edit_tree_dump::Utf8(node.GetText()) << "'";
        LONG mainNo = 0, subNo = 0, part = 0;
        if (node.GetQuestionPosition(mainNo, subNo, part))
            out << " " << mainNo << "/" << subNo << "/" << part;
        if (const auto* line = dynamic_cast<const CEditCR*>(&node))
            out << " align=" << line->m_nTextAlign;
        out << " color=" << node.Format().m_crColor << " bg=" << node.Format().m_crBackground << " frame=" << node.Format().m_nBorderKind
            << " underline=" << node.Format().m_nUnderlineKind << " numbering=" << node.Format().m_nKasenStyle << "\n";
        for (int i = 0; i < node.GetChildCount(); ++i) {
            if (const CEditNode* child = node.GetEditChild(i))
                OutlineNode(*child, depth + 1, out);
        }
    }
    static std::string Outline(const CEditPrint& root)
    {
        std::ostringstream out;
        OutlineNode(root, 0, out);
        return out.str();
    }

    void ExpectSavedAndReadAgain(const std::string& name)
    {
        const std::string path = (m_home / name).string();
        ASSERT_TRUE(Document()->OnSaveDocument(path.c_str()));
        CTovikDoc reopened;
        ASSERT_TRUE(reopened.OnOpenDocument(path.c_str()));
        // What the commands made, node by node: kinds, characters, colours,
        // frames, underlines and numbering, alignment and part numbers. (The
        // file keeps the root's spacing, the identities and the font groups
        // in other forms, and gives every question text a hidden points
        // label.)
        std::istringstream a(Outline(Root())), b(Outline(*reopened.GetPrint()));
        std::string lineA, lineB, previousA, previousB, beforeA;
        int line = 0;
        while (true) {
            const bool moreA = bool(std::getline(a, lineA));
            const bool moreB = bool(std::getline(b, lineB));
            ++line;
            if (!moreA && !moreB)
                break;
            if (lineA != lineB || moreA != moreB) {
                ADD_FAILURE() << name << ", line " << line << " after\n " << beforeA << "\n " << previousA
                              << "\n saved: " << lineA << "\n read:  " << lineB;
                break;
            }
            beforeA = previousA;
            previousA = lineA;
        }
    }
};

TEST_F(CommandSeries, HorizontalWorksheet)
{
    StartOn("editor.qvp");
    EditWorksheet();
    SavePicture("commands-horizontal.png");
    ExpectSavedAndReadAgain("commands-horizontal.qvp");
}

TEST_F(CommandSeries, VerticalWorksheet)
{
    StartOn("vertical.qvp");
    Send(ID_INSERT_MAIN_QUESTION);
    EditWorksheet();
    SavePicture("commands-vertical.png");
    ExpectSavedAndReadAgain("commands-vertical.qvp");
}

} // namespace

} // namespace command_series_tests
