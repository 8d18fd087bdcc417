// CTovikView: the editing view in the middle of the main frame. So far it
// shows the desk the pages lie on.
#pragma once

#include "platform/ui/CView.h"

class CTovikDoc;

class CTovikView : public CView {
    DECLARE_DYNCREATE(CTovikView)
public:
    CTovikView();
    CTovikDoc* GetDocument() const;
    void OnDraw(CDC* dc) override;
};
