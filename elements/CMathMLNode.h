// The MathML element classes that stand between MathML text and the formula
// nodes. Every MathML element carries the full set of formatting groups a
// formula character can have. The drawing box, run boxes and reserved
// integers that nothing fills are left out; they are not archived.
#pragma once

#include "elements/CElementNode.h"
#include "elements/ElementVocabulary.h"
#include "elements/PropertyGroups.h"
#include "platform/AnsiString.h"

// Base of the MathML classes and the class of mstyle. Its part type is 2
// when the element is a note (qvtype "cyukai" on math and mrow).
class CMathMLNode : public CElementNode,
                    public CFontProperties,
                    public CColorRelatedProperties,
                    public CBorderPaddingBackgroundProperties, // after edge: underline of a formula line
                    public CCharacterProperties,
                    public CBlockLineRelatedProperties,        // alignment: column alignment of a table
                    public CKasenRenbanProperties {
public:
    explicit CMathMLNode(DWORD kind) : CElementNode(kind) {}
    ~CMathMLNode() override = default;
};

// math: the formula root, set in Times New Roman.
class CMathMLMath : public CMathMLNode {
public:
    CMathMLMath();
};

// mi, mn, mtext (and the base of mo and ms): token elements whose text is
// the node text, set in Times New Roman.
class CMathMLToken : public CMathMLNode {
public:
    explicit CMathMLToken(DWORD kind);
};

// mo: an operator.
class CMathMLOperator : public CMathMLToken {
public:
    CMathMLOperator() : CMathMLToken(ElementKind::MathMo) {}

    LONG m_bStretchy = 0; // 1: the operator stretches
};

// ms: a string literal.
class CMathMLStringLiteral : public CMathMLToken {
public:
    CMathMLStringLiteral() : CMathMLToken(ElementKind::MathMs) {}
};

// mrow (and the base of mfenced, menclose and mtd).
class CMathMLRow : public CMathMLNode {
public:
    explicit CMathMLRow(DWORD kind = ElementKind::MathMrow) : CMathMLNode(kind) {}
};

// mfrac: numerator, denominator.
class CMathMLFrac : public CMathMLNode {
public:
    CMathMLFrac() : CMathMLNode(ElementKind::MathMfrac) {}

    LONG m_bBevelled = 0; // 1: written as a/b
};

// msqrt, mroot (base, index).
class CMathMLRoot : public CMathMLNode {
public:
    explicit CMathMLRoot(DWORD kind) : CMathMLNode(kind) {}
};

// mfenced: its content between two fences.
class CMathMLFenced : public CMathMLRow {
public:
    CMathMLFenced();

    CStringW m_strOpen;
    CStringW m_strClose;
};

// menclose: long division by default.
class CMathMLEnclose : public CMathMLRow {
public:
    CMathMLEnclose();

    CString m_strNotation;
};

// msub, msup, msubsup.
class CMathMLScript : public CMathMLNode {
public:
    explicit CMathMLScript(DWORD kind) : CMathMLNode(kind) {}
};

// munder, mover, munderover.
class CMathMLUnderOver : public CMathMLNode {
public:
    explicit CMathMLUnderOver(DWORD kind) : CMathMLNode(kind) {}
};

class CMathMLMultiScripts : public CMathMLNode {
public:
    CMathMLMultiScripts() : CMathMLNode(ElementKind::MathMmultiscripts) {}
};

class CMathMLPrescripts : public CMathMLNode {
public:
    CMathMLPrescripts() : CMathMLNode(ElementKind::MathMprescripts) {}
};

class CMathMLNone : public CMathMLNode {
public:
    CMathMLNone() : CMathMLNode(ElementKind::MathNone) {}
};

// mtable: columns centred unless columnalign says otherwise.
class CMathMLTable : public CMathMLNode {
public:
    CMathMLTable();
};

class CMathMLTableRow : public CMathMLNode {
public:
    CMathMLTableRow() : CMathMLNode(ElementKind::MathMtr) {}
};

class CMathMLTableCell : public CMathMLRow {
public:
    CMathMLTableCell() : CMathMLRow(ElementKind::MathMtd) {}
};
