// Helpers of the question structure tests: a worksheet built paragraph by
// paragraph under a document root, and a compact picture of the root's
// children to compare with.
#pragma once

#include "model/CEditChar.h"
#include "model/CEditGai.h"
#include "model/CEditKaiPage.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"

#include <string>
#include <vector>

namespace question_test {

// A question paragraph that counts its live objects.
class CountedParagraph : public CEditSentence {
public:
    CountedParagraph() { ++live; }
    ~CountedParagraph() override { --live; }
    static inline int live = 0;
};

struct Worksheet {
    CEditPrint root;

    // A paragraph of the part kind and numbers; tag, when not 0, is typed
    // into it as a character (so it has content and can be told apart).
    CEditSentence* Part(LONG partKind, LONG mainNo, LONG subNo, char tag = 0)
    {
        auto* paragraph = new CountedParagraph;
        paragraph->m_nPartKind = partKind;
        paragraph->m_nMainQuestionNo = mainNo;
        paragraph->m_nSubQuestionNo = subNo;
        paragraph->InitContent();
        if (tag)
            paragraph->InsertChildAt(0, new CEditChar(WCHAR(tag)));
        root.AppendChild(paragraph);
        return paragraph;
    }

    // A whole question in the plain order: text, answer field, answer,
    // explanation, each tagged with tag.
    void Question(LONG mainNo, LONG subNo, char tag)
    {
        for (LONG kind = CEditSentence::kPartQuestion; kind <= CEditSentence::kPartExplanation; ++kind)
            Part(kind, mainNo, subNo, tag);
    }

    CEditKaiPage* Break()
    {
        auto* pageBreak = new CEditKaiPage;
        pageBreak->InitContent();
        root.AppendChild(pageBreak);
        return pageBreak;
    }

    CEditGai* Gai()
    {
        auto* gai = new CEditGai;
        gai->InitContent();
        root.AppendChild(gai);
        return gai;
    }

    std::vector<CQVXMLNode*> Children() const
    {
        std::vector<CQVXMLNode*> children;
        for (int i = 0; i < root.GetChildCount(); ++i)
            children.push_back(root.GetChildAt(i));
        return children;
    }
};

// One token per child, separated by blanks: "/" for a page break, "G" for
// a gai paragraph, else Q, F, A or E (part kinds 1 to 4, "P" otherwise),
// the main number, ".sub" at the sub level, the tag character when the
// paragraph has one, and "-" when it is hidden.
inline std::string Shape(const CEditPrint& root)
{
    std::string shape;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CQVXMLNode* child = root.GetChildAt(i);
        std::string token;
        if (child->m_nKind == kKindEditKaiPage) {
            token = "/";
        } else if (child->m_nKind == kKindEditGai) {
            token = "G";
        } else if (const auto* paragraph = dynamic_cast<const CEditSentence*>(child)) {
            const LONG kind = paragraph->m_nPartKind;
            token = kind >= 1 && kind <= 4 ? std::string(1, "QFAE"[kind - 1]) : "P";
            token += std::to_string(paragraph->m_nMainQuestionNo);
            if (paragraph->m_nSubQuestionNo != 0)
                token += "." + std::to_string(paragraph->m_nSubQuestionNo);
            const CQVXMLNode* first = paragraph->GetFirstChild();
            if (first && first->m_nKind == kKindEditChar)
                token += char(first->GetText().GetAt(0));
        } else {
            token = "?";
        }
        if (const auto* edit = dynamic_cast<const CEditNode*>(child); edit && edit->m_bHidden)
            token += "-";
        shape += (shape.empty() ? "" : " ") + token;
    }
    return shape;
}

} // namespace question_test
