// The width sliders of the layout sheet: where the boundary between the
// question column and the answer column of a main question lies, in
// percent of the movable range, in steps of 10. A container holds one main
// question's slider with its caption ("大問 1"), a check box that says
// whether a boundary is set at all, and labels over the scale: "問題" up to
// the thumb, "解答欄" from it, and "配置を設定しない" while nothing is set.
// CWidthSliderContForPack is the one slider that sets all main questions at
// once; CWidthSliderGrid is the scrolling list of one container per main
// question.
#pragma once

#include "platform/GdiObject.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CSliderCtrl.h"
#include "platform/ui/CStatic.h"
#include "search/wizard/ScrollHelper.h"

#include <memory>
#include <vector>

// A main question's boundary: set or not, and its value (0-100).
struct WidthSliderRecord {
    int mainNo = 0;
    BOOL set = FALSE;
    int value = 50;
};

// A label over the scale: its text on white in the window-text colour.
class CWidthLabel : public CStatic {
public:
    // edge 1: its right edge follows the thumb; 0: its left edge does.
    explicit CWidthLabel(int edge = 1);
    ~CWidthLabel() override;
    int GetEdge() const { return m_edge; }
    void OnPaint() override;

private:
    CFont m_font;
    CBrush m_white;
    COLORREF m_textColor;
    int m_edge;
};

class CWidthSlider : public CSliderCtrl {
public:
    // The pixel length of the scale: from the thumb's centre at the
    // minimum to its centre at the maximum.
    int ScaleLength() const;
    // The scale's left end in the slider's client coordinates.
    int ScaleLeft() const;
};

class CWidthSliderContainer : public CWnd {
public:
    CWidthSliderContainer();
    ~CWidthSliderContainer() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int minimum, int maximum, const char* caption);
    void EnableAll(BOOL enable);

    virtual void CreateFont();
    virtual void CreateControls();
    // The check box and the thumb into the record.
    virtual void ReadBack();
    // Moves the shared edge of "問題" and "解答欄" to the new value.
    virtual void OnValueChanged(int oldValue, int newValue);
    virtual void EnableByCheck();
    virtual void SetRecord(const WidthSliderRecord& record);
    virtual void GetRecord(WidthSliderRecord& record);
    virtual void SetChecked(BOOL checked);

    void OnPaint() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;

    // What the user's click on the check box does.
    void OnCheckClicked();

    CWidthSlider& Slider() { return m_slider; }
    CButton& CheckBox() { return m_check; }
    CStatic& Caption() { return m_caption; }
    CWidthLabel& QuestionLabel() { return m_questionLabel; }
    CWidthLabel& AnswerLabel() { return m_answerLabel; }
    CWidthLabel& NotSetLabel() { return m_notSetLabel; }

protected:
    WidthSliderRecord m_record;

private:
    RECT ScaleRect();

    CWidthSlider m_slider;
    CStatic m_caption;
    CButton m_check;
    CWidthLabel m_questionLabel{1};
    CWidthLabel m_answerLabel{0};
    CWidthLabel m_notSetLabel{1};
    CString m_captionText;
    int m_minimum = 0;
    int m_maximum = 100;
    CFont m_font;
};

// The slider of all main questions: always set, captioned "一括設定".
class CWidthSliderContForPack : public CWidthSliderContainer {
public:
    void CreateControls() override;
};

class CWidthSliderGrid : public CWnd {
public:
    CWidthSliderGrid();
    ~CWidthSliderGrid() override;

    BOOL Create(const RECT& rect, CWnd* parent, UINT id, int minimum, int maximum, const char* caption,
                int rowHeight);
    void EnableAll(BOOL enable);

    virtual void SetRows(const WidthSliderRecord* records, int count);
    virtual void GetRows(WidthSliderRecord* records);
    virtual int GetCount() const { return m_nRows; }
    virtual void SetAllChecked(BOOL checked);
    virtual void SetupScroll();
    virtual void CreateRows();

    CWidthSliderContainer* GetRow(int index) const;

    void OnVScroll(UINT code, UINT position, CScrollBar* bar) override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar) override;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnKeyDown(UINT virtualKey, UINT repeat, UINT flags) override;
    BOOL PreTranslateMessage(MSG* message) override;

private:
    int m_nRows = 0;
    std::vector<std::unique_ptr<CWidthSliderContainer>> m_rows;
    std::unique_ptr<ScrollHelper> m_scroll;
    int m_minimum = 0;
    int m_maximum = 100;
    CString m_caption;
    int m_rowHeight = 60;
};
