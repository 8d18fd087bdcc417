// The Word automation objects the export drives, one wrapper class per
// object. Every operation looks its member up by name at the moment of the
// call (a few properties go by their fixed dispatch ids) and throws what the
// call layer throws; a returned object is a reference the caller attaches
// to a wrapper of its own.
#pragma once

#include "platform/OleDispatch.h"

#include <string_view>

class CWordApplication : public COleDispatchDriver {
public:
    CWordApplication() = default;
    explicit CWordApplication(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetDocuments();
    void SetVisible(BOOL value);
    void SetWindowState(long value);
    void Quit(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
};

class CWordDocuments : public COleDispatchDriver {
public:
    CWordDocuments() = default;
    explicit CWordDocuments(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH Add(const VARIANT& a0, const VARIANT& a1);
};

class CWordDocument : public COleDispatchDriver {
public:
    CWordDocument() = default;
    explicit CWordDocument(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetTables();
    LPDISPATCH GetPageSetup();
    LPDISPATCH GetActiveWindow();
    void SaveAs(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3, const VARIANT& a4,
                const VARIANT& a5, const VARIANT& a6, const VARIANT& a7, const VARIANT& a8, const VARIANT& a9,
                const VARIANT& a10);
    LPDISPATCH Range(const VARIANT& a0, const VARIANT& a1);
};

class CWordWindow : public COleDispatchDriver {
public:
    CWordWindow() = default;
    explicit CWordWindow(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetActivePane();
};

class CWordPane : public COleDispatchDriver {
public:
    CWordPane() = default;
    explicit CWordPane(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetSelection();
};

class CWordRange : public COleDispatchDriver {
public:
    CWordRange() = default;
    explicit CWordRange(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void Select();
    void PhoneticGuide(std::u16string_view text, long alignment, long raise, long fontSize, LPCSTR fontName);
};

class CWordParagraphFormat : public COleDispatchDriver {
public:
    CWordParagraphFormat() = default;
    explicit CWordParagraphFormat(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetAlignment(long value);
    void SetRightIndent(float value);
    void SetLeftIndent(float value);
    void SetFirstLineIndent(float value);
    void SetLineSpacing(float value);
    void SetLineSpacingRule(long value);
    void SetBaseLineAlignment(long value);
};

class CWordFont : public COleDispatchDriver {
public:
    CWordFont() = default;
    explicit CWordFont(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetBold(long value);
    void SetItalic(long value);
    void SetStrikeThrough(long value);
    void SetColorIndex(long value);
    void SetSubscript(long value);
    void SetSuperscript(long value);
    void SetUnderline(long value);
    void SetSize(float value);
    void SetName(LPCSTR value);
    void SetScaling(long value);
    LPDISPATCH GetBorders();
    LPDISPATCH GetShading();
};

class CWordTable : public COleDispatchDriver {
public:
    CWordTable() = default;
    explicit CWordTable(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetRows();
    LPDISPATCH Cell(long a0, long a1);
    void AutoFitBehavior(long value);
    void PutDispid71(float value);
    void PutDispid72(float value);
    void PutDispid73(float value);
    void PutDispid74(float value);
};

class CWordRow : public COleDispatchDriver {
public:
    CWordRow() = default;
    explicit CWordRow(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetHeight(float value);
};

class CWordTables : public COleDispatchDriver {
public:
    CWordTables() = default;
    explicit CWordTables(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH Add(LPDISPATCH range, long rows, long columns);
};

class CWordRows : public COleDispatchDriver {
public:
    CWordRows() = default;
    explicit CWordRows(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    long GetCount();
    LPDISPATCH Item(long value);
    void PutDispid0D(float value);
    void PutDispid0E(float value);
    void PutDispid14(float value);
    void PutDispid15(float value);
    void PutDispid11(float value);
};

class CWordColumns : public COleDispatchDriver {
public:
    CWordColumns() = default;
    explicit CWordColumns(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void PutDispid69(float value);
    void PutDispid6A(long value);
};

class CWordBorders : public COleDispatchDriver {
public:
    CWordBorders() = default;
    explicit CWordBorders(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH Item(long value);
};

class CWordBorder : public COleDispatchDriver {
public:
    CWordBorder() = default;
    explicit CWordBorder(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetLineStyle(long value);
};

class CWordShading : public COleDispatchDriver {
public:
    CWordShading() = default;
    explicit CWordShading(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetBackgroundPatternColorIndex(long value);
    void SetTexture(long value);
};

class CWordPageSetup : public COleDispatchDriver {
public:
    CWordPageSetup() = default;
    explicit CWordPageSetup(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetTopMargin(float value);
    void SetBottomMargin(float value);
    void SetLeftMargin(float value);
    void SetRightMargin(float value);
    void SetGutter(float value);
    void SetPageWidth(float value);
    void SetPageHeight(float value);
    void SetOrientation(long value);
    void SetFirstPageTray(long value);
    void SetOtherPagesTray(long value);
    void SetVerticalAlignment(long value);
    void SetMirrorMargins(long value);
    void SetHeaderDistance(float value);
    void SetFooterDistance(float value);
    void SetSectionStart(long value);
    void SetOddAndEvenPagesHeaderFooter(long value);
    void SetDifferentFirstPageHeaderFooter(long value);
    void SetSuppressEndnotes(long value);
    LPDISPATCH GetLineNumbering();
    LPDISPATCH GetTextColumns();
    void SetTwoPagesOnOne(BOOL value);
    void PutDispid83(long value);
};

class CWordLineNumbering : public COleDispatchDriver {
public:
    CWordLineNumbering() = default;
    explicit CWordLineNumbering(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetActive(long value);
};

class CWordTextColumns : public COleDispatchDriver {
public:
    CWordTextColumns() = default;
    explicit CWordTextColumns(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetCount(long value);
};

class CWordSelection : public COleDispatchDriver {
public:
    CWordSelection() = default;
    explicit CWordSelection(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetFont();
    LPDISPATCH GetParagraphFormat();
    LPDISPATCH GetColumns();
    LPDISPATCH GetRange();
    VARIANT GetInformation(long value);
    void SetOrientation(long value);
    LPDISPATCH GetInlineShapes();
    long Move(const VARIANT& a0, const VARIANT& a1);
    long MoveStart(const VARIANT& a0, const VARIANT& a1);
    void Paste();
    void InsertBreak(const VARIANT& a0);
    LPDISPATCH GoTo(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3);
    long MoveRight(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    void TypeText(std::u16string_view value);
    void TypeParagraph();
    void TypeBackspace();
    void SelectColumn();
};

class CWordInlineShape : public COleDispatchDriver {
public:
    CWordInlineShape() = default;
    explicit CWordInlineShape(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    void SetHeight(float value);
    void SetWidth(float value);
};

class CWordInlineShapes : public COleDispatchDriver {
public:
    CWordInlineShapes() = default;
    explicit CWordInlineShapes(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH Item(long value);
    LPDISPATCH AddOLEObject(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                            const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7);
};
