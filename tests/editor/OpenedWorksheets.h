// Worksheets the editor opens from print files, each with a word of its
// text: the main job's worksheet from the course bank (across) and the
// vertical sample with ruby and kanbun. Their characters come from the
// print-file reader, not from the keys.
#pragma once

#include "model/CEditNode.h"
#include "model/EditKinds.h"

#include <string>
#include <string_view>
#include <vector>

namespace opened_worksheets {

// A file of the source tree.
inline std::string ProjectFile(const std::string& relative)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests.substr(0, tests.rfind('/')) + "/" + relative;
}

struct OpenedWord {
    const char* file; // from the top of the source tree
    std::u16string_view word;
};

inline const std::vector<OpenedWord>& OpenedWords()
{
    static const std::vector<OpenedWord> words{
        {"tests/officeexport/wizard/course-worksheet.qvp", u"hobby"},
        {"samples/prints/vertical.qvp", u"毎朝"},
    };
    return words;
}

// The characters of a node and everything in it (ruby readings and answers
// included), blanks left out, appended to text in document order.
inline void CollectText(const CEditNode& node, std::u16string& text)
{
    if (node.m_nKind == kKindEditChar) {
        for (char16_t unit : node.TextView()) {
            if (unit != u' ' && unit != u'\u3000')
                text += unit;
        }
    }
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            CollectText(*child, text);
    }
}

// The plain characters of the first run spelling word, in document order;
// empty when there is none.
inline std::vector<CEditNode*> FindWord(CEditNode& node, std::u16string_view word)
{
    const int count = node.GetChildCount();
    for (int i = 0; i < count; ++i) {
        std::vector<CEditNode*> run;
        for (int k = i; k < count && run.size() < word.size(); ++k) {
            CEditNode* child = node.GetEditChild(k);
            if (!child || child->m_nKind != kKindEditChar || child->TextView() != word.substr(run.size(), 1))
                break;
            run.push_back(child);
        }
        if (run.size() == word.size())
            return run;
        if (CEditNode* child = node.GetEditChild(i)) {
            std::vector<CEditNode*> inside = FindWord(*child, word);
            if (!inside.empty())
                return inside;
        }
    }
    return {};
}

} // namespace opened_worksheets
