#include "StudentCopy.h"

#include "model/CEditContainer.h"
#include "model/CEditPrint.h"
#include "model/CEditSentence.h"
#include "model/EditKinds.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "tests/support/PdfWords.h"

#include <QPrinter>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace student_copy {

namespace {

// Words are runs of Latin letters this long at least: a print shows them
// whole in either writing direction, and a shorter run (a letter typed, a
// choice's label) proves nothing about where it came from.
constexpr size_t kShortestWord = 4;

bool IsLetter(char16_t unit) { return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z'); }

// The characters of node, hidden nodes in it left out unless withHidden,
// with a blank wherever a node other than a character starts or ends.
void Characters(const CEditNode& node, bool withHidden, std::u16string& text)
{
    if (node.m_bHidden && !withHidden)
        return;
    if (node.m_nKind == kKindEditChar) {
        text += node.TextView();
        return;
    }
    text += u' ';
    for (int i = 0; i < node.GetChildCount(); ++i) {
        if (const CEditNode* child = node.GetEditChild(i))
            Characters(*child, withHidden, text);
    }
    text += u' ';
}

std::vector<std::string> WordsOf(std::u16string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && IsLetter(text[i])) {
            word += char(text[i]);
            continue;
        }
        if (word.size() >= kShortestWord)
            words.push_back(word);
        word.clear();
    }
    return words;
}

std::vector<std::string> WordsOf(const CEditNode& node, bool withHidden)
{
    std::u16string text;
    Characters(node, withHidden, text);
    return WordsOf(text);
}

std::vector<std::string> WordsOfShown(const CEditNode& node) { return WordsOf(node, false); }

// The letters a page prints, in the order they were drawn, with nothing
// between words: a word the print spaces out (justified Latin in Japanese
// lines) is still found whole.
std::string Letters(const std::string& page)
{
    std::string letters;
    for (char c : page) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            letters += c;
    }
    return letters;
}

std::set<std::string> PrintedWords(const std::string& page)
{
    std::set<std::string> words;
    std::u16string text(page.begin(), page.end()); // only the Latin letters matter
    for (std::string& word : WordsOf(text))
        words.insert(std::move(word));
    return words;
}

// The pages a child of the root is laid out on.
std::set<LONG> PagesOf(const CEditNode& child)
{
    std::set<LONG> pages;
    if (const CEditContainer* container = CEditContainer::FromNode(const_cast<CEditNode*>(&child))) {
        for (int b = 0; b < container->GetBoxCount(); ++b)
            pages.insert(container->GetBox(b)->m_nPage);
    }
    return pages;
}

std::string NameOf(const CEditNode& child, int index)
{
    static const char* const kParts[] = {"paragraph", "question text", "answer field", "answer", "explanation"};
    std::ostringstream out;
    const auto* paragraph = dynamic_cast<const CEditSentence*>(&child);
    if (paragraph && paragraph->m_nPartKind >= 0 && paragraph->m_nPartKind <= CEditSentence::kPartExplanation) {
        out << "the " << kParts[paragraph->m_nPartKind] << " of " << paragraph->m_nMainQuestionNo;
        if (paragraph->m_nSubQuestionNo != 0)
            out << "." << paragraph->m_nSubQuestionNo;
    } else {
        out << "a block";
    }
    out << " (child " << index << ")";
    return out.str();
}

} // namespace

int PrintToPdf(CView& view, const std::string& path)
{
    QPrinter* printer = AfxGetApp()->GetPrinter();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setResolution(150);
    printer->setFullPage(true);
    return view.OnFilePrint(TRUE);
}

std::vector<std::string> PrintedPages(const std::string& path)
{
    std::vector<std::string> pages;
    // In the order the print drew them: a word drawn whole stays whole
    // whatever stands beside or under its letters (a table, a numbered
    // underline's label, a number hidden in its line).
    for (const PdfWord& word : PdfWords(path, PdfWordOrder::Drawn)) {
        if (word.page < 1)
            continue;
        pages.resize(std::max(pages.size(), size_t(word.page)));
        pages[size_t(word.page - 1)] += word.text + " ";
    }
    return pages;
}

std::string PrintProblems(const CEditPrint& root, int printed, const std::vector<std::string>& pages)
{
    const LONG count = root.GetPageCount();
    if (printed != count)
        return std::to_string(printed) + " pages printed, the worksheet has " + std::to_string(count);
    if (pages.size() > size_t(count))
        return "the PDF holds words on page " + std::to_string(pages.size()) + " of " + std::to_string(count);
    // How many shown children hold each word; the words hidden children hold.
    std::map<std::string, int> shownIn;
    std::map<std::string, int> hiddenIn; // the child holding it
    std::set<LONG> laidOut;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CEditNode* child = root.GetEditChild(i);
        if (!child)
            continue;
        if (child->m_bHidden) {
            for (const std::string& word : WordsOf(*child, true))
                hiddenIn.emplace(word, i);
            continue;
        }
        // A page break prints nothing: a page that holds only breaks
        // prints empty.
        if (child->m_nKind != kKindEditKaiPage) {
            const std::set<LONG> on = PagesOf(*child);
            laidOut.insert(on.begin(), on.end());
        }
        const std::vector<std::string> words = WordsOfShown(*child);
        for (const std::string& word : std::set<std::string>(words.begin(), words.end()))
            ++shownIn[word];
    }
    for (LONG page = 1; page <= count; ++page) {
        if (!laidOut.count(page))
            return "page " + std::to_string(page) + " of " + std::to_string(count) + " holds nothing of the worksheet";
    }
    // Words of the name boxes and of hidden nodes inside shown paragraphs
    // (an answer written in a sentence) may be printed.
    std::set<std::string> elsewhere;
    for (const std::string& word : WordsOf(root.GetNameBoxLayer(), true))
        elsewhere.insert(word);
    for (int i = 0; i < root.GetChildCount(); ++i) {
        if (const CEditNode* child = root.GetEditChild(i); child && !child->m_bHidden) {
            for (const std::string& word : WordsOf(*child, true))
                elsewhere.insert(word);
        }
    }
    for (size_t page = 0; page < pages.size(); ++page) {
        for (const std::string& word : PrintedWords(pages[page])) {
            const auto hidden = hiddenIn.find(word);
            if (hidden != hiddenIn.end() && !elsewhere.count(word))
                return "page " + std::to_string(page + 1) + " prints \"" + word + "\", which only " +
                       NameOf(*root.GetEditChild(hidden->second), hidden->second) + ", hidden, holds";
        }
    }
    // Each shown answer field, answer and explanation prints the words only
    // it holds on a page it is laid out on.
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const auto* paragraph = dynamic_cast<const CEditSentence*>(root.GetEditChild(i));
        if (!paragraph || paragraph->m_bHidden || paragraph->m_nPartKind < CEditSentence::kPartAnswerField ||
            paragraph->m_nPartKind > CEditSentence::kPartExplanation)
            continue;
        const std::set<LONG> on = PagesOf(*paragraph);
        for (const std::string& word : WordsOfShown(*paragraph)) {
            if (shownIn[word] != 1 || hiddenIn.count(word))
                continue;
            bool found = false;
            for (LONG page : on)
                found = found || (page >= 1 && size_t(page) <= pages.size() &&
                                  Letters(pages[size_t(page - 1)]).find(word) != std::string::npos);
            if (!found)
                return NameOf(*paragraph, i) + " is laid out on page " +
                       (on.empty() ? std::string("none") : std::to_string(*on.begin())) + ", which does not print \"" +
                       word + "\"";
        }
    }
    return {};
}

} // namespace student_copy
