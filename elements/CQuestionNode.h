// The element classes of the print file's own question data. Each is a
// CQVXMLNode told apart by its kind code; they have no run-time class of
// their own and archive only their CQVXMLNode part.
#pragma once

#include "elements/CElementNode.h"
#include "elements/ElementVocabulary.h"
#include "elements/PropertyGroups.h"
#include "platform/AnsiString.h"

// Base of the question-data elements: a node with the given kind code.
class CQuestionNode : public CElementNode {
public:
    explicit CQuestionNode(DWORD kind) : CElementNode(kind) {}
    ~CQuestionNode() override = default;
};

// The elements that add nothing but their kind code.

// print: root of the question data.
class CPrintNode : public CQuestionNode {
public:
    CPrintNode() : CQuestionNode(ElementKind::Print) {}
};

// dmon: a main question.
class CDmonNode : public CQuestionNode {
public:
    CDmonNode() : CQuestionNode(ElementKind::Dmon) {}
};

// mon: the main question's own parts.
class CMonNode : public CQuestionNode {
public:
    CMonNode() : CQuestionNode(ElementKind::Mon) {}
};

// smon: a sub-question.
class CSmonNode : public CQuestionNode {
public:
    CSmonNode() : CQuestionNode(ElementKind::Smon) {}
};

// dai: the question of a part.
class CDaiNode : public CQuestionNode {
public:
    CDaiNode() : CQuestionNode(ElementKind::Dai) {}
};

// kai: the answer.
class CKaiNode : public CQuestionNode {
public:
    CKaiNode() : CQuestionNode(ElementKind::Kai) {}
};

// ran: the answer space.
class CRanNode : public CQuestionNode {
public:
    CRanNode() : CQuestionNode(ElementKind::Ran) {}
};

// setsu: the explanation.
class CSetsuNode : public CQuestionNode {
public:
    CSetsuNode() : CQuestionNode(ElementKind::Setsu) {}
};

// cyukai: a note.
class CCyukaiNode : public CQuestionNode {
public:
    CCyukaiNode() : CQuestionNode(ElementKind::Cyukai) {}
};

// sp: a text span holding the text.
class CSpNode : public CQuestionNode {
public:
    CSpNode() : CQuestionNode(ElementKind::Sp) {}
};

// gai: a gai part.
class CGaiNode : public CQuestionNode {
public:
    CGaiNode() : CQuestionNode(ElementKind::Gai) {}
};

// kim: the name-entry box.
class CKimNode : public CQuestionNode {
public:
    CKimNode() : CQuestionNode(ElementKind::Kim) {}
};

// img: a picture.
class CImgNode : public CQuestionNode {
public:
    CImgNode() : CQuestionNode(ElementKind::Img) {}

    CString m_strSrc; // the picture's file name
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
};

// object: an OLE object archived in a side file.
class CObjectNode : public CElementNode {
public:
    CObjectNode() : CElementNode(ElementKind::Object) {}

    CString m_strData; // the side file holding the object
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
};

// dno: a main-question number.
class CDnoNode : public CQuestionNode {
public:
    CDnoNode() : CQuestionNode(ElementKind::Dno) {}

    LONG m_nNumberStyle = -1; // 0..25 for the style letters a..z, -1 none
};

// no: a question number.
class CNoNode : public CQuestionNode {
public:
    CNoNode() : CQuestionNode(ElementKind::No) {}

    LONG m_nNumberStyle = -1; // 0..25 for the style letters a..z, -1 none
};

// hai: a points label.
class CHaiNode : public CQuestionNode, public CHaiProperties {
public:
    CHaiNode() : CQuestionNode(ElementKind::Hai) {}
};
