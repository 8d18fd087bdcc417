// The Ichitaro automation objects, one wrapper class per object. Every
// library operation passes its arguments as values and returns a value;
// members are looked up by name at the moment of each call.
#pragma once

#include "platform/OleDispatch.h"

class CTaroOptionEnvironment : public COleDispatchDriver {
public:
    CTaroOptionEnvironment() = default;
    explicit CTaroOptionEnvironment(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    VARIANT GetItem(const VARIANT& a0);
    void SetItem(const VARIANT& a0, const VARIANT& a1);
};

class CTaroLibrary : public COleDispatchDriver {
public:
    CTaroLibrary() = default;
    explicit CTaroLibrary(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    VARIANT CancelMode();
    VARIANT CancelSelectFrame();
    VARIANT CancelSelectRange();
    VARIANT CharacterAttribute(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                               const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                               const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                               const VARIANT& a12, const VARIANT& a13, const VARIANT& a14, const VARIANT& a15,
                               const VARIANT& a16, const VARIANT& a17, const VARIANT& a18, const VARIANT& a19,
                               const VARIANT& a20, const VARIANT& a21, const VARIANT& a22, const VARIANT& a23,
                               const VARIANT& a24, const VARIANT& a25, const VARIANT& a26);
    VARIANT CharacterSize(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3);
    VARIANT Columns(const VARIANT& a0);
    VARIANT CursorDown(const VARIANT& a0);
    VARIANT CursorLeft(const VARIANT& a0);
    VARIANT CursorRight(const VARIANT& a0);
    VARIANT DocumentStyleDoubleLeaf(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                    const VARIANT& a4);
    VARIANT DocumentStyleFont(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                              const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                              const VARIANT& a8);
    VARIANT DocumentStyleLayout(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                const VARIANT& a4, const VARIANT& a5, const VARIANT& a6);
    VARIANT DocumentStyleMargin(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                const VARIANT& a4);
    VARIANT DocumentStylePage(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                              const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                              const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                              const VARIANT& a12, const VARIANT& a13, const VARIANT& a14, const VARIANT& a15,
                              const VARIANT& a16, const VARIANT& a17);
    VARIANT DocumentStylePageDecoration(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                                        const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                                        const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                                        const VARIANT& a12, const VARIANT& a13, const VARIANT& a14);
    VARIANT DocumentStylePaper(const VARIANT& a0);
    VARIANT DocumentStyleRoman(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                               const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                               const VARIANT& a8, const VARIANT& a9, const VARIANT& a10, const VARIANT& a11,
                               const VARIANT& a12, const VARIANT& a13, const VARIANT& a14, const VARIANT& a15,
                               const VARIANT& a16);
    VARIANT FormatCenter(const VARIANT& a0);
    VARIANT FormatLeft();
    VARIANT FormatRight(const VARIANT& a0);
    VARIANT GetColumn();
    VARIANT GetLineType();
    VARIANT GetOptionEnvironment();
    VARIANT GetPage();
    VARIANT GetRow();
    VARIANT Indent(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3, const VARIANT& a4,
                   const VARIANT& a5);
    VARIANT InputBold(const VARIANT& a0);
    VARIANT InputCharacterSize(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    VARIANT InputDecoration(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                            const VARIANT& a4, const VARIANT& a5, const VARIANT& a6);
    VARIANT InputFont(const VARIANT& a0, const VARIANT& a1);
    VARIANT InputItalic(const VARIANT& a0);
    VARIANT InputSizePoint(const VARIANT& a0);
    VARIANT Insert(const VARIANT& a0);
    VARIANT InsertOLEObject(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                            const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                            const VARIANT& a8, const VARIANT& a9);
    VARIANT InsertPage(const VARIANT& a0);
    VARIANT InsertPicture(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3, const VARIANT& a4,
                          const VARIANT& a5, const VARIANT& a6, const VARIANT& a7);
    VARIANT InsertReturn(const VARIANT& a0, const VARIANT& a1);
    VARIANT Jump(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    VARIANT Keisen(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    VARIANT KeisenEnd();
    VARIANT KeisenMode(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    VARIANT KeisenStart();
    VARIANT NewDocument();
    VARIANT OptionEnvironment(const VARIANT& a0);
    VARIANT PasteOLEObject(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3,
                           const VARIANT& a4, const VARIANT& a5, const VARIANT& a6, const VARIANT& a7,
                           const VARIANT& a8, const VARIANT& a9);
    VARIANT RightCell(const VARIANT& a0);
    VARIANT Ruby(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2, const VARIANT& a3, const VARIANT& a4,
                 const VARIANT& a5, const VARIANT& a6, const VARIANT& a7, const VARIANT& a8, const VARIANT& a9);
    VARIANT SaveDocument(const VARIANT& a0);
    VARIANT SelectFrameID(const VARIANT& a0);
    VARIANT SelectRangeStart(const VARIANT& a0);
    VARIANT SetDocumentStyle();
    VARIANT WarningMode(bool value);
    VARIANT ZoomFrame(const VARIANT& a0, const VARIANT& a1, const VARIANT& a2);
    VARIANT ZoomFrameMode(const VARIANT& a0);
};

class CTaroApplication : public COleDispatchDriver {
public:
    CTaroApplication() = default;
    explicit CTaroApplication(LPDISPATCH dispatch) : COleDispatchDriver(dispatch) {}
    LPDISPATCH GetTaroLibrary();
    void SetVisible(BOOL value);
    void SetWindowState(long value);
    void Quit(const VARIANT& a0);
};
