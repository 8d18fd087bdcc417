// A view in a window over a worksheet read from a print-file fixture, with
// the caret at the start of the first paragraph, for tests that send the
// window's own events (keys, the input method, the mouse).
#pragma once

#include "editor/CTovikDoc.h"
#include "editor/CTovikView.h"
#include "model/CEditPrint.h"
#include "model/CEditUndoHistory.h"
#include "model/ProgramFlags.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <string>

class ViewWindowFixture : public ::testing::Test {
protected:
    ViewWindowFixture()
    {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
    }
    ~ViewWindowFixture() override
    {
        m_view.reset();
        SetVerticalWriting(FALSE);
    }

    static std::string Fixture(const std::string& name)
    {
        const std::string data = VAKO_TEST_DATA_DIR; // tests/editor/data
        const std::string tests = data.substr(0, data.rfind('/', data.rfind('/') - 1));
        return tests + "/printfile/fixtures/" + name;
    }

    // Opens the fixture and shows it in a window of the given client size.
    void OpenInWindow(const char* name, int width = 800, int height = 600)
    {
        OpenFileInWindow(Fixture(name), width, height);
    }
    // The same for the print file at path.
    void OpenFileInWindow(const std::string& path, int width = 800, int height = 600)
    {
        ASSERT_TRUE(m_doc.OnOpenDocument(path.c_str()));
        m_view = std::make_unique<CTovikView>();
        m_view->SetTovikDocument(&m_doc);
        ASSERT_TRUE(m_view->Create(nullptr, "view", WS_VISIBLE, RECT{0, 0, width, height}, nullptr, 1));
        m_view->GetWidget()->show();
        m_view->OnInitialUpdate();
        m_view->SetFocus();
        vako::ui::ProcessPendingEvents();
        ASSERT_NE(m_view->GetCaret().GetNode(), nullptr);
    }

    CEditPrint& Root() { return *m_doc.GetPrint(); }
    CEditCaret& Caret() { return m_view->GetCaret(); }
    QWidget* Widget() { return m_view->GetWidget(); }
    int Steps() { return m_doc.GetUndoHistory().GetCount(); }

    // A key pressed and released at the view's widget.
    void Key(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(Widget(), &release);
    }

    // The text of the caret's container, line ends as "\n".
    std::u16string ContainerText()
    {
        std::u16string text;
        const CEditNode* parent = Caret().GetNode()->GetEditParent();
        for (int i = 0; i < parent->GetChildCount(); ++i) {
            const CEditNode* child = parent->GetEditChild(i);
            if (!child)
                continue;
            if (child->m_nKind & kKindFlagLineEnd)
                text += u'\n';
            else
                text += std::u16string(child->TextView());
        }
        return text;
    }

    vako::ui::CScriptedMessageBox m_boxes;
    CTovikDoc m_doc;
    std::unique_ptr<CTovikView> m_view;
};
