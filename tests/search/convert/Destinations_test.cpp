// Where converted documents go: the save dialog each kind shows, the
// numbered names of several prints, the check that a chosen file may be
// written (only a regular file nobody holds, checked without blocking or
// following links) and dialog 809's three ways out.
#include "ConvertFixture.h"

#include "platform/ui/WindowPicture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>

namespace {

struct KindCase {
    std::unique_ptr<ConvDestPathCreator> (*make)();
    const char* proposed;
    const char* filterText;
    const char* pattern;
    const char* defaultExt;
};

template <class Creator>
std::unique_ptr<ConvDestPathCreator> Make()
{
    return std::make_unique<Creator>();
}

// A child process holding a write lock on a file until it is let go.
class LockHolder {
public:
    explicit LockHolder(const std::string& path)
    {
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            const int file = open(path.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char answer = (file >= 0 && fcntl(file, F_SETLK, &lock) == 0) ? '1' : '0';
            (void)!write(ready[1], &answer, 1);
            for (;;)
                pause();
        }
        char answer = '0';
        (void)!read(ready[0], &answer, 1);
        m_locked = answer == '1';
        close(ready[0]);
        close(ready[1]);
    }
    ~LockHolder() { Release(); }
    void Release()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }
    bool IsLocked() const { return m_locked; }

private:
    pid_t m_pid = -1;
    bool m_locked = false;
};

} // namespace

class Destinations : public ConvertTest {};

TEST_F(Destinations, EachKindProposesItsNameAndFilter)
{
    const KindCase cases[] = {
        {Make<ConvDestPathCreatorHtml>, "無題.htm", "HTMLファイル(*.htm)", "*.htm", "htm"},
        {Make<ConvDestPathCreatorWord>, "無題.docx", "Wordファイル(*.docx)", "*.docx", "docx"},
        {Make<ConvDestPathCreatorTaro>, "無題.odt", "一太郎ファイル(*.odt)", "*.odt", "odt"},
    };
    for (const KindCase& kind : cases) {
        m_files.QueueAnswer("");
        EXPECT_TRUE(kind.make()->ChooseDestination(nullptr).IsEmpty()) << kind.proposed;
        const vako::ui::FileDialogRequest& shown = m_files.Shown().back();
        EXPECT_FALSE(shown.open);
        EXPECT_TRUE(shown.fileName.ends_with(std::string("/") + kind.proposed)) << shown.fileName;
        EXPECT_EQ(shown.defaultExt, kind.defaultExt);
        ASSERT_EQ(shown.filters.size(), 2u) << kind.proposed;
        EXPECT_EQ(shown.filters[0], std::make_pair(std::string(kind.filterText), std::string(kind.pattern)));
        EXPECT_EQ(shown.filters[1], std::make_pair(std::string("すべてのファイル(*.*)"), std::string("*.*")));
        // One print asks before overwriting; the read-only box is hidden.
        EXPECT_TRUE(shown.flags & OFN_OVERWRITEPROMPT);
        EXPECT_TRUE(shown.flags & OFN_HIDEREADONLY);
    }
}

// The dialog opens where the teacher saved last (at first in the home
// folder), for every kind; a cancelled dialog changes nothing.
TEST_F(Destinations, TheSaveDialogOpensInTheFolderUsedLast)
{
    const std::string first = m_root + "/first", second = m_root + "/second";
    for (const std::string& folder : {first, second})
        std::filesystem::create_directories(folder);
    m_files.QueueAnswer(first + "/a.docx");
    ConvDestPathCreatorWord().ChooseDestination(nullptr);
    m_files.QueueAnswer("");
    ConvDestPathCreatorTaro().ChooseDestination(nullptr);
    EXPECT_EQ(m_files.Shown().back().fileName, first + "/無題.odt");
    m_files.QueueAnswer(second + "/b.htm");
    ConvDestPathCreatorHtml().ChooseDestination(nullptr);
    m_files.QueueAnswer("");
    ConvDestPathCreatorWord().ChooseDestination(nullptr);
    EXPECT_EQ(m_files.Shown().back().fileName, second + "/無題.docx");
}

TEST_F(Destinations, SeveralPrintsGetNumberedNamesAndAnExistingOneStopsAll)
{
    ConvDestPathCreatorWord word;
    struct Case {
        std::string chosen;
        std::vector<std::string> expected;
    };
    const std::string out = m_root + "/out.old";
    const Case cases[] = {
        {out + "/test.doc", {out + "/test_01.doc", out + "/test_02.doc", out + "/test_03.doc"}},
        // The dot of the folder stays in the folder.
        {out + "/test", {out + "/test_01", out + "/test_02", out + "/test_03"}},
        {out + "/a.b.docx", {out + "/a.b_01.docx", out + "/a.b_02.docx", out + "/a.b_03.docx"}},
    };
    for (const Case& c : cases) {
        m_files.QueueAnswer(c.chosen);
        std::vector<CString> names;
        ASSERT_TRUE(word.ChooseDestinations(nullptr, names, 3)) << c.chosen;
        std::vector<std::string> got;
        for (const CString& name : names)
            got.push_back(name.str());
        EXPECT_EQ(got, c.expected);
        // Numbered names are checked one by one: no overwrite question.
        EXPECT_FALSE(m_files.Shown().back().flags & OFN_OVERWRITEPROMPT);
    }
    EXPECT_TRUE(MessageTexts().empty());

    Write(out + "/test_02.doc", "taken");
    m_files.QueueAnswer(out + "/test.doc");
    std::vector<CString> names;
    EXPECT_FALSE(word.ChooseDestinations(nullptr, names, 3));
    EXPECT_TRUE(names.empty());
    ASSERT_EQ(MessageTexts(), std::vector<std::string>{"ファイル[test_02.doc]は既に存在しています。"});
    EXPECT_EQ(m_boxes.Shown()[0].caption, "ファイルが存在しています");
    EXPECT_TRUE(m_boxes.Shown()[0].type & MB_ICONEXCLAMATION);

    // Cancelling the save dialog gives nothing.
    m_files.QueueAnswer("");
    EXPECT_FALSE(word.ChooseDestinations(nullptr, names, 2));
}

TEST_F(Destinations, OnlyANewNameOrARegularFileNobodyHoldsIsWritable)
{
    ConvDestPathCreatorHtml html;
    const std::string file = m_root + "/page.htm";
    Write(file, "old");
    const std::string fifo = m_root + "/fifo.htm";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = m_root + "/link.htm";
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    const std::string dangling = m_root + "/dangling.htm";
    ASSERT_EQ(symlink((m_root + "/nowhere.htm").c_str(), dangling.c_str()), 0);
    std::filesystem::create_directories(m_root + "/folder.htm");
    struct Case {
        std::string path;
        bool writable;
    };
    const Case cases[] = {
        {m_root + "/new.htm", true},
        {file, true},
        // A FIFO without a reader would block an open for writing forever.
        {fifo, false},
        {"/dev/null", false},
        {link, false},
        {dangling, false},
        {m_root + "/folder.htm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(html.IsWritable(c.path.c_str()) != FALSE, c.writable) << c.path;
    // Nothing was made or changed on the way.
    EXPECT_FALSE(std::filesystem::exists(m_root + "/new.htm"));
    EXPECT_EQ(Read(file), "old");

    LockHolder holder(file);
    ASSERT_TRUE(holder.IsLocked());
    EXPECT_FALSE(html.IsWritable(file.c_str()));
    holder.Release();
    EXPECT_TRUE(html.IsWritable(file.c_str()));
}

TEST_F(Destinations, TheInUseDialogEndsWithRetryRenameOrCancel)
{
    struct Case {
        UINT button; // 0: Esc
        int result;
    };
    for (const Case& c : {Case{IDC_CONV_RETRY, 0}, Case{IDC_CONV_RENAME, 1}, Case{IDC_CONV_CANCEL, 2}, Case{0, 2}}) {
        m_dialogs.QueueStep([c](CDialog& dialog) {
            EXPECT_EQ(dialog.GetWindowText().str(), "処理を選択して下さい");
            if (c.button == IDC_CONV_RETRY) {
                std::filesystem::create_directories(VAKO_SCREEN_OUTPUT);
                vako::ui::SaveWindowPicture(&dialog, VAKO_SCREEN_OUTPUT "/file-in-use.png");
            }
            if (c.button)
                vako::ui::ClickDlgItem(dialog, c.button);
            else
                dialog.OnCancel();
        });
        QvpConvDlgFileOpened dialog;
        EXPECT_EQ(dialog.DoModal(), c.result) << c.button;
    }
    EXPECT_EQ(m_dialogs.Shown(), std::vector<UINT>(4, IDD_CONV_FILE_OPENED));
}

TEST_F(Destinations, AFileInUseIsRetriedRenamedOrGivenUp)
{
    ConvDestPathCreatorWord word;
    const std::string held = m_root + "/held.docx";
    Write(held, "x");
    auto holder = std::make_unique<LockHolder>(held);
    ASSERT_TRUE(holder->IsLocked());

    // Retry after the other program let go: the same name.
    m_files.QueueAnswer(held);
    m_dialogs.QueueStep([&holder](CDialog& dialog) {
        holder->Release();
        vako::ui::ClickDlgItem(dialog, IDC_CONV_RETRY);
    });
    EXPECT_EQ(word.ChooseDestination(nullptr).str(), held);

    // Another name: the save dialog again, proposing the name in use.
    LockHolder again(held);
    ASSERT_TRUE(again.IsLocked());
    const std::string other = m_root + "/other.docx";
    m_files.QueueAnswer(held);
    m_files.QueueAnswer(other);
    m_dialogs.QueueStep([](CDialog& dialog) { vako::ui::ClickDlgItem(dialog, IDC_CONV_RENAME); });
    EXPECT_EQ(word.ChooseDestination(nullptr).str(), other);
    EXPECT_EQ(m_files.Shown().back().fileName, held);

    // Give up, by the button and by Esc.
    for (bool escape : {false, true}) {
        m_files.QueueAnswer(held);
        m_dialogs.QueueStep([escape](CDialog& dialog) {
            if (escape)
                dialog.OnCancel();
            else
                vako::ui::ClickDlgItem(dialog, IDC_CONV_CANCEL);
        });
        EXPECT_TRUE(word.ChooseDestination(nullptr).IsEmpty());
    }
}
