// The rulers: in this edition each is a hidden bar with its id and title
// that no command can show.
#pragma once

#include "platform/ui/CControlBar.h"

class CRulerBar : public CControlBar {
public:
    virtual BOOL Create(CWnd* frame);
};

class CVertRulerBar : public CRulerBar {
public:
    BOOL Create(CWnd* frame) override;
};
