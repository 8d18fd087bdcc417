#include "platform/PictureCodec.h"

#include "platform/RegularFile.h"

namespace {

class CNoPictureCodec : public CPictureCodec {
public:
    bool Decode(const BYTE*, std::size_t, PictureFileData&) override { return false; }
    bool Save(const std::string&, const void*, std::size_t, LONG, LONG) override { return false; }
};

CNoPictureCodec s_noCodec;
CPictureCodec* s_codec = &s_noCodec;

} // namespace

bool CPictureCodec::Load(const std::string& path, PictureFileData& picture)
{
    const std::optional<std::string> bytes = vako::ReadDocumentPart(path, kMaxPictureFileBytes);
    return bytes && Decode(reinterpret_cast<const BYTE*>(bytes->data()), bytes->size(), picture);
}

void SetPictureCodec(CPictureCodec* codec)
{
    s_codec = codec ? codec : &s_noCodec;
}

CPictureCodec& GetPictureCodec()
{
    return *s_codec;
}
