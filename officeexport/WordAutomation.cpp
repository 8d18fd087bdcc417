#include "officeexport/WordAutomation.h"

#include "platform/CodePage.h"

LPDISPATCH CWordApplication::GetDocuments() { return GetDispatchProperty(u"Documents"); }
void CWordApplication::SetVisible(BOOL value) { PutProperty(u"Visible", VariantBool(value != FALSE)); }
void CWordApplication::SetWindowState(long value) { PutProperty(u"WindowState", VariantLong(value)); }
void CWordApplication::Quit(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    CallMethod(u"Quit", {a0, a1, a2});
}

LPDISPATCH CWordDocuments::Add(const VARIANT& a0, const VARIANT& a1) { return CallDispatchMethod(u"Add", {a0, a1}); }

LPDISPATCH CWordDocument::GetTables() { return GetDispatchProperty(u"Tables"); }
LPDISPATCH CWordDocument::GetPageSetup() { return GetDispatchProperty(u"PageSetup"); }
LPDISPATCH CWordDocument::GetActiveWindow() { return GetDispatchProperty(u"ActiveWindow"); }
void CWordDocument::SaveAs(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                           const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                           const VARIANT& a8, const VARIANT& a9, const VARIANT& a10)
{
    CallMethod(u"SaveAs", {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10});
}
LPDISPATCH CWordDocument::Range(const VARIANT& a0, const VARIANT& a1) { return CallDispatchMethod(u"Range", {a0, a1}); }

LPDISPATCH CWordWindow::GetActivePane() { return GetDispatchProperty(u"ActivePane"); }

LPDISPATCH CWordPane::GetSelection() { return GetDispatchProperty(u"Selection"); }

void CWordRange::Select() { CallMethod(u"Select", {}); }
void CWordRange::PhoneticGuide(std::u16string_view text, long alignment, long raise, long fontSize, LPCSTR fontName)
{
    CallMethod(u"PhoneticGuide", {VariantString(text), VariantLong(alignment), VariantLong(raise),
                                  VariantLong(fontSize), VariantString(AnsiToUtf16(fontName ? fontName : ""))});
}

void CWordParagraphFormat::SetAlignment(long value) { PutProperty(u"Alignment", VariantLong(value)); }
void CWordParagraphFormat::SetRightIndent(float value) { PutProperty(u"RightIndent", VariantFloat(value)); }
void CWordParagraphFormat::SetLeftIndent(float value) { PutProperty(u"LeftIndent", VariantFloat(value)); }
void CWordParagraphFormat::SetFirstLineIndent(float value) { PutProperty(u"FirstLineIndent", VariantFloat(value)); }
void CWordParagraphFormat::SetLineSpacing(float value) { PutProperty(u"LineSpacing", VariantFloat(value)); }
void CWordParagraphFormat::SetLineSpacingRule(long value) { PutProperty(u"LineSpacingRule", VariantLong(value)); }
void CWordParagraphFormat::SetBaseLineAlignment(long value) { PutProperty(u"BaseLineAlignment", VariantLong(value)); }

void CWordFont::SetBold(long value) { PutProperty(u"Bold", VariantLong(value)); }
void CWordFont::SetItalic(long value) { PutProperty(u"Italic", VariantLong(value)); }
void CWordFont::SetStrikeThrough(long value) { PutProperty(u"StrikeThrough", VariantLong(value)); }
void CWordFont::SetColorIndex(long value) { PutProperty(u"ColorIndex", VariantLong(value)); }
void CWordFont::SetSubscript(long value) { PutProperty(u"Subscript", VariantLong(value)); }
void CWordFont::SetSuperscript(long value) { PutProperty(u"Superscript", VariantLong(value)); }
void CWordFont::SetUnderline(long value) { PutProperty(u"Underline", VariantLong(value)); }
void CWordFont::SetSize(float value) { PutProperty(u"Size", VariantFloat(value)); }
void CWordFont::SetName(LPCSTR value) { PutProperty(u"Name", VariantString(AnsiToUtf16(value ? value : ""))); }
void CWordFont::SetScaling(long value) { PutProperty(u"Scaling", VariantLong(value)); }
LPDISPATCH CWordFont::GetBorders() { return GetDispatchProperty(u"Borders"); }
LPDISPATCH CWordFont::GetShading() { return GetDispatchProperty(u"Shading"); }

LPDISPATCH CWordTable::GetRows() { return GetDispatchProperty(u"Rows"); }
LPDISPATCH CWordTable::Cell(long a0, long a1)
{
    return CallDispatchMethod(u"Cell", {VariantLong(a0), VariantLong(a1)});
}
void CWordTable::AutoFitBehavior(long value) { CallMethod(u"AutoFitBehavior", {VariantLong(value)}); }
void CWordTable::PutDispid71(float value) { PutPropertyById(0x71, VariantFloat(value)); }
void CWordTable::PutDispid72(float value) { PutPropertyById(0x72, VariantFloat(value)); }
void CWordTable::PutDispid73(float value) { PutPropertyById(0x73, VariantFloat(value)); }
void CWordTable::PutDispid74(float value) { PutPropertyById(0x74, VariantFloat(value)); }

void CWordRow::SetHeight(float value) { PutProperty(u"Height", VariantFloat(value)); }

LPDISPATCH CWordTables::Add(LPDISPATCH range, long rows, long columns)
{
    return CallDispatchMethod(u"Add", {VariantDispatch(range), VariantLong(rows), VariantLong(columns)});
}

long CWordRows::GetCount() { return GetLongProperty(u"Count"); }
LPDISPATCH CWordRows::Item(long value) { return CallDispatchMethod(u"Item", {VariantLong(value)}); }
void CWordRows::PutDispid0D(float value) { PutPropertyById(0x0D, VariantFloat(value)); }
void CWordRows::PutDispid0E(float value) { PutPropertyById(0x0E, VariantFloat(value)); }
void CWordRows::PutDispid14(float value) { PutPropertyById(0x14, VariantFloat(value)); }
void CWordRows::PutDispid15(float value) { PutPropertyById(0x15, VariantFloat(value)); }
void CWordRows::PutDispid11(float value) { PutPropertyById(0x11, VariantFloat(value)); }

void CWordColumns::PutDispid69(float value) { PutPropertyById(0x69, VariantFloat(value)); }
void CWordColumns::PutDispid6A(long value) { PutPropertyById(0x6A, VariantLong(value)); }

LPDISPATCH CWordBorders::Item(long value) { return CallDispatchMethod(u"Item", {VariantLong(value)}); }

void CWordBorder::SetLineStyle(long value) { PutProperty(u"LineStyle", VariantLong(value)); }

void CWordShading::SetBackgroundPatternColorIndex(long value)
{
    PutProperty(u"BackgroundPatternColorIndex", VariantLong(value));
}
void CWordShading::SetTexture(long value) { PutProperty(u"Texture", VariantLong(value)); }

void CWordPageSetup::SetTopMargin(float value) { PutProperty(u"TopMargin", VariantFloat(value)); }
void CWordPageSetup::SetBottomMargin(float value) { PutProperty(u"BottomMargin", VariantFloat(value)); }
void CWordPageSetup::SetLeftMargin(float value) { PutProperty(u"LeftMargin", VariantFloat(value)); }
void CWordPageSetup::SetRightMargin(float value) { PutProperty(u"RightMargin", VariantFloat(value)); }
void CWordPageSetup::SetGutter(float value) { PutProperty(u"Gutter", VariantFloat(value)); }
void CWordPageSetup::SetPageWidth(float value) { PutProperty(u"PageWidth", VariantFloat(value)); }
void CWordPageSetup::SetPageHeight(float value) { PutProperty(u"PageHeight", VariantFloat(value)); }
void CWordPageSetup::SetOrientation(long value) { PutProperty(u"Orientation", VariantLong(value)); }
void CWordPageSetup::SetFirstPageTray(long value) { PutProperty(u"FirstPageTray", VariantLong(value)); }
void CWordPageSetup::SetOtherPagesTray(long value) { PutProperty(u"OtherPagesTray", VariantLong(value)); }
void CWordPageSetup::SetVerticalAlignment(long value) { PutProperty(u"VerticalAlignment", VariantLong(value)); }
void CWordPageSetup::SetMirrorMargins(long value) { PutProperty(u"MirrorMargins", VariantLong(value)); }
void CWordPageSetup::SetHeaderDistance(float value) { PutProperty(u"HeaderDistance", VariantFloat(value)); }
void CWordPageSetup::SetFooterDistance(float value) { PutProperty(u"FooterDistance", VariantFloat(value)); }
void CWordPageSetup::SetSectionStart(long value) { PutProperty(u"SectionStart", VariantLong(value)); }
void CWordPageSetup::SetOddAndEvenPagesHeaderFooter(long value)
{
    PutProperty(u"OddAndEvenPagesHeaderFooter", VariantLong(value));
}
void CWordPageSetup::SetDifferentFirstPageHeaderFooter(long value)
{
    PutProperty(u"DifferentFirstPageHeaderFooter", VariantLong(value));
}
void CWordPageSetup::SetSuppressEndnotes(long value) { PutProperty(u"SuppressEndnotes", VariantLong(value)); }
LPDISPATCH CWordPageSetup::GetLineNumbering() { return GetDispatchProperty(u"LineNumbering"); }
LPDISPATCH CWordPageSetup::GetTextColumns() { return GetDispatchProperty(u"TextColumns"); }
void CWordPageSetup::SetTwoPagesOnOne(BOOL value) { PutProperty(u"TwoPagesOnOne", VariantBool(value != FALSE)); }
void CWordPageSetup::PutDispid83(long value) { PutPropertyById(0x83, VariantLong(value)); }

void CWordLineNumbering::SetActive(long value) { PutProperty(u"Active", VariantLong(value)); }

void CWordTextColumns::SetCount(long value) { CallMethod(u"SetCount", {VariantLong(value)}); }

LPDISPATCH CWordSelection::GetFont() { return GetDispatchProperty(u"Font"); }
LPDISPATCH CWordSelection::GetParagraphFormat() { return GetDispatchProperty(u"ParagraphFormat"); }
LPDISPATCH CWordSelection::GetColumns() { return GetDispatchProperty(u"Columns"); }
LPDISPATCH CWordSelection::GetRange() { return GetDispatchProperty(u"Range"); }
VARIANT CWordSelection::GetInformation(long value) { return GetVariantProperty(u"Information", {VariantLong(value)}); }
void CWordSelection::SetOrientation(long value) { PutProperty(u"Orientation", VariantLong(value)); }
LPDISPATCH CWordSelection::GetInlineShapes() { return GetDispatchProperty(u"InlineShapes"); }
long CWordSelection::Move(const VARIANT& a0, const VARIANT& a1) { return CallLongMethod(u"Move", {a0, a1}); }
long CWordSelection::MoveStart(const VARIANT& a0, const VARIANT& a1) { return CallLongMethod(u"MoveStart", {a0, a1}); }
void CWordSelection::Paste() { CallMethod(u"Paste", {}); }
void CWordSelection::InsertBreak(const VARIANT& a0) { CallMethod(u"InsertBreak", {a0}); }
LPDISPATCH CWordSelection::GoTo(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3)
{
    return CallDispatchMethod(u"GoTo", {a0, a1, a2, a3});
}
long CWordSelection::MoveRight(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    return CallLongMethod(u"MoveRight", {a0, a1, a2});
}
void CWordSelection::TypeText(std::u16string_view value) { CallMethod(u"TypeText", {VariantString(value)}); }
void CWordSelection::TypeParagraph() { CallMethod(u"TypeParagraph", {}); }
void CWordSelection::TypeBackspace() { CallMethod(u"TypeBackspace", {}); }
void CWordSelection::SelectColumn() { CallMethod(u"SelectColumn", {}); }

void CWordInlineShape::SetHeight(float value) { PutProperty(u"Height", VariantFloat(value)); }
void CWordInlineShape::SetWidth(float value) { PutProperty(u"Width", VariantFloat(value)); }

LPDISPATCH CWordInlineShapes::Item(long value) { return CallDispatchMethod(u"Item", {VariantLong(value)}); }
LPDISPATCH CWordInlineShapes::AddOLEObject(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                           const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7)
{
    return CallDispatchMethod(u"AddOLEObject", {a0, a1, a2, a3, a4, a5, a6, a7});
}
