// A small document, view and frame for the window layer's tests: each
// records the commands it handled.
#pragma once

#include "platform/qt/GuiApplication.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"

#include <string>
#include <vector>

inline std::vector<std::string>& CommandLog()
{
    static std::vector<std::string> log;
    return log;
}

constexpr UINT kViewCommand = 40001;
constexpr UINT kDocCommand = 40002;
constexpr UINT kFrameCommand = 40003;
constexpr UINT kAppCommand = 40004;
constexpr UINT kSharedCommand = 40005;  // view and frame both handle it
constexpr UINT kUnhandledCommand = 40006;
constexpr UINT kRangeFirst = 40010;
constexpr UINT kRangeLast = 40019;
constexpr UINT kCheckedCommand = 40020;

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc()
    {
        MapCommand(kDocCommand, [] { CommandLog().push_back("doc"); });
    }
    BOOL OnSaveDocument(LPCSTR path) override;
    BOOL m_bSaveFails = FALSE;
    int m_nSaves = 0;
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestView()
    {
        MapCommand(kViewCommand, [] { CommandLog().push_back("view"); });
        MapCommand(kSharedCommand, [] { CommandLog().push_back("view shared"); });
        MapCommandRange(kRangeFirst, kRangeLast, [](UINT id) { CommandLog().push_back("range " + std::to_string(id)); });
        MapUpdateRange(kRangeFirst, kRangeLast, [](CCmdUI* cmdUI) { cmdUI->Enable(cmdUI->m_nID % 2 == 0); });
        MapCommand(kCheckedCommand, [] {});
        MapUpdate(kCheckedCommand, [this](CCmdUI* cmdUI) { cmdUI->SetCheck(m_bChecked); });
    }
    BOOL m_bChecked = TRUE;
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CTestFrame()
    {
        MapCommand(kFrameCommand, [] { CommandLog().push_back("frame"); });
        MapCommand(kSharedCommand, [] { CommandLog().push_back("frame shared"); });
    }
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Vako")
    {
        MapCommand(kAppCommand, [] { CommandLog().push_back("app"); });
    }
};

constexpr UINT kTestResource = 900;

// Registers the test resources and opens a new document in a frame.
inline CTestDoc* OpenTestDocument(CTestApp& app)
{
    vako::qt::EnsureWidgetApplication();
    vako::ui::RegisterFrameworkStrings();
    vako::ui::RegisterStringResource(kTestResource, "Test\n\nTest\nTest files (*.tst)\n.tst\nTest.Document\nTest");
    vako::ui::RegisterMenuResource(kTestResource, {
        MenuPopup("&File", {MenuItem(ID_FILE_NEW, "&New"), MenuItem(ID_FILE_SAVE, "&Save"), MenuSeparator(),
                            MenuItem(ID_FILE_MRU_FILE1, "Recent file")}),
        MenuPopup("&Edit", {MenuItem(kViewCommand, "View command"), MenuItem(kUnhandledCommand, "Nobody"),
                            MenuItem(kCheckedCommand, "Checked"),
                            MenuPopup("Sub", {MenuItem(kRangeFirst, "First"), MenuItem(kRangeFirst + 1, "Second")})}),
    });
    auto* documentTemplate = new CSingleDocTemplate(kTestResource, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                    RUNTIME_CLASS(CTestView));
    app.AddDocTemplate(documentTemplate);
    app.m_nCmdShow = 0;  // hidden
    return static_cast<CTestDoc*>(documentTemplate->OpenDocumentFile(nullptr));
}
