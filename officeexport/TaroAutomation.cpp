#include "officeexport/TaroAutomation.h"

VARIANT CTaroOptionEnvironment::GetItem(const VARIANT& a0) { return GetVariantProperty(u"Item", {a0}); }
void CTaroOptionEnvironment::SetItem(const VARIANT& a0, const VARIANT& a1)
{
    InvokeByName(u"Item", DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, {a0, a1});
}

VARIANT CTaroLibrary::CancelMode() { return CallVariantMethod(u"CancelMode", {}); }
VARIANT CTaroLibrary::CancelSelectFrame() { return CallVariantMethod(u"CancelSelectFrame", {}); }
VARIANT CTaroLibrary::CancelSelectRange() { return CallVariantMethod(u"CancelSelectRange", {}); }
VARIANT CTaroLibrary::CharacterAttribute(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                         const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                         const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                                         const VARIANT& a12, const VARIANT& a13, const VARIANT& a14, const VARIANT& a15,
                                         const VARIANT& a16, const VARIANT& a17, const VARIANT& a18, const VARIANT& a19,
                                         const VARIANT& a20, const VARIANT& a21, const VARIANT& a22, const VARIANT& a23,
                                         const VARIANT& a24, const VARIANT& a25, const VARIANT& a26)
{
    return CallVariantMethod(u"CharacterAttribute",
                             {a0,  a1,  a2,  a3,  a4,  a5,  a6,  a7,  a8,  a9,  a10, a11, a12, a13,
                              a14, a15, a16, a17, a18, a19, a20, a21, a22, a23, a24, a25, a26});
}
VARIANT CTaroLibrary::CharacterSize(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3)
{
    return CallVariantMethod(u"CharacterSize", {a0, a1, a2, a3});
}
VARIANT CTaroLibrary::Columns(const VARIANT& a0) { return CallVariantMethod(u"Columns", {a0}); }
VARIANT CTaroLibrary::CursorDown(const VARIANT& a0) { return CallVariantMethod(u"CursorDown", {a0}); }
VARIANT CTaroLibrary::CursorLeft(const VARIANT& a0) { return CallVariantMethod(u"CursorLeft", {a0}); }
VARIANT CTaroLibrary::CursorRight(const VARIANT& a0) { return CallVariantMethod(u"CursorRight", {a0}); }
VARIANT CTaroLibrary::DocumentStyleDoubleLeaf(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2,
                                              const VARIANT& a3, const VARIANT& a4)
{
    return CallVariantMethod(u"DocumentStyleDoubleLeaf", {a0, a1, a2, a3, a4});
}
VARIANT CTaroLibrary::DocumentStyleFont(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                        const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                        const VARIANT& a8)
{
    return CallVariantMethod(u"DocumentStyleFont", {a0, a1, a2, a3, a4, a5, a6, a7, a8});
}
VARIANT CTaroLibrary::DocumentStyleLayout(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                          const VARIANT& a4, const VARIANT& a5, const VARIANT& a6)
{
    return CallVariantMethod(u"DocumentStyleLayout", {a0, a1, a2, a3, a4, a5, a6});
}
VARIANT CTaroLibrary::DocumentStyleMargin(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                          const VARIANT& a4)
{
    return CallVariantMethod(u"DocumentStyleMargin", {a0, a1, a2, a3, a4});
}
VARIANT CTaroLibrary::DocumentStylePage(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                        const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                        const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                                        const VARIANT& a12, const VARIANT& a13, const VARIANT& a14, const VARIANT& a15,
                                        const VARIANT& a16, const VARIANT& a17)
{
    return CallVariantMethod(u"DocumentStylePage",
                             {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17});
}
VARIANT CTaroLibrary::DocumentStylePageDecoration(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2,
                                                  const VARIANT& a3, const VARIANT& a4, const VARIANT& a5,
                                                  const VARIANT& a6, const VARIANT& a7, const VARIANT& a8,
                                                  const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                                                  const VARIANT& a12, const VARIANT& a13, const VARIANT& a14)
{
    return CallVariantMethod(u"DocumentStylePageDecoration",
                             {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14});
}
VARIANT CTaroLibrary::DocumentStylePaper(const VARIANT& a0) { return CallVariantMethod(u"DocumentStylePaper", {a0}); }
VARIANT CTaroLibrary::DocumentStyleRoman(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                         const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                         const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                                         const VARIANT& a12, const VARIANT& a13, const VARIANT& a14, const VARIANT& a15,
                                         const VARIANT& a16)
{
    return CallVariantMethod(u"DocumentStyleRoman",
                             {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16});
}
VARIANT CTaroLibrary::FormatCenter(const VARIANT& a0) { return CallVariantMethod(u"FormatCenter", {a0}); }
VARIANT CTaroLibrary::FormatLeft() { return CallVariantMethod(u"FormatLeft", {}); }
VARIANT CTaroLibrary::FormatRight(const VARIANT& a0) { return CallVariantMethod(u"FormatRight", {a0}); }
VARIANT CTaroLibrary::GetColumn() { return CallVariantMethod(u"GetColumn", {}); }
VARIANT CTaroLibrary::GetLineType() { return CallVariantMethod(u"GetLineType", {}); }
VARIANT CTaroLibrary::GetOptionEnvironment() { return CallVariantMethod(u"GetOptionEnvironment", {}); }
VARIANT CTaroLibrary::GetPage() { return CallVariantMethod(u"GetPage", {}); }
VARIANT CTaroLibrary::GetRow() { return CallVariantMethod(u"GetRow", {}); }
VARIANT CTaroLibrary::Indent(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                             const VARIANT& a4, const VARIANT& a5)
{
    return CallVariantMethod(u"Indent", {a0, a1, a2, a3, a4, a5});
}
VARIANT CTaroLibrary::InputBold(const VARIANT& a0) { return CallVariantMethod(u"InputBold", {a0}); }
VARIANT CTaroLibrary::InputCharacterSize(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    return CallVariantMethod(u"InputCharacterSize", {a0, a1, a2});
}
VARIANT CTaroLibrary::InputDecoration(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                      const VARIANT& a4, const VARIANT& a5, const VARIANT& a6)
{
    return CallVariantMethod(u"InputDecoration", {a0, a1, a2, a3, a4, a5, a6});
}
VARIANT CTaroLibrary::InputFont(const VARIANT& a0, const VARIANT& a1)
{
    return CallVariantMethod(u"InputFont", {a0, a1});
}
VARIANT CTaroLibrary::InputItalic(const VARIANT& a0) { return CallVariantMethod(u"InputItalic", {a0}); }
VARIANT CTaroLibrary::InputSizePoint(const VARIANT& a0) { return CallVariantMethod(u"InputSizePoint", {a0}); }
VARIANT CTaroLibrary::Insert(const VARIANT& a0) { return CallVariantMethod(u"Insert", {a0}); }
VARIANT CTaroLibrary::InsertOLEObject(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                      const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                      const VARIANT& a8, const VARIANT& a9)
{
    return CallVariantMethod(u"InsertOLEObject", {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9});
}
VARIANT CTaroLibrary::InsertPage(const VARIANT& a0) { return CallVariantMethod(u"InsertPage", {a0}); }
VARIANT CTaroLibrary::InsertPicture(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                    const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7)
{
    return CallVariantMethod(u"InsertPicture", {a0, a1, a2, a3, a4, a5, a6, a7});
}
VARIANT CTaroLibrary::InsertReturn(const VARIANT& a0, const VARIANT& a1)
{
    return CallVariantMethod(u"InsertReturn", {a0, a1});
}
VARIANT CTaroLibrary::Jump(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    return CallVariantMethod(u"Jump", {a0, a1, a2});
}
VARIANT CTaroLibrary::Keisen(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    return CallVariantMethod(u"Keisen", {a0, a1, a2});
}
VARIANT CTaroLibrary::KeisenEnd() { return CallVariantMethod(u"KeisenEnd", {}); }
VARIANT CTaroLibrary::KeisenMode(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    return CallVariantMethod(u"KeisenMode", {a0, a1, a2});
}
VARIANT CTaroLibrary::KeisenStart() { return CallVariantMethod(u"KeisenStart", {}); }
VARIANT CTaroLibrary::NewDocument() { return CallVariantMethod(u"NewDocument", {}); }
VARIANT CTaroLibrary::OptionEnvironment(const VARIANT& a0) { return CallVariantMethod(u"OptionEnvironment", {a0}); }
VARIANT CTaroLibrary::PasteOLEObject(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                     const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                     const VARIANT& a8, const VARIANT& a9)
{
    return CallVariantMethod(u"PasteOLEObject", {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9});
}
VARIANT CTaroLibrary::RightCell(const VARIANT& a0) { return CallVariantMethod(u"RightCell", {a0}); }
VARIANT CTaroLibrary::Ruby(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                           const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                           const VARIANT& a8, const VARIANT& a9)
{
    return CallVariantMethod(u"Ruby", {a0, a1, a2, a3, a4, a5, a6, a7, a8, a9});
}
VARIANT CTaroLibrary::SaveDocument(const VARIANT& a0) { return CallVariantMethod(u"SaveDocument", {a0}); }
VARIANT CTaroLibrary::SelectFrameID(const VARIANT& a0) { return CallVariantMethod(u"SelectFrameID", {a0}); }
VARIANT CTaroLibrary::SelectRangeStart(const VARIANT& a0) { return CallVariantMethod(u"SelectRangeStart", {a0}); }
VARIANT CTaroLibrary::SetDocumentStyle() { return CallVariantMethod(u"SetDocumentStyle", {}); }
VARIANT CTaroLibrary::WarningMode(bool value) { return CallVariantMethod(u"WarningMode", {VariantBool(value)}); }
VARIANT CTaroLibrary::ZoomFrame(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2)
{
    return CallVariantMethod(u"ZoomFrame", {a0, a1, a2});
}
VARIANT CTaroLibrary::ZoomFrameMode(const VARIANT& a0) { return CallVariantMethod(u"ZoomFrameMode", {a0}); }

LPDISPATCH CTaroApplication::GetTaroLibrary() { return GetDispatchProperty(u"TaroLibrary"); }
void CTaroApplication::SetVisible(BOOL value) { PutProperty(u"Visible", VariantBool(value != FALSE)); }
void CTaroApplication::SetWindowState(long value) { PutProperty(u"WindowState", VariantLong(value)); }
void CTaroApplication::Quit(const VARIANT& a0) { CallMethod(u"Quit", {a0}); }
