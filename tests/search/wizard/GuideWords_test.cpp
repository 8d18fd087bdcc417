// The guide names the programs' steps, buttons, fields, menus and dialogs
// with the programs' own words, so the teacher finds on the screen what the
// guide says. On the search wizard's pages a name stands as it is on the
// screen, a button as ［…］, a field or label as 「…」 or in bold; a step's
// page is headed "ステップ" with its step numbers and the navigator's names
// of those steps, and the creation mode in brackets where the page is about
// one mode. The editor's pages list its menus by name and give each dialog
// a section headed with the dialog's title.
#include "editor/resources/EditorResources.h"
#include "editor/resources/ResourceIds.h"
#include "platform/CodePage.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Resources.h"
#include "search/wizard/RukoResourceIds.h"
#include "search/wizard/RukoResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <utility>
#include <string>
#include <vector>

namespace guide_words_tests {

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A name as it is compared: without its access key ("(&S)", "&2"), a
// trailing "...", the arrows of the back and next buttons ("<　戻る",
// "次へ　>", which the wizard's own texts call 「次へ」) and the blanks and
// line breaks that lay it out.
std::string Normalised(std::string text)
{
    text = std::regex_replace(text, std::regex(R"(\(&.\)|&.)"), "");
    text = Replaced(text, "...", "");
    for (const char* blank : {"\n", " ", "\u3000", "<", ">"})
        text = Replaced(text, blank, "");
    return text;
}

// The wizard's words: the texts of its windows' controls and their titles,
// and the product's name and subject of its window title (UTF-8).
struct WizardWords {
    std::set<std::string> names;
    std::map<int, std::string> steps;  // the navigator's name of each step
};

WizardWords ReadWizardWords()
{
    vako::ui::CResourceScope scope(ruko::RukoResourceModule());
    WizardWords words;
    for (UINT id = ruko::IDD_ABOUT; id <= ruko::IDD_WIZARD_NAVI; ++id) {
        const DialogTemplate* dialog = vako::ui::FindDialogResource(id);
        if (!dialog)
            continue;
        words.names.insert(Normalised(AnsiToUtf8(dialog->title)));
        for (const DialogControlTemplate& control : dialog->controls) {
            const std::string text = AnsiToUtf8(control.text);
            words.names.insert(Normalised(text));
            const size_t key = text.find('&');
            if (id == ruko::IDD_WIZARD_NAVI && key != std::string::npos && key + 1 < text.size())
                words.steps[text[key + 1] - '0'] = Normalised(text);
        }
    }
    for (UINT id : {ruko::IDS_PRODUCT, ruko::IDS_SUBJECT})
        words.names.insert(AnsiToUtf8(vako::ui::LoadResourceString(id).str()));
    words.names.erase("");
    return words;
}

void AddMenuWords(const std::vector<MenuTemplateItem>& items, std::set<std::string>& words)
{
    for (const MenuTemplateItem& item : items) {
        // The item's name, without its key ("\tCtrl+Z").
        const std::string text = AnsiToUtf8(item.text);
        words.insert(Normalised(text.substr(0, text.find('\t'))));
        AddMenuWords(item.items, words);
    }
}

// The editor's resources, in a module of the test's own: they stay out of
// the wizard's lookups.
class EditorResources {
public:
    EditorResources()
    {
        vako::ui::CResourceScope scope(m_module);
        vako::editor::RegisterMenus();
        vako::editor::RegisterDialogs();
    }
    // The words of the editor's main menu, where the re-search starts.
    std::set<std::string> MenuWords() const
    {
        vako::ui::CResourceScope scope(m_module);
        std::set<std::string> words;
        if (const MenuTemplate* menu = vako::ui::FindMenuResource(IDR_MAINFRAME))
            AddMenuWords(*menu, words);
        return words;
    }
    // The main menu's own names ("ファイル", "編集" ...).
    std::set<std::string> MenuNames() const
    {
        vako::ui::CResourceScope scope(m_module);
        std::set<std::string> names;
        if (const MenuTemplate* menu = vako::ui::FindMenuResource(IDR_MAINFRAME)) {
            for (const MenuTemplateItem& popup : *menu)
                names.insert(Normalised(AnsiToUtf8(popup.text)));
        }
        return names;
    }
    // The title of the editor's dialog id; empty when there is none.
    std::string DialogTitle(UINT id) const
    {
        vako::ui::CResourceScope scope(m_module);
        const DialogTemplate* dialog = vako::ui::FindDialogResource(id);
        return dialog ? AnsiToUtf8(dialog->title) : std::string();
    }
    // The labels of the fields dialog id keeps disabled (a field's label is
    // the static text laid out just before it).
    std::vector<std::string> DisabledFieldLabels(UINT id) const
    {
        vako::ui::CResourceScope scope(m_module);
        std::vector<std::string> labels;
        const DialogTemplate* dialog = vako::ui::FindDialogResource(id);
        if (!dialog)
            return labels;
        const std::vector<DialogControlTemplate>& controls = dialog->controls;
        for (size_t i = 1; i < controls.size(); ++i) {
            if ((controls[i].style & WS_DISABLED) && controls[i - 1].kind == DialogControlKind::Static)
                labels.push_back(Normalised(AnsiToUtf8(controls[i - 1].text)));
        }
        return labels;
    }

private:
    vako::ui::ResourceModule m_module = vako::ui::NewResourceModule();
};

const EditorResources& Editor()
{
    static const EditorResources editor;
    return editor;
}

std::string ReadPage(const std::string& name)
{
    std::ifstream in(std::string(VAKO_GUIDE_DIR) + "/" + name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Replaced(Replaced(Replaced(text, "&gt;", ">"), "&lt;", "<"), "&amp;", "&");
}

// The texts between each open and the close after it (the marks are
// several bytes long: no byte-wise pattern can match them).
std::vector<std::string> Between(const std::string& text, const std::string& open, const std::string& close)
{
    std::vector<std::string> found;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const size_t end = text.find(close, at + open.size());
        if (end == std::string::npos)
            break;
        found.push_back(text.substr(at + open.size(), end - at - open.size()));
        at = end + close.size();
    }
    return found;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    parts.push_back(text.substr(from));
    return parts;
}

// The names the page marks: buttons, fields and labels.
std::vector<std::string> MarkedNames(const std::string& page)
{
    std::vector<std::string> names;
    for (const auto& [open, close] : {std::pair{"［", "］"}, std::pair{"「", "」"}, std::pair{"<b>", "</b>"}}) {
        for (const std::string& name : Between(page, open, close))
            names.push_back(name);
    }
    return names;
}

const char* const kWizardPages[] = {"wizard-textbook.html", "wizard-conditions.html", "wizard-simple.html",
                                    "wizard-detailed.html", "wizard-output.html"};

TEST(GuideWords, TheWizardsPagesNameWhatTheWizardShows)
{
    const WizardWords wizard = ReadWizardWords();
    ASSERT_EQ(wizard.steps.size(), 5u);
    // The re-search page starts in the editor's menu and goes on in the
    // wizard.
    std::set<std::string> researchWords = Editor().MenuWords();
    ASSERT_TRUE(researchWords.count("問題追加・再検索"));
    researchWords.insert(wizard.names.begin(), wizard.names.end());
    std::vector<std::pair<std::string, const std::set<std::string>*>> pages;
    for (const char* name : kWizardPages)
        pages.emplace_back(name, &wizard.names);
    pages.emplace_back("index.html", &wizard.names);
    pages.emplace_back("research.html", &researchWords);
    for (const auto& [name, words] : pages) {
        SCOPED_TRACE(name);
        const std::string page = ReadPage(name);
        ASSERT_FALSE(page.empty());
        const std::vector<std::string> marked = MarkedNames(page);
        EXPECT_FALSE(marked.empty());
        for (const std::string& shown : marked)
            EXPECT_TRUE(words->count(Normalised(shown))) << "「" << shown << "」 is none of the program's words";
    }
}

TEST(GuideWords, EachStepsPageIsHeadedWithTheNavigatorsNames)
{
    const WizardWords wizard = ReadWizardWords();
    for (const char* name : kWizardPages) {
        SCOPED_TRACE(name);
        const std::string page = ReadPage(name);
        const std::vector<std::string> headings = Between(page, "<h1>", "</h1>");
        ASSERT_EQ(headings.size(), 1u);
        const std::string& heading = headings[0];
        // The browser's title says the same.
        EXPECT_NE(page.find("<title>" + heading + " - "), std::string::npos) << heading;
        const std::string lead = "ステップ";
        ASSERT_EQ(heading.rfind(lead, 0), 0u) << heading;
        const std::vector<std::string> numberAndNames = Split(heading.substr(lead.size()), "　");
        ASSERT_EQ(numberAndNames.size(), 2u) << heading;
        std::string names = numberAndNames[1];
        if (const std::vector<std::string> mode = Between(names, "（", "）"); !mode.empty()) {
            EXPECT_TRUE(wizard.names.count(Normalised(mode[0]))) << heading;
            names = names.substr(0, names.find("（"));
        }
        const std::vector<std::string> steps = Split(numberAndNames[0], "・");
        const std::vector<std::string> stepNames = Split(names, "・");
        ASSERT_EQ(steps.size(), stepNames.size()) << heading;
        for (size_t i = 0; i < steps.size(); ++i) {
            ASSERT_EQ(steps[i].size(), 1u) << heading;
            const int step = steps[i][0] - '0';
            ASSERT_TRUE(wizard.steps.count(step)) << heading;
            EXPECT_TRUE(stepNames[i] == wizard.steps.at(step))
                << heading << ": the navigator says " << wizard.steps.at(step);
        }
    }
}

// The editor's pages: the menus by the menu bar's names (the edition shows
// fewer menus than its resources hold), each dialog's section headed with
// the dialog's own title.
TEST(GuideWords, TheEditorsPagesNameItsMenusAndDialogs)
{
    const std::set<std::string> menus = Editor().MenuNames();
    ASSERT_FALSE(menus.empty());
    const std::vector<std::string> named = Between(ReadPage("editor.html"), "<dt>", "</dt>");
    for (const std::string& name : named)
        EXPECT_TRUE(menus.count(name)) << name << " is none of the editor's menus";
    const std::vector<std::string> sections = Between(ReadPage("editor-dialogs.html"), "<section id=\"dialog-", "</h2>");
    EXPECT_FALSE(sections.empty());
    for (const std::string& section : sections) {
        const UINT id = UINT(std::stoul(section));
        const std::string heading = section.substr(section.find("<h2>") + 4);
        // A sheet's section names its pages in brackets: "ページ設定（ページ・余白・別紙解答）".
        const std::string title = Normalised(Editor().DialogTitle(id));
        std::vector<std::string> names{Normalised(heading)};
        if (const std::vector<std::string> pages = Between(heading, "（", "）"); !pages.empty())
            names = Split(pages[0], "・");
        EXPECT_NE(std::find(names.begin(), names.end(), title), names.end())
            << "dialog " << id << ": the guide says " << heading << ", the dialog " << title;
    }
}

// A dialog's section tells what the teacher can set there: no field the
// dialog keeps disabled (表書式's line kind list stays empty and greyed).
TEST(GuideWords, TheDialogsSectionsDescribeNoDisabledField)
{
    const std::vector<std::string> sections =
        Between(ReadPage("editor-dialogs.html"), "<section id=\"dialog-", "</section>");
    ASSERT_FALSE(sections.empty());
    bool anyDisabled = false;
    for (const std::string& section : sections) {
        const UINT id = UINT(std::stoul(section));
        const std::string text = section.substr(section.find("</h2>"));
        for (const std::string& label : Editor().DisabledFieldLabels(id)) {
            anyDisabled = true;
            EXPECT_EQ(text.find(label), std::string::npos)
                << "dialog " << id << ": the guide describes " << label << ", which the dialog keeps disabled";
        }
    }
    EXPECT_TRUE(anyDisabled);
}

} // namespace

} // namespace guide_words_tests
