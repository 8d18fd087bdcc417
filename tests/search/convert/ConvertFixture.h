// The converters' tests: a private folder, the toolkit offscreen, the
// converters' dialog registered, and scripted file dialogs, dialogs and
// message boxes; an editor stand-in whose behaviour each test writes.
#pragma once

#include "platform/qt/GuiApplication.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CFileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "search/convert/ConvDestPathCreator.h"
#include "search/convert/QvpConverterImpl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ConvertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vako-convert-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        vako::qt::EnsureWidgetApplication();
        static const vako::ui::ResourceModule module = [] {
            const vako::ui::ResourceModule made = vako::ui::NewResourceModule();
            vako::ui::CResourceScope scope(made);
            RegisterConvertResources();
            return made;
        }();
        m_scope = std::make_unique<vako::ui::CResourceScope>(module);
        QvpConverterImpl::SetTimeoutMs(20000);
    }
    void TearDown() override
    {
        QvpConverterImpl::SetTimeoutMs(300000);
        QvpConverterImpl::SetPump({});
        m_scope.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    static void Write(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // An editor stand-in at <root>/editor dir/vako (a folder with a blank):
    // it logs its arguments one a line, then runs body.
    std::string InstallEditor(const std::string& body)
    {
        const std::string path = m_root + "/editor dir/vako";
        Write(path, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" + m_root + "/editor.log\"\n" +
                        body + "\n");
        chmod(path.c_str(), 0700);
        return path;
    }
    std::vector<std::string> EditorLog() const
    {
        std::ifstream in(m_root + "/editor.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& request : m_boxes.Shown())
            texts.push_back(request.text);
        return texts;
    }

    std::string m_root;
    std::unique_ptr<vako::ui::CResourceScope> m_scope;
    vako::ui::CScriptedFileDialog m_files;
    vako::ui::CScriptedDialogs m_dialogs;
    vako::ui::CScriptedMessageBox m_boxes;
};
