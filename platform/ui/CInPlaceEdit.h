// An edit box that a list opens over one of its cells. It takes the list's
// font, and its object deletes itself once its window is gone: later, from
// the event loop, since the window usually goes while one of its own
// events (the loss of the focus) is being handled.
#pragma once

#include "platform/ui/CEdit.h"

#include <memory>

class QObject;

class CInPlaceEdit : public CEdit {
public:
    CInPlaceEdit();
    ~CInPlaceEdit() override;
    // The width of the text the box holds, in pixels of its font.
    int GetTextWidth() const;

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void PostNcDestroy() override;

private:
    // Hears the window go with its parent (a dialog closed while the box is
    // open), which never passes through DestroyWindow; deleting it ends the
    // hearing.
    std::unique_ptr<QObject> m_goneWithParent;
};
