// The editor started offscreen on a fixture worksheet, with helpers that
// send commands through the frame as a menu click does, read the update
// state of a command, select siblings, and take the tree's dump, its
// archive form and its layout.
#pragma once

#include "EditorShellFixture.h"
#include "editor/CTovikView.h"
#include "model/CEditCR.h"
#include "model/CEditCaret.h"
#include "model/CEditChar.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/CEditUndoHistory.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/ui/WinUser.h"
#include "tests/model/LayoutSnapshot.h"
#include "tests/printfile/EditTreeDump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace editor_test {

class ViewCommands : public EditorShell {
protected:
    // Starts the editor on a copy of the fixture print file.
    void StartOn(const std::string& fixture = "editor.qvp")
    {
        StartOnCopy(CopyFixture(fixture, "worksheet-" + fixture));
    }
    // Starts the editor on a copy of the print file at path and its side
    // files.
    void StartOnFile(const std::string& path) { StartOnCopy(CopyPrint(path)); }
    void StartOnCopy(const std::string& copy)
    {
        ASSERT_TRUE(Start({copy}));
        Frame()->ShowWindow(SW_SHOW);
        ASSERT_NE(View(), nullptr);
        Document()->SetModifiedFlag(FALSE);
        m_boxes.Clear();
    }

    CTovikView* View() const { return Document() ? Document()->GetFirstView() : nullptr; }
    CEditPrint& Root() const { return *Document()->GetPrint(); }
    CEditCaret& Caret() const { return View()->GetCaret(); }
    CEditUndoHistory& History() const { return Document()->GetUndoHistory(); }

    // The newest step that can be undone, and whether a step was pushed
    // since it was newest.
    const CEditUndoRecord* Newest() const { return History().GetUndoIndex() == 0 ? History().GetRecord(0) : nullptr; }
    bool PushedSince(const CEditUndoRecord* newest) const
    {
        return History().GetUndoIndex() == 0 && History().GetRecord(0) != newest;
    }

    void Send(UINT id) { Frame()->SendMessage(WM_COMMAND, id, 0); }
    CCmdUI Update(UINT id)
    {
        CCmdUI state;
        state.m_nID = id;
        state.DoUpdate(Frame(), TRUE);
        return state;
    }

    // The n-th paragraph of kind 0x20001002 with these numbers.
    CEditSentence* Paragraph(LONG mainNo, LONG subNo, LONG part) const { return Root().FindSubPart(mainNo, subNo, part); }
    // The caret before the child at index of parent, nothing selected.
    void CaretAt(CEditNode* parent, int index)
    {
        Caret().ClearSelection();
        Caret().PutBefore(parent->GetEditChild(index));
    }
    // Selects the children [first, last) of parent (the caret before last).
    void Select(CEditNode* parent, int first, int last)
    {
        Caret().PutBefore(parent->GetEditChild(last));
        Caret().m_pAnchor = parent->GetEditChild(first);
    }

    // Paragraph 2/0/3 of the fixture with text put before its own content
    // ("k" and its line end): one character per code unit, '\n' a line end.
    CEditSentence* TextParagraph(std::u16string_view text)
    {
        CEditSentence* paragraph = Paragraph(2, 0, 3);
        const CEditNode* model = paragraph->GetEditChild(0);
        int index = 0;
        for (char16_t c : text) {
            CEditNode* node = c == u'\n' ? static_cast<CEditNode*>(new CEditCR) : new CEditChar(WCHAR(c));
            node->CopyFormat(*model);
            paragraph->InsertChildAt(index++, node);
        }
        View()->LayoutDocument();
        Document()->SetModifiedFlag(FALSE);
        return paragraph;
    }
    // The texts of the children, one entry per child: a character's text,
    // "|" for a line end, else the kind in hexadecimal.
    static std::vector<std::string> Children(const CEditNode& parent)
    {
        std::vector<std::string> out;
        for (int i = 0; i < parent.GetChildCount(); ++i) {
            const CEditNode* child = parent.GetEditChild(i);
            char kind[16];
            std::snprintf(kind, sizeof kind, "%08lx", static_cast<unsigned long>(child->m_nKind));
            if (HasKindFlag(child->m_nKind, kKindFlagLineEnd))
                out.emplace_back("|");
            else if (child->m_nKind == kKindEditChar)
                out.push_back(edit_tree_dump::Utf8(child->GetText()));
            else
                out.emplace_back(kind);
        }
        return out;
    }

    std::string Dump() const { return edit_tree_dump::DumpEditTree(Root()); }
    // The archive form of the tree. Editing marks paragraphs modified and
    // undo leaves the marks, as after typing: they are left out.
    // The archive form carries where nodes stand: what the last layout left
    // for later is placed first.
    std::vector<BYTE> Archive() const
    {
        if (View())
            View()->PlaceDeferredNodes();
        std::vector<std::pair<CEditNode*, LONG>> marks;
        CollectModifiedMarks(&Root(), marks);
        for (auto& [node, mark] : marks)
            node->m_bModified = 0;
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        Root().Serialize(ar);
        ar.Close();
        for (auto& [node, mark] : marks)
            node->m_bModified = mark;
        return file.Detach();
    }
    static void CollectModifiedMarks(CEditNode* node, std::vector<std::pair<CEditNode*, LONG>>& marks)
    {
        marks.emplace_back(node, LONG{node->m_bModified});
        for (int i = 0; i < node->GetChildCount(); ++i) {
            if (CEditNode* child = node->GetEditChild(i))
                CollectModifiedMarks(child, marks);
        }
    }
    // What the view's last layout left, against a full layout of the same
    // tree.
    std::vector<LONG> LayoutNow() const
    {
        if (View())
            View()->PlaceDeferredNodes();
        std::vector<LONG> values{Root().GetPageCount()};
        layout_snapshot::Snapshot(Root(), values);
        layout_snapshot::Snapshot(Root().GetNameBoxLayer(), values);
        return values;
    }
    std::vector<LONG> FullLayout()
    {
        Root().SetDirtyAll(TRUE);
        View()->LayoutDocument();
        return LayoutNow();
    }
    // Lays the document out as the view does and checks the result against
    // a full layout.
    void ExpectLayoutAsFull(const std::string& what)
    {
        View()->LayoutDocument();
        const std::vector<LONG> incremental = LayoutNow();
        const std::vector<LONG> full = FullLayout();
        EXPECT_EQ(incremental.size(), full.size()) << what;
        for (size_t i = 0; i < incremental.size() && i < full.size(); ++i) {
            if (incremental[i] != full[i]) {
                ADD_FAILURE() << what << ": layout value " << i << " is " << incremental[i] << ", a full layout gives "
                              << full[i];
                break;
            }
        }
    }

    // Undo gives the archive form before, redo the dump after.
    void ExpectUndoRedo(const std::vector<BYTE>& before, const std::string& after, const std::string& what)
    {
        Send(ID_EDIT_UNDO);
        EXPECT_EQ(Archive(), before) << what << ": undo";
        Send(ID_EDIT_REDO);
        EXPECT_EQ(Dump(), after) << what << ": redo";
    }
};

} // namespace editor_test
