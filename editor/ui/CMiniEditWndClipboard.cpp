// The mini editor's clipboard: copy and cut of the selected nodes in the
// program's own format, paste of that format and of text.
#include "editor/ui/CMiniEditWnd.h"

#include "editor/ui/ClipboardNodes.h"
#include "formula/CEditKan.h"
#include "formula/CEditKanChar.h"
#include "model/CEditChar.h"
#include "model/CEditUndoRecord.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/EditKinds.h"
#include "model/EditTreeChanges.h"
#include "model/SystemServices.h"
#include "platform/CodePage.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"

#include <cstring>
#include <memory>

namespace {

UINT PrivateFormat()
{
    static const UINT format = RegisterClipboardFormatA("QV_CF_LIST_CHAR");
    return format;
}

bool IsCharacterWithText(const CEditNode* node)
{
    return (node->m_nKind & kKindFlagTextLeaf) && !(node->m_nKind & kKindFlagLineEnd) && !node->GetText().IsEmpty();
}

// The face typed text of this character takes, as the editing view picks
// it: digits, other ASCII, everything else; a character code page 932
// cannot hold takes the external-character face.
LOGFONTA PastedFont(char16_t unit, const LOGFONTA& caretFont, BOOL vertical)
{
    LOGFONTA face{};
    int italic = 0;
    if (unit >= u'0' && unit <= u'9') {
        face = GetDefaultDigitFont(vertical);
        italic = GetDefaultDigitItalic(vertical);
    } else if (unit < 0x80) {
        face = GetDefaultAsciiFont(vertical);
        italic = GetDefaultAsciiItalic(vertical);
    } else {
        face = GetDefaultTextFont(vertical);
        italic = GetDefaultTextItalic(vertical);
        if (!IsRepresentableInAnsi(std::u16string(1, unit)))
            std::strcpy(face.lfFaceName, vertical ? "@Korvane Gaiji" : "Korvane Gaiji");
    }
    LOGFONTA font = caretFont;
    std::memcpy(font.lfFaceName, face.lfFaceName, sizeof font.lfFaceName);
    font.lfCharSet = face.lfCharSet;
    font.lfPitchAndFamily = face.lfPitchAndFamily;
    font.lfItalic = BYTE(italic ? 1 : 0);
    return font;
}

} // namespace

void CMiniEditWnd::Copy()
{
    if (!m_caret.m_pAnchor)
        return;
    CEditNode* parent = m_caret.GetSelectionParent();
    int first = 0;
    int last = 0;
    if (!parent || !m_caret.GetSelectionRange(first, last))
        return;
    CObList nodes;
    for (int i = first; i <= last && i < parent->GetChildCount(); ++i)
        nodes.AddTail(parent->GetEditChild(i));
    const int error = clipboard_nodes::PutNodesOnClipboard(nodes, PrivateFormat());
    nodes.RemoveAll();
    if (error) {
        CString text;
        FormatSystemMessage(DWORD(error), text);
        AfxMessageBox(text, MB_OK);
    }
}

void CMiniEditWnd::Cut()
{
    if (!m_caret.m_pAnchor)
        return;
    Copy();
    auto record = std::make_unique<CEditUndoRecord>();
    if (m_caret.DeleteSelection(record.get())) {
        Layout();
        UpdateCaret(TRUE);
        Repaint();
    }
    if (record->GetCount() > 0)
        PushUndo(record.release());
}

void CMiniEditWnd::Paste()
{
    try {
        COleDataObject data;
        if (!data.AttachClipboard() || !m_caret.GetNode())
            return;
        if (data.IsDataAvailable(PrivateFormat())) {
            HGLOBAL block = data.GetGlobalData(PrivateFormat());
            const std::vector<BYTE> bytes = GlobalBytes(block);
            GlobalFree(block);
            std::vector<CEditNode*> nodes;
            if (clipboard_nodes::LoadPastedNodes(bytes, nodes))
                PasteNodes(nodes);
            return;
        }
        std::u16string text;
        if (data.IsDataAvailable(CF_UNICODETEXT)) {
            HGLOBAL block = data.GetGlobalData(CF_UNICODETEXT);
            const std::vector<BYTE> bytes = GlobalBytes(block);
            GlobalFree(block);
            for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
                const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
                if (!unit)
                    break;
                text += unit;
            }
        } else if (data.IsDataAvailable(CF_TEXT)) {
            HGLOBAL block = data.GetGlobalData(CF_TEXT);
            const std::vector<BYTE> bytes = GlobalBytes(block);
            GlobalFree(block);
            std::string ansi(bytes.begin(), bytes.end());
            ansi = ansi.substr(0, ansi.find('\0'));
            text = AnsiToUtf16(ansi);
        }
        if (!text.empty())
            PasteText(text);
    } catch (...) {
    }
}

void CMiniEditWnd::PasteNodes(std::vector<CEditNode*>& nodes)
{
    auto record = std::make_unique<CEditUndoRecord>();
    if (m_caret.HasSelection())
        m_caret.DeleteSelection(record.get());
    m_caret.ClearSelection();
    if (CQVXMLNode::FindAncestorByMask(m_caret.GetNode(), kKindFlagNote, FALSE))
        clipboard_nodes::FilterForAnswer(nodes);
    for (CEditNode* node : nodes)
        InsertPastedNode(node, record.get());
    nodes.clear();
    if (record->GetCount() > 0)
        PushUndo(record.release());
    Layout();
    UpdateCaret(TRUE);
    Repaint();
}

void CMiniEditWnd::InsertPastedNode(CEditNode* node, CEditUndoRecord* record)
{
    CEditNode* before = m_caret.GetNode();
    CEditNode* holder = m_caret.GetHolder();
    if (!before || !holder) {
        delete node;
        return;
    }
    if (!(holder->m_nKind & 0x80000000)) {
        // The editing area: each character becomes a block of its own.
        if (IsCharacterWithText(node)) {
            auto block = std::make_unique<CEditKan>();
            if (block->CreatePartsFromText(node->GetText(), FALSE, &m_caret.m_logFont)) {
                block->LockParts(TRUE);
                block->ApplyKanjiSize(nullptr);
                if (edit_tree::InsertBefore(block.get(), before, record))
                    block.release();
            }
        }
        delete node;
        return;
    }
    // Inside a part: characters as kanbun characters, no line ends.
    if (node->m_nKind == kKindEditKanChar) {
        if (!edit_tree::InsertBefore(node, before, record))
            delete node;
        return;
    }
    if (IsCharacterWithText(node) && !(node->m_nKind & kKindFlagLineEnd)) {
        if (const auto* character = dynamic_cast<const CEditChar*>(node)) {
            auto copy = std::make_unique<CEditKanChar>();
            copy->CopyFrom(*character);
            if (edit_tree::InsertBefore(copy.get(), before, record))
                copy.release();
        }
    }
    delete node;
}

void CMiniEditWnd::PasteText(const std::u16string& text)
{
    const LOGFONTA saved = m_caret.m_logFont;
    const BOOL vertical = m_mapper.IsVertical();
    EditStep([this, &text, &saved, vertical](CEditNode*, CEditUndoRecord* undo) {
        BOOL changed = FALSE;
        for (char16_t unit : text) {
            CEditNode* holder = m_caret.GetHolder();
            if (!holder)
                break;
            m_caret.m_logFont = PastedFont(unit, saved, vertical);
            changed = holder->InsertChar(&m_caret, CStringW(std::u16string(1, unit).c_str()), undo) || changed;
            m_caret.m_logFont = saved;
        }
        return changed;
    });
    m_caret.m_logFont = saved;
}
