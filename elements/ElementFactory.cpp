#include "elements/ElementFactory.h"

#include "elements/CFoNode.h"
#include "elements/CMathMLNode.h"
#include "elements/CQuestionNode.h"
#include "elements/CXslNode.h"
#include "elements/ElementVocabulary.h"

#include <new>

namespace {

using namespace ElementKind;

CQVXMLNode* CreateQuestionNode(DWORD kind)
{
    switch (kind) {
    case Print: return new CPrintNode;
    case Dmon: return new CDmonNode;
    case Mon: return new CMonNode;
    case Smon: return new CSmonNode;
    case Dai: return new CDaiNode;
    case Kai: return new CKaiNode;
    case Ran: return new CRanNode;
    case Setsu: return new CSetsuNode;
    case Cyukai: return new CCyukaiNode;
    case Sp: return new CSpNode;
    case Img: return new CImgNode;
    case Object: return new CObjectNode;
    case Dno: return new CDnoNode;
    case No: return new CNoNode;
    case Gai: return new CGaiNode;
    case Kim: return new CKimNode;
    case Hai: return new CHaiNode;
    default: return nullptr;
    }
}

CQVXMLNode* CreateXslNode(DWORD kind)
{
    switch (kind) {
    case XslStylesheet: return new CXslStylesheet;
    case XslTemplate: return new CXslTemplate;
    case XslApplyTemplates: return new CXslApplyTemplates;
    case XslValueOf: return new CXslValueOf;
    case XslCopyOf: return new CXslCopyOf;
    default: return nullptr;
    }
}

CQVXMLNode* CreateFoNode(DWORD kind)
{
    switch (kind) {
    case FoRoot: return new CFoRoot;
    case FoLayoutMasterSet: return new CFoLayoutMasterSet;
    case FoSimplePageMaster: return new CFoSimplePageMaster;
    case FoRegionBody: return new CFoRegionBody;
    case FoRegionBefore: return new CFoRegionBefore;
    case FoRegionAfter: return new CFoRegionAfter;
    case FoPageSequenceMaster: return new CFoPageSequenceMaster;
    case FoSinglePageMasterReference: return new CFoSinglePageMasterReference;
    case FoPageSequence: return new CFoPageSequence;
    case FoStaticContent: return new CFoStaticContent;
    case FoFlow: return new CFoFlow;
    case FoBlockContainer: return new CFoBlockContainer;
    case FoBlock: return new CFoBlock;
    case FoFloat: return new CFoFloat;
    case FoInlineContainer: return new CFoInlineContainer;
    case FoInline: return new CFoInline;
    case FoInstreamForeignObject: return new CFoInstreamForeignObject;
    case FoExternalGraphic: return new CFoExternalGraphic;
    case FoInitialPropertySet: return new CFoInitialPropertySet;
    case FoTableAndCaption: return new CFoTableAndCaption;
    case FoTable: return new CFoTable;
    case FoTableCaption: return new CFoTableCaption;
    case FoTableHeader: return new CFoTableHeader;
    case FoTableFooter: return new CFoTableFooter;
    case FoTableBody: return new CFoTableBody;
    case FoTableRow: return new CFoTableRow;
    case FoTableCell: return new CFoTableCell;
    default: return nullptr;
    }
}

CQVXMLNode* CreateMathMLNode(DWORD kind)
{
    switch (kind) {
    case MathMath: return new CMathMLMath;
    case MathMi:
    case MathMn:
    case MathMtext: return new CMathMLToken(kind);
    case MathMo: return new CMathMLOperator;
    case MathMs: return new CMathMLStringLiteral;
    case MathMrow: return new CMathMLRow;
    case MathMfrac: return new CMathMLFrac;
    case MathMsqrt:
    case MathMroot: return new CMathMLRoot(kind);
    case MathMstyle: return new CMathMLNode(kind);
    case MathMfenced: return new CMathMLFenced;
    case MathMenclose: return new CMathMLEnclose;
    case MathMsub:
    case MathMsup:
    case MathMsubsup: return new CMathMLScript(kind);
    case MathMunder:
    case MathMover:
    case MathMunderover: return new CMathMLUnderOver(kind);
    case MathMmultiscripts: return new CMathMLMultiScripts;
    case MathMprescripts: return new CMathMLPrescripts;
    case MathNone: return new CMathMLNone;
    case MathMtable: return new CMathMLTable;
    case MathMtr: return new CMathMLTableRow;
    case MathMtd: return new CMathMLTableCell;
    default: return nullptr;
    }
}

} // namespace

CQVXMLNode* CreateNode(DWORD kind)
{
    try {
        switch (kind & FamilyMask) {
        case FamilyQuestion: return CreateQuestionNode(kind);
        case FamilyXslt: return CreateXslNode(kind);
        case FamilyFo: return CreateFoNode(kind);
        case FamilyMathML: return CreateMathMLNode(kind);
        default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
