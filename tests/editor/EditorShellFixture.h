// Runs the editor's start-up offscreen in a temporary home folder, with
// scripted message boxes, and takes it down again.
#pragma once

#include "editor/CMainFrame.h"
#include "editor/CTovikApp.h"
#include "editor/CTovikDoc.h"
#include "platform/CodePage.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace editor_test {

namespace fs = std::filesystem;

inline std::string Fixture(const std::string& name)
{
    const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
    const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
    return tests + "/printfile/fixtures/" + name;
}

class EditorShell : public ::testing::Test {
protected:
    EditorShell()
    {
        fs::create_directories(m_home);
        setenv("XDG_CONFIG_HOME", (m_home / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_home / "data").c_str(), 1);
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        vako::ui::RegisterFrameworkStrings();
        // Exported documents are never handed to the desktop's programs.
        CTovikDoc::s_pfnShowExportedDocument = nullptr;
    }
    ~EditorShell() override
    {
        TearDownApp();
        fs::remove_all(m_home);
    }

    // Starts a fresh application with the arguments after the program's
    // name; the result of InitInstance.
    BOOL Start(std::vector<std::string> arguments = {})
    {
        TearDownApp();
        m_app = std::make_unique<CTovikApp>();
        arguments.insert(arguments.begin(), "/usr/bin/vako");
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        m_app->SetArguments(int(argv.size()), argv.data());
        return m_app->InitInstance();
    }

    void TearDownApp()
    {
        if (!m_app)
            return;
        if (m_app->m_pMainWnd)
            m_app->m_pMainWnd->DestroyWindow();
        vako::ui::ProcessPendingEvents();
        m_exitCode = m_app->ExitInstance();
        m_app.reset();
    }

    CMainFrame* Frame() const { return m_app ? dynamic_cast<CMainFrame*>(m_app->m_pMainWnd) : nullptr; }
    CTovikDoc* Document() const
    {
        return m_app && m_app->GetFirstDocTemplate()
                   ? dynamic_cast<CTovikDoc*>(m_app->GetFirstDocTemplate()->GetOnlyDocument())
                   : nullptr;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : m_boxes.Shown())
            texts.push_back(shown.text);
        return texts;
    }
    // Every box shown, in UTF-8, one after another.
    std::string Said() const
    {
        std::string said;
        for (const std::string& text : Messages())
            said += AnsiToUtf8(text) + "\n";
        return said;
    }
    std::string CopyFixture(const std::string& name, const std::string& as)
    {
        fs::path target = m_home / as;
        fs::copy_file(Fixture(name), target, fs::copy_options::overwrite_existing);
        return target.string();
    }
    // Copies the print file at path and its side files (named after it)
    // into the home folder: the copy of the print file.
    std::string CopyPrint(const fs::path& path)
    {
        const std::string stem = path.stem().string() + "-";
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            const std::string name = entry.path().filename().string();
            if (entry.path() == path || name.rfind(stem, 0) == 0)
                fs::copy_file(entry.path(), m_home / name, fs::copy_options::overwrite_existing);
        }
        return (m_home / path.filename()).string();
    }

    fs::path m_home = fs::temp_directory_path() / ("vako-shell-" + std::to_string(::getpid()));
    vako::ui::CScriptedMessageBox m_boxes;
    std::unique_ptr<CTovikApp> m_app;
    int m_exitCode = -1;
};

} // namespace editor_test
