// Helpers of the search library's tests: a temporary folder, a sample bank
// built once per test program, and an installation whose settings files,
// temporary folder and disc folder live in a temporary folder.
#pragma once

#include "platform/ui/MessageBox.h"
#include "samples/bank/BankBuilder.h"
#include "samples/bank/CourseBank.h"
#include "search/DiscDialogs.h"
#include "search/MdbController.h"
#include "search/PathManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <stdlib.h>

class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/vako-search-XXXXXX";
        if (mkdtemp(pattern))
            m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// The sample bank (seed 1, default size), built on first use.
inline const std::string& SampleBank()
{
    static TempFolder folder;
    static std::string bank = [] {
        std::string path = folder.Path() + "/bank";
        std::string error;
        if (!BuildSampleBank(path, BankOptions(), error))
            ADD_FAILURE() << error;
        return path;
    }();
    return bank;
}

// The written course bank, the product's sample bank, built on first use.
inline const std::string& CourseBank()
{
    static TempFolder folder;
    static std::string bank = [] {
        std::string path = folder.Path() + "/course";
        std::string error;
        if (!BuildCourseBank(path, true, error))
            ADD_FAILURE() << error;
        return path;
    }();
    return bank;
}

inline void WriteText(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A scripted disc-dialog presenter: each dialog shown runs the next step.
class ScriptedDiscDialogs : public CDiscDialogPresenter {
public:
    ScriptedDiscDialogs() { SetDiscDialogPresenter(this); }
    ~ScriptedDiscDialogs() override { SetDiscDialogPresenter(nullptr); }
    std::deque<std::function<int(CMDlgInsertCD&)>> insertSteps;
    std::deque<std::function<int(CMDlgSelCDDrive&)>> selectSteps;
    std::vector<CString> insertMessages;
    int ShowInsertDisc(CMDlgInsertCD& dialog) override
    {
        insertMessages.push_back(dialog.GetMessage());
        if (insertSteps.empty())
            return IDCANCEL;
        auto step = insertSteps.front();
        insertSteps.pop_front();
        return step(dialog);
    }
    int ShowSelectDrive(CMDlgSelCDDrive& dialog) override
    {
        if (selectSteps.empty())
            return IDCANCEL;
        auto step = selectSteps.front();
        selectSteps.pop_front();
        return step(dialog);
    }
};

// A path manager that reads its mount table from a file the test writes.
class TestPathManager : public CPathManager {
public:
    std::string mountTable = "/nonexistent/mounts";

protected:
    CString GetMountTable() const override { return mountTable.c_str(); }
};

// An installation: settings in temporary configuration folders (local
// machine and current user), the library file in the install folder, the
// generated sample bank (or the bank Bank names) as the data folder, a
// private temporary folder.
class Installation : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = m_folder.Path();
        setenv("XDG_CONFIG_DIRS", (m_root + "/etc").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_root + "/home").c_str(), 1);
        setenv("TMPDIR", (m_root + "/tmp").c_str(), 1);
        std::filesystem::create_directories(m_root + "/tmp");
        std::filesystem::create_directories(m_root + "/inst");
        std::filesystem::copy_file(VAKO_RUKO_LIBRARY, m_root + "/inst/libRuko.so");
        m_settings = "InstPath=" + m_root + "/inst/\nEditPath=" + m_root + "/editor\nMdbPath=" + Bank() + "\n";
        WriteMachineSettings(m_settings);
    }
    // The bank the installation's settings name.
    virtual const std::string& Bank() const { return SampleBank(); }
    void TearDown() override
    {
        CMdbController::Release();
        CPathManager::Release();
        unsetenv("XDG_CONFIG_DIRS");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("TMPDIR");
    }
    void WriteMachineSettings(const std::string& path)
    {
        WriteText(m_root + "/etc/Korvane Belstraden/Ruko.conf", "[Path]\n" + path);
    }
    void WriteUserSettings(const std::string& file, const std::string& text)
    {
        WriteText(m_root + "/home/Korvane Belstraden/" + file, text);
    }
    // Runs Init on a fresh path manager; the exception code, or -1.
    int InitFails(CPathManagerBase& manager)
    {
        try {
            manager.Init();
        } catch (const PathManagerException& e) {
            return e.GetCode();
        }
        return -1;
    }

    TempFolder m_folder;
    std::string m_root;
    std::string m_settings;
    vako::ui::CScriptedMessageBox m_boxes;
};
