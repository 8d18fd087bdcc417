#include "model/WritingDirectionFaces.h"

#include "model/CEditChar.h"
#include "model/CFontDefaults.h"
#include "model/CInstalledFontList.h"
#include "model/EditKinds.h"

#include <cstring>
#include <string>

namespace writing_direction_faces {

namespace {

bool IsFormula(const CEditNode& node) { return (node.m_nKind & kKindFlagMath) != 0; }

// Characters, line ends, points labels and question numbers: every node
// that draws its text in its own face.
bool IsTextLeaf(const CEditNode& node) { return dynamic_cast<const CEditChar*>(&node) != nullptr; }

bool IsVerticalFace(const char* face) { return face[0] == '@'; }

bool SameFace(const char* a, const char* b) { return std::strncmp(a, b, LF_FACESIZE) == 0; }

// The default font of the leaf's category in the direction, as typing
// picks it by the first character.
LOGFONTA DefaultFaceOf(const CEditNode& leaf, BOOL vertical)
{
    const std::u16string_view text = leaf.TextView();
    const char16_t first = text.empty() ? u'\0' : text.front();
    if (text.empty() || first >= 0x80)
        return GetDefaultTextFont(vertical);
    if (first >= u'0' && first <= u'9')
        return GetDefaultDigitFont(vertical);
    return GetDefaultAsciiFont(vertical);
}

// The face completed from the installed-font list; the name is taken even
// when the list lacks it, as for a typed character.
void TakeFace(LOGFONTA& font, const char* face)
{
    FillLogFontFromFace(&font, face);
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
}

// The same face with or without its "@"; false when the system lists no
// such face.
bool TakeTurnedFace(LOGFONTA& font, bool toVertical)
{
    const std::string own(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
    const std::string turned = toVertical ? "@" + own : own.substr(1);
    if (turned.empty() || turned.size() >= LF_FACESIZE)
        return false;
    return FillLogFontFromFace(&font, turned.c_str()) != FALSE;
}

void TurnLeaf(CEditNode& leaf, BOOL vertical)
{
    LOGFONTA font = leaf.Format().m_logFont;
    const LOGFONTA target = DefaultFaceOf(leaf, vertical);
    const bool targetTurned = IsVerticalFace(target.lfFaceName);
    if (SameFace(font.lfFaceName, DefaultFaceOf(leaf, !vertical).lfFaceName))
        TakeFace(font, target.lfFaceName);
    else if (IsVerticalFace(font.lfFaceName) != targetTurned && !TakeTurnedFace(font, targetTurned))
        TakeFace(font, target.lfFaceName);
    if (!SameFace(font.lfFaceName, leaf.Format().m_logFont.lfFaceName))
        leaf.SetLogFont(font, nullptr);
}

} // namespace

bool HasVerticalFace(const CEditNode& node)
{
    if (IsFormula(node))
        return false;
    if (IsTextLeaf(node) && IsVerticalFace(node.Format().m_logFont.lfFaceName))
        return true;
    for (int i = 0; i < node.GetChildCount(); ++i) {
        const CEditNode* child = node.GetEditChild(i);
        if (child && HasVerticalFace(*child))
            return true;
    }
    return false;
}

void TurnFacesTo(CEditNode& node, BOOL vertical)
{
    if (IsFormula(node))
        return;
    if (IsTextLeaf(node))
        TurnLeaf(node, vertical);
    for (int i = 0; i < node.GetChildCount(); ++i)
        if (CEditNode* child = node.GetEditChild(i))
            TurnFacesTo(*child, vertical);
}

} // namespace writing_direction_faces
