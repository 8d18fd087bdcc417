// How the editor's dialogs and bars read and write lengths typed as text:
//  - type-size boxes (format bar, font defaults, kunten font size): whole
//    points 1 to 900 with an optional ".5", 10.5 pt giving 353 + 17 = 370;
//  - spacing fields (page setup, line and character spacing, underline
//    numbering size): 0 to 10 points with one decimal digit through
//    PointsToUnits, 10.5 pt giving 371;
//  - the table frame's line width: 0 to 10 points with an optional ".5",
//    more than 0.
// Lengths are shown rounded to half points, "%d" or "%d.%d"
// (FormatPointSize). The spacing and width rules report a refused number
// with "数値が正しくありません。" captioned with the field's name.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

#include <vector>

// The seventeen sizes of the size boxes, "8" to "72".
const std::vector<const char*>& FontSizeList();

// A size box's text; FALSE (size untouched) for anything but 1..900
// whole points with an optional "." or ".5".
BOOL ParseFontSizeText(const char* text, int& size);

// A spacing text; FALSE when its whole part lies outside 0..10.
BOOL ParseSpacingText(const char* text, int& units);

enum class LineWidthResult {
    Accepted,
    Refused,   // the message was shown
    KeepOpen,  // a fraction other than ".5": the dialog stays open silently
};
// The line width text; Refused after the message captioned "線幅".
LineWidthResult ReadLineWidthText(const char* text, int& units);

// An up-down arrow on a spacing text that holds a decimal point: the whole
// part plus the step (plus one stepping down, so "3.5" goes to 4 and 3)
// as "%d" when it lies in lower..upper; FALSE leaves the step to the
// up-down itself (no point, a one-character text or out of range).
BOOL StepDecimalText(const char* text, int delta, int lower, int upper, CString& result);

// "数値が正しくありません。" with the field's name as caption and the
// information icon.
void ReportBadNumber(const char* caption);

// A spacing field: the text it was opened with and the length behind it,
// so that a text left as shown gives back the stored length exactly (the
// shown text is rounded to half points and may not read back the same).
class CSpacingText {
public:
    // The text to show for units.
    const CString& Open(int units);
    // The length of text: the stored one while the text is as shown, else
    // the spacing rule's; FALSE after the message captioned caption.
    BOOL Read(const CString& text, const char* caption, int& units) const;

private:
    CString m_shown;
    int m_stored = 0;
    bool m_opened = false;
};

class CDialog;
// Makes the up-down spin of dialog step its edit box edit by the decimal
// rule above (StepDecimalText) when the text holds a point.
void HandleDecimalSpin(CDialog& dialog, UINT spin, UINT edit);
