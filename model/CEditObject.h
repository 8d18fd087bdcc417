// CEditObject: an embedded object in the text flow. It stands in a line
// like a large character whose size is its box rectangle, hanging from the
// line top, and owns the object's container item (CTovikCntrItem), which it
// deletes with itself. An object taken out of the tree by an undo step
// stays alive, with its item, on the history's deferred-deletion list.
//
// Archive form (own fields first): the source path (8-bit string form), the
// item's form (CTovikCntrItem; a node without an item stores an empty one,
// and an empty one loads as no item), then the CEditNode form. Loading
// reads everything before it changes the node and throws
// CArchiveException on malformed data; the node is then unchanged.
#pragma once

#include "model/CEditNode.h"
#include "platform/AnsiString.h"

class CTovikCntrItem;

class CEditObject : public CEditNode {
    DECLARE_SERIAL(CEditObject)
public:
    CEditObject();
    ~CEditObject() override;

    // Takes ownership of item (deleting an item held before), links it back
    // to this node and returns it.
    CTovikCntrItem* SetClientItem(CTovikCntrItem* item);
    CTovikCntrItem* GetClientItem() const { return m_pClientItem; }

    // Without an item nothing changes; with one the size is the box's,
    // ascent and centre half its height.
    void Measure(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Place(CEditLayoutParams* params, BOOL vertical) override;
    // The item draws itself into the box in device units, with the text
    // alignment left-top for the call.
    void Draw(CDC* dc, CEditMapper* mapper, CEditLayoutParams* params) override;
    void Serialize(CArchive& ar) override;

    CString m_strSourcePath; // the side file the object was read from

private:
    void StoreTo(CArchive& ar);
    void LoadFrom(CArchive& ar);

    CTovikCntrItem* m_pClientItem = nullptr; // owned
};
