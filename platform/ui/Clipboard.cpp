#include "platform/ui/Clipboard.h"

#include "platform/CodePage.h"
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtPictureCodec.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

std::vector<std::string>& RegisteredNames()
{
    static std::vector<std::string> names;
    return names;
}

// Text up to its terminating zero (or the block's end).
QString UnicodeText(const std::vector<BYTE>& bytes)
{
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    text.resize(std::min(text.size(), text.find(u'\0')));
    return QString::fromStdU16String(text);
}

// Plain text offered as UTF-8 under its MIME name with the character set
// ("text/plain;charset=utf-8", spelt as a program likes). The toolkit takes
// the X names UTF8_STRING, STRING and TEXT and a bare text/plain for
// text/plain, but a program offering only this name would give no text.
bool IsUtf8PlainTextName(const QString& format)
{
    QString name = format.toLower();
    name.remove(u' ');
    return name == u"text/plain;charset=utf-8" || name == u"text/plain;charset=\"utf-8\"";
}

QString Utf8PlainTextFormat(const QMimeData& data)
{
    for (const QString& format : data.formats()) {
        if (IsUtf8PlainTextName(format))
            return format;
    }
    return {};
}

bool HasPlainText(const QMimeData& data)
{
    return data.hasText() || !Utf8PlainTextFormat(data).isEmpty();
}

// The text under whichever name it came: UTF-8 under the named character
// set first, else as the toolkit reads text/plain.
QString PlainText(const QMimeData& data)
{
    if (const QString format = Utf8PlainTextFormat(data); !format.isEmpty())
        return QString::fromUtf8(data.data(format));
    return data.text();
}

QClipboard* Clipboard()
{
    vako::qt::EnsureWidgetApplication();
    return QGuiApplication::clipboard();
}

} // namespace

UINT RegisterClipboardFormatA(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    std::vector<std::string>& names = RegisteredNames();
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        found = names.insert(names.end(), name);
    return kFirstRegisteredFormat + UINT(found - names.begin());
}

std::string ClipboardMimeType(UINT format)
{
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return "text/plain";
    case CF_DIB: return "image/png";
    default: break;
    }
    const std::vector<std::string>& names = RegisteredNames();
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names.size())
        return {};
    std::string type = "application/x-";
    for (char c : names[format - kFirstRegisteredFormat])
        type += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return type;
}

COleDataSource::~COleDataSource()
{
    for (auto& [format, block] : m_blocks)
        GlobalFree(block);
}

void COleDataSource::CacheGlobalData(UINT format, HGLOBAL block)
{
    auto found = m_blocks.find(format);
    if (found != m_blocks.end())
        GlobalFree(found->second);
    m_blocks[format] = block;
}

BOOL COleDataSource::SetClipboard()
{
    auto* data = new QMimeData;
    bool any = false;
    for (const auto& [format, block] : m_blocks) {
        const std::vector<BYTE> bytes = GlobalBytes(block);
        if (format == CF_UNICODETEXT) {
            data->setText(UnicodeText(bytes));
        } else if (format == CF_TEXT) {
            const std::string ansi(bytes.begin(), std::find(bytes.begin(), bytes.end(), BYTE(0)));
            data->setText(QString::fromStdU16String(AnsiToUtf16(ansi)));
        } else if (format == CF_DIB) {
            const QImage image = vako::qt::PackedDibToImage(bytes.data(), bytes.size());
            if (image.isNull())
                continue;
            data->setImageData(image);
        } else {
            const std::string type = ClipboardMimeType(format);
            if (type.empty())
                continue;
            data->setData(QString::fromStdString(type),
                          QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        }
        any = true;
    }
    if (!any) {
        delete data;
        return FALSE;
    }
    Clipboard()->setMimeData(data);
    return TRUE;
}

BOOL COleDataObject::AttachClipboard()
{
    m_attached = Clipboard() != nullptr;
    return m_attached;
}

BOOL COleDataObject::IsDataAvailable(UINT format) const
{
    const QMimeData* data = m_attached ? Clipboard()->mimeData() : nullptr;
    if (!data)
        return FALSE;
    switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return HasPlainText(*data);
    case CF_DIB: return data->hasImage();
    default: {
        const std::string type = ClipboardMimeType(format);
        return !type.empty() && data->hasFormat(QString::fromStdString(type));
    }
    }
}

HGLOBAL COleDataObject::GetGlobalData(UINT format) const
{
    if (!IsDataAvailable(format))
        return nullptr;
    const QMimeData* data = Clipboard()->mimeData();
    switch (format) {
    case CF_UNICODETEXT: {
        const std::u16string text = PlainText(*data).toStdU16String();
        return GlobalAllocCopy(text.c_str(), (text.size() + 1) * sizeof(char16_t));
    }
    case CF_TEXT: {
        const std::string text = Utf16ToAnsi(PlainText(*data).toStdU16String());
        return GlobalAllocCopy(text.c_str(), text.size() + 1);
    }
    case CF_DIB: {
        LONG bitCount = 0;
        const std::vector<BYTE> dib = vako::qt::ImageToPackedDib(qvariant_cast<QImage>(data->imageData()), bitCount);
        return dib.empty() ? nullptr : GlobalAllocCopy(dib.data(), dib.size());
    }
    default: {
        const QByteArray bytes = data->data(QString::fromStdString(ClipboardMimeType(format)));
        return GlobalAllocCopy(bytes.constData(), size_t(bytes.size()));
    }
    }
}
