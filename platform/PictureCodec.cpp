#include "platform/PictureCodec.h"

namespace {

class CNoPictureCodec : public CPictureCodec {
public:
    bool Load(const std::string&, PictureFileData&) override { return false; }
    bool Save(const std::string&, const void*, std::size_t, LONG, LONG) override { return false; }
};

CNoPictureCodec s_noCodec;
CPictureCodec* s_codec = &s_noCodec;

} // namespace

void SetPictureCodec(CPictureCodec* codec)
{
    s_codec = codec ? codec : &s_noCodec;
}

CPictureCodec& GetPictureCodec()
{
    return *s_codec;
}
