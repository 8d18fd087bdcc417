#include "model/CTovikCntrItem.h"

#include "model/DibDrawing.h"
#include "platform/Archive.h"
#include "platform/CDC.h"
#include "platform/CompoundFile.h"
#include "platform/Dib.h"
#include "platform/Exceptions.h"
#include "platform/File.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr BYTE kStorageSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
// How many places that look like the start of a storage are tried.
constexpr int kMaxStorageCandidates = 16;
constexpr std::u16string_view kPresentationPrefix = u"\x0002OlePres";
constexpr DWORD kClipboardDib = 8;
constexpr DWORD kMaxFormatNameLength = 0x201;

DWORD Dword(const BYTE* p)
{
    return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16) | (DWORD(p[3]) << 24);
}

// A cached picture of the object: its clipboard format, aspect, size in
// hundredths of a millimetre and where its data lie in the stream.
struct Presentation {
    DWORD format = 0;
    DWORD aspect = 0;
    LONG width = 0;
    LONG height = 0;
    size_t dataOffset = 0;
    size_t dataSize = 0;
};

class StreamCursor {
public:
    StreamCursor(const std::vector<BYTE>& bytes, size_t position) : m_bytes(bytes), m_position(position) {}
    bool Dword(DWORD& value)
    {
        if (m_position > m_bytes.size() || m_bytes.size() - m_position < 4)
            return false;
        value = ::Dword(m_bytes.data() + m_position);
        m_position += 4;
        return true;
    }
    bool Skip(size_t count)
    {
        if (m_position > m_bytes.size() || m_bytes.size() - m_position < count)
            return false;
        m_position += count;
        return true;
    }
    size_t Position() const { return m_position; }
    size_t Left() const { return m_bytes.size() - m_position; }

private:
    const std::vector<BYTE>& m_bytes;
    size_t m_position;
};

// The fields after the target device; targetDeviceBytes says how many bytes
// the device description takes.
std::optional<Presentation> ReadPresentationFields(const std::vector<BYTE>& stream, size_t afterSize,
                                                   DWORD format, size_t targetDeviceBytes)
{
    StreamCursor cursor(stream, afterSize);
    Presentation p;
    p.format = format;
    DWORD lindex, advf, reserved, width, height, size;
    if (!cursor.Skip(targetDeviceBytes) || !cursor.Dword(p.aspect) || !cursor.Dword(lindex) ||
        !cursor.Dword(advf) || !cursor.Dword(reserved) || !cursor.Dword(width) || !cursor.Dword(height) ||
        !cursor.Dword(size) || size > cursor.Left())
        return std::nullopt;
    p.width = LONG(width);
    p.height = LONG(height);
    p.dataOffset = cursor.Position();
    p.dataSize = size;
    return p;
}

bool HoldsBitmap(const std::vector<BYTE>& stream, const Presentation& p)
{
    DibLayout layout;
    return p.format == kClipboardDib && ParsePackedDib(stream.data() + p.dataOffset, p.dataSize, layout);
}

// A presentation stream whose data are a device-independent bitmap.
std::optional<Presentation> ReadBitmapPresentation(const std::vector<BYTE>& stream)
{
    StreamCursor cursor(stream, 0);
    DWORD marker, format = 0;
    if (!cursor.Dword(marker) || marker == 0)
        return std::nullopt;
    if (marker == 0xFFFFFFFF || marker == 0xFFFFFFFE) {
        if (!cursor.Dword(format))
            return std::nullopt;
    } else if (marker > kMaxFormatNameLength || !cursor.Skip(marker)) {
        return std::nullopt; // a registered format, known by name only
    }
    if (format != kClipboardDib)
        return std::nullopt;
    DWORD deviceSize;
    if (!cursor.Dword(deviceSize) || deviceSize < 4)
        return std::nullopt;
    // The device description follows when the size is above 4; writers
    // differ in whether the size counts its own four bytes, so both
    // readings are tried and the bitmap decides.
    const size_t afterSize = cursor.Position();
    for (size_t deviceBytes : {size_t(deviceSize - 4), size_t(deviceSize)}) {
        auto p = ReadPresentationFields(stream, afterSize, format, deviceBytes);
        if (p && HoldsBitmap(stream, *p))
            return p;
        if (deviceSize == 4)
            break;
    }
    return std::nullopt;
}

HGLOBAL BlockWith(const BYTE* bytes, size_t size)
{
    HGLOBAL block = GlobalAlloc(GHND, size);
    void* data = GlobalLock(block);
    if (!data) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(data, bytes, size);
    GlobalUnlock(block);
    return block;
}

} // namespace

CTovikCntrItem::CTovikCntrItem() = default;

CTovikCntrItem::~CTovikCntrItem()
{
    FreePresentation();
}

void CTovikCntrItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (m_data.size() > 0xFFFFFFFFu)
            throw CArchiveException(CArchiveException::genericException);
        ar << DWORD(m_data.size());
        if (!m_data.empty())
            ar.Write(m_data.data(), UINT(m_data.size()));
        return;
    }
    DWORD size;
    ar >> size;
    ar.CheckRemaining(size, 1);
    std::vector<BYTE> data(size);
    if (size)
        ar.ReadExact(data.data(), size);
    SetData(std::move(data));
}

BOOL CTovikCntrItem::LoadFromFile(CFile& file)
{
    try {
        const LONGLONG left = file.GetLength() - file.GetPosition();
        if (left < 0 || left > LONGLONG(0x7FFFFFFF))
            return FALSE;
        std::vector<BYTE> data(static_cast<size_t>(left));
        size_t done = 0;
        while (done < data.size()) {
            const UINT n = file.Read(data.data() + done, UINT(data.size() - done));
            if (n == 0)
                return FALSE;
            done += n;
        }
        SetData(std::move(data));
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}

BOOL CTovikCntrItem::SaveToFile(CFile& file) const
{
    try {
        if (!m_data.empty())
            file.Write(m_data.data(), UINT(m_data.size()));
        return TRUE;
    } catch (const std::exception&) {
        return FALSE;
    }
}

void CTovikCntrItem::SetData(std::vector<BYTE> data)
{
    m_data = std::move(data);
    FindPresentation();
}

// ---------------------------------------------------------------- the cached picture

void CTovikCntrItem::FreePresentation()
{
    if (m_hPresentation)
        GlobalFree(m_hPresentation);
    m_hPresentation = nullptr;
    m_presentationExtent = SIZE{};
}

void CTovikCntrItem::FindPresentation()
{
    FreePresentation();
    const BYTE* begin = m_data.data();
    const BYTE* end = begin + m_data.size();
    const BYTE* at = begin;
    for (int tries = 0; tries < kMaxStorageCandidates; ++tries, ++at) {
        at = std::search(at, end, std::begin(kStorageSignature), std::end(kStorageSignature));
        if (at == end)
            return;
        CCompoundFileReader storage;
        if (!storage.Open(at, size_t(end - at)))
            continue;
        std::vector<BYTE> chosen;
        Presentation chosenFields;
        for (const CCompoundFileReader::Stream& stream : storage.Streams()) {
            if (!stream.name.starts_with(kPresentationPrefix))
                continue;
            std::vector<BYTE> bytes;
            if (!storage.ReadStream(stream, bytes))
                continue;
            const auto fields = ReadBitmapPresentation(bytes);
            if (!fields)
                continue;
            // The content picture is preferred to an icon or thumbnail.
            if (chosen.empty() || fields->aspect == kAspectContent) {
                chosen = std::move(bytes);
                chosenFields = *fields;
                if (fields->aspect == kAspectContent)
                    break;
            }
        }
        if (chosen.empty())
            continue;
        m_hPresentation = BlockWith(chosen.data() + chosenFields.dataOffset, chosenFields.dataSize);
        if (!m_hPresentation)
            return;
        m_presentationExtent = SIZE{chosenFields.width, chosenFields.height};
        return;
    }
}

BOOL CTovikCntrItem::GetCachedExtent(SIZE& extent) const
{
    if (!m_hPresentation || m_presentationExtent.cx <= 0 || m_presentationExtent.cy <= 0)
        return FALSE;
    extent = m_presentationExtent;
    return TRUE;
}

// ---------------------------------------------------------------- drawing

void CTovikCntrItem::Draw(CDC* dc, const RECT& rect, DWORD) const
{
    if (!dc)
        return;
    if (m_hPresentation) {
        const CSize pixels = GetDibSize(m_hPresentation);
        const RECT source{0, 0, pixels.cx, pixels.cy};
        if (PaintDib(dc->GetSafeHdc(), &rect, m_hPresentation, &source, nullptr))
            return;
    }
    DrawPlaceholder(dc, rect);
}

void CTovikCntrItem::DrawPlaceholder(CDC* dc, const RECT& rect) const
{
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(&rect);
    // A cross from corner to corner inside the frame.
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right - 1, rect.bottom - 1);
    dc->MoveTo(rect.right - 1, rect.top);
    dc->LineTo(rect.left, rect.bottom - 1);
    if (oldPen)
        dc->SelectObject(oldPen);
    if (oldBrush)
        dc->SelectObject(oldBrush);
}
