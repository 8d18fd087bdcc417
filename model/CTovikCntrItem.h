// CTovikCntrItem: the container item of one embedded object of the
// document. Embedded objects cannot be run on this platform, so the item
// holds the object's stored data as it was read, unchanged, and saves it
// again byte for byte. It shows the object by the picture the object left
// in its data when that picture is a device-independent bitmap (the
// presentation cache of the object's storage); an object without one, or
// whose data cannot be read, is shown as a framed placeholder. Nothing in
// the data is ever trusted: every size and offset is checked.
//
// Archive form: a 32-bit byte count and the item's data bytes. A side file
// of the print file holds an item's data alone, the whole file.
//
// The item belongs to its CEditObject node, which deletes it.
#pragma once

#include "platform/GlobalMemory.h"
#include "platform/Gdi.h"
#include "platform/Object.h"

#include <vector>

class CDC;
class CEditObject;
class CFile;

class CTovikCntrItem : public CObject {
public:
    // Aspects of an object's presentation.
    static constexpr DWORD kAspectContent = 1;
    static constexpr DWORD kAspectIcon = 4;

    CTovikCntrItem();
    ~CTovikCntrItem() override;
    CTovikCntrItem(const CTovikCntrItem&) = delete;
    CTovikCntrItem& operator=(const CTovikCntrItem&) = delete;

    // Loading reads the whole form before it changes the item and throws
    // CArchiveException when the count runs past the data.
    void Serialize(CArchive& ar) override;

    // The rest of the file, from its current position, becomes the item's
    // data. FALSE (item unchanged) when the file cannot be read.
    BOOL LoadFromFile(CFile& file);
    // Writes the data; FALSE when the file cannot be written.
    BOOL SaveToFile(CFile& file) const;

    void SetData(std::vector<BYTE> data);
    const std::vector<BYTE>& GetData() const { return m_data; }
    BOOL IsEmpty() const { return m_data.empty(); }

    CEditObject* GetNode() const { return m_pNode; }
    void SetNode(CEditObject* node) { m_pNode = node; }
    DWORD GetDrawAspect() const { return m_nDrawAspect; }
    void SetDrawAspect(DWORD aspect) { m_nDrawAspect = aspect; }

    // Whether the data holds a picture of the object that can be shown.
    BOOL HasPresentation() const { return m_hPresentation != nullptr; }
    // The packed bitmap of the item's picture; null when it keeps none.
    HGLOBAL GetPresentation() const { return m_hPresentation; }
    // The size of that picture in hundredths of a millimetre as the object
    // gave it; FALSE when there is no picture or it has no size.
    BOOL GetCachedExtent(SIZE& extent) const;
    // Draws the object into a device rectangle: its picture stretched into
    // the rectangle, or the placeholder. The device context's pen and
    // brush are restored afterwards.
    void Draw(CDC* dc, const RECT& rect, DWORD aspect) const;

private:
    void FindPresentation();
    void FreePresentation();
    void DrawPlaceholder(CDC* dc, const RECT& rect) const;

    std::vector<BYTE> m_data;
    CEditObject* m_pNode = nullptr;
    DWORD m_nDrawAspect = kAspectContent;
    HGLOBAL m_hPresentation = nullptr; // packed bitmap found in the data; owned
    SIZE m_presentationExtent{};
};
