// The edit box a list opens over a cell deletes its own object once its
// window is gone, whether the box is closed or goes with its parent.
#include "platform/qt/GuiApplication.h"
#include "platform/ui/CInPlaceEdit.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DialogTemplate.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

namespace {

class CountedEdit : public CInPlaceEdit {
public:
    explicit CountedEdit(bool& deleted) : m_deleted(deleted) {}
    ~CountedEdit() override { m_deleted = true; }

private:
    bool& m_deleted;
};

TEST(InPlaceEdit, TheObjectGoesWhenItsWindowIsDestroyedOrGoesWithItsParent)
{
    vako::qt::EnsureWidgetApplication();
    for (bool withParent : {false, true}) {
        SCOPED_TRACE(withParent ? "with the parent" : "destroyed itself");
        CWnd parent;
        ASSERT_TRUE(parent.Create(nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
        bool deleted = false;
        auto* edit = new CountedEdit(deleted);
        ASSERT_TRUE(edit->Create(WS_CHILD | WS_VISIBLE, RECT{10, 10, 110, 30}, &parent, 7));
        if (withParent)
            parent.DestroyWindow();
        else
            edit->DestroyWindow();
        // The windows go as deferred deletions, the box's object from the
        // event loop after them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vako::ui::ProcessPendingEvents();
        EXPECT_TRUE(deleted);
    }
}

} // namespace
