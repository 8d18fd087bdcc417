#include "officeexport/PartLeftOut.h"

#include "model/CEditGraphic.h"
#include "model/CEditNode.h"
#include "model/CEditObject.h"
#include "model/EditKinds.h"
#include "model/KasenRenbanNumbering.h"
#include "officeexport/ExportNodeKinds.h"
#include "platform/CodePage.h"
#include "platform/PathParts.h"

#include <cstdio>
#include <utility>

namespace {

using namespace exportkinds;

// Enough of a part's text to find it on its page.
constexpr size_t kExcerptUnits = 30;

const char* KindName(const CEditNode& node)
{
    switch (node.m_nKind) {
    case kKindEditGraphic: return "picture";
    case kKindEditObject: return "embedded object";
    case kKindEditTable: return "table";
    case kKindEditCell: return "table cell";
    case kKindKanbunBlock: return "kunten block";
    case kKindEditRuby:
    case kKindEditRubyBase:
    case kKindEditRubyText: return "ruby";
    case kKindEditCyukai: return "note";
    case kKindEditFloat: return "floating block";
    case kKindEditKasen: return "numbered underline";
    case kKindEditKimeiran: return "name box";
    case kKindEditSentence: return "paragraph";
    case kKindEditGai: return "instruction";
    case kKindEditDmonno:
    case kKindEditMonno: return "question number";
    case kKindEditHaiten: return "points";
    default: break;
    }
    if (node.m_nKind & kKindFlagMath)
        return "formula";
    if (node.m_nKind & kKindFlagKanbun)
        return "kunten block";
    if (IsLineEnd(node))
        return "line end";
    return IsCharacterLeaf(node) ? "text" : "part";
}

// The file's own name, every character as the file system has it: a
// Shift-JIS trail byte equal to "\" is no separator.
std::string FileName(const CString& path)
{
    const PathParts parts = SplitPathParts(std::string(path.str()));
    return AnsiToUtf8(parts.name + parts.extension);
}

// The characters of the part; the lines of paragraphs and cells apart,
// the line ends that close a formula's, a ruby's or a kunten block's parts
// standing for nothing.
void AppendText(const CEditNode& node, std::u16string& text)
{
    if (IsLineEnd(node)) {
        const CEditNode* parent = node.GetEditParent();
        const bool endsALine = parent && IsContainerKind(parent->m_nKind) && !KeepsLineEndsInline(parent->m_nKind);
        if (endsALine && !text.empty() && text.back() != u' ')
            text += u' ';
        return;
    }
    if (IsCharacterLeaf(node))
        text += node.TextView();
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            AppendText(*child, text);
    }
}

void TrimEnd(std::u16string& text)
{
    while (!text.empty() && text.back() == u' ')
        text.pop_back();
}

// The beginning of a part's text, a surrogate pair never cut.
std::string Excerpt(std::u16string text)
{
    TrimEnd(text);
    if (text.size() <= kExcerptUnits)
        return Utf16ToUtf8(text);
    const bool pairAtCut = text[kExcerptUnits - 1] >= 0xD800 && text[kExcerptUnits - 1] < 0xDC00;
    text.resize(pairAtCut ? kExcerptUnits - 1 : kExcerptUnits);
    TrimEnd(text);
    return Utf16ToUtf8(text + u"…");
}

std::string NameOf(const CEditNode& node)
{
    if (const auto* graphic = dynamic_cast<const CEditGraphic*>(&node))
        return FileName(graphic->GetPath());
    if (const auto* object = dynamic_cast<const CEditObject*>(&node))
        return FileName(object->m_strSourcePath);
    std::u16string text;
    AppendText(node, text);
    return Excerpt(std::move(text));
}

} // namespace

PartLeftOut PartOfNode(const CEditNode& node, const char* aspect)
{
    PartLeftOut part{KindName(node), NameOf(node), {}, node.PlacedPage()};
    if (aspect)
        part.what = std::string(aspect) + " " + part.what;
    return part;
}

PartLeftOut PartOfKasenLabel(const CEditNode& character)
{
    return {"numbered underline label", Utf16ToUtf8(KasenRenbanLabelText(character).View()), {}, character.PlacedPage()};
}

PartLeftOut RestOfContainer(const CEditNode& container, const CEditNode& child, const CEditNode* runFirst,
                            const std::u16string& runText)
{
    if (!runFirst && &child == &container)
        return PartOfNode(container, "the end of");
    PartLeftOut part = runFirst ? PartLeftOut{"text", Excerpt(runText), {}, runFirst->PlacedPage()} : PartOfNode(child);
    part.with = std::string(" and what follows it in its ") + KindName(container);
    return part;
}

std::string DescribePartLeftOut(const PartLeftOut& part)
{
    std::string line = part.page > 0 ? "page " + std::to_string(part.page) + ": " + part.what : part.what;
    if (part.name.empty())
        return line + part.with;
    // One line a part: a control character in a file's name is shown by
    // its code.
    line += " \"";
    for (const char c : part.name) {
        if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
            line += code;
        } else {
            line += c;
        }
    }
    return line + "\"" + part.with;
}
