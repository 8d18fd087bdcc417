// Fuzz target: a picture file as the insert-picture command and the print
// file's side files hand one to a picture node. The node loads it through
// the toolkit's image readers, is laid out and drawn on the recording
// device, and writes it out again as its own format would be.
#include "model/CEditGraphic.h"
#include "model/CEditLayoutParams.h"
#include "model/CEditMapper.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"
#include "platform/qt/QtPictureCodec.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A private file for the input and one for the picture written back.
struct ScratchFiles {
    ScratchFiles()
    {
        char pattern[] = "/tmp/vako-fuzz-XXXXXX";
        if (mkdtemp(pattern))
            folder = pattern;
    }
    ~ScratchFiles()
    {
        std::remove(input().c_str());
        std::remove(output().c_str());
        rmdir(folder.c_str());
    }
    std::string input() const { return folder + "/input"; }
    std::string output() const { return folder + "/output"; }
    std::string folder;
};

bool WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    vako::qt::InstallPictureCodec();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ScratchFiles scratch;
    if (scratch.folder.empty() || !WriteInput(scratch.input(), data, size))
        return 0;
    CEditMapper mapper;
    mapper.SetResolution(96, 96, 100);
    CEditGraphic picture;
    if (!picture.LoadFile(scratch.input().c_str(), &mapper))
        return 0;
    CDC dc(std::make_unique<RecordingDCBackend>(), FALSE);
    CEditLayoutParams record;
    picture.Measure(&dc, &mapper, &record);
    picture.Place(&record, FALSE);
    picture.Draw(&dc, &mapper, &record);
    picture.SaveFile(scratch.output().c_str());
    return 0;
}
