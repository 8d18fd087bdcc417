// The toolkit's file dialogs speak Japanese whatever the environment's
// language: their list writes dates the Japanese way and names folders in
// Japanese (it wrote "12/14/26 5:26 AM" and "Folder" under an English
// LANG). The locale is read once per process, so each case runs in a
// process of its own, started afresh from this program.
#include "platform/qt/GuiApplication.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// What the file list shows for a folder: its type and its date.
struct FolderRow {
    QString type;
    QString date;
};

FolderRow ListFolder()
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("folder"));
    QFileSystemModel model;
    QEventLoop loop;
    QObject::connect(&model, &QFileSystemModel::directoryLoaded, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a guard only
    model.setRootPath(root.path());
    loop.exec();
    const QModelIndex folder = model.index(root.path() + QStringLiteral("/folder"));
    // The model reads a file's details on its own thread and may show the
    // row before them (on a busy machine): they are waited for.
    QElapsedTimer waited;
    waited.start();
    while (model.data(folder.siblingAtColumn(3)).toString().isEmpty() && !waited.hasExpired(20000))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    return {model.data(folder.siblingAtColumn(2)).toString(), model.data(folder.siblingAtColumn(3)).toString()};
}

// Runs in the fresh process: 0 when everything is Japanese, else 1 with the
// differences on standard error.
int CheckUnder(const char* language)
{
    setenv("LANG", language, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    unsetenv("LC_MESSAGES");
    vako::qt::EnsureWidgetApplication();
    int failures = 0;
    auto expect = [&failures](bool holds, const QString& what) {
        if (!holds) {
            std::fprintf(stderr, "%s\n", qPrintable(what));
            ++failures;
        }
    };
    expect(QLocale::system().name() == QStringLiteral("ja_JP"), "system locale " + QLocale::system().name());
    expect(QLocale().name() == QStringLiteral("ja_JP"), "default locale " + QLocale().name());
    const FolderRow row = ListFolder();
    expect(row.type == QStringLiteral("フォルダ"), "folder type " + row.type);
    // Year first, as "2026/12/14 5:26".
    expect(row.date.size() > 4 && row.date[4] == u'/', "folder date " + row.date);
    // The C library keeps the environment's locale.
    expect(std::strcmp(std::setlocale(LC_ALL, nullptr), "ja_JP.UTF-8") != 0, "C library locale changed");
    return failures == 0 ? 0 : 1;
}

TEST(ToolkitLocale, FileListIsJapaneseWhateverTheLanguage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* language : {"en_US.UTF-8", "C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(language);
        EXPECT_EXIT(std::exit(CheckUnder(language)), ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
