// The carried copies as the build links them, gzip-compressed: unpacked
// whole before a file is replaced, refused when damaged.
#include "PatchTestSupport.h"

#include "patch/CarriedCopy.h"
#include "patch/PatchError.h"
#include "patch/PatchUpdater.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

namespace {

// What "gzip -9 -n" makes of bytes.
std::string Gzip(const std::string& bytes)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A program's bytes: an ELF header, then text that compresses well.
std::string ProgramBytes()
{
    std::string bytes = "\x7f" "ELF\x02\x01\x01";
    bytes += std::string(9, '\0');
    for (int i = 0; i < 4000; ++i)
        bytes += "instruction " + std::to_string(i % 97) + "\n";
    return WithVersionRecord(bytes, "2, 10, 0, 0");
}

std::string Unpack(const std::string& carried) { return UnpackCarriedCopy("#201", carried.data(), carried.size()); }

TEST(CarriedCopy, ACompressedCopyUnpacksToTheProgramAndAPlainOneStandsAsItIs)
{
    const std::string program = ProgramBytes();
    const std::string packed = Gzip(program);
    ASSERT_LT(packed.size(), program.size() / 4);
    EXPECT_TRUE(Unpack(packed) == program);
    EXPECT_TRUE(Unpack(program) == program);
    EXPECT_EQ(Unpack(Gzip("")), "");
}

TEST(CarriedCopy, ADamagedStreamIsUnreadableNeverAShorterFile)
{
    const std::string packed = Gzip(ProgramBytes());
    struct Case {
        const char* name;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"cut in the middle", [](std::string s) { return s.substr(0, s.size() / 2) + s.substr(s.size() - 8); }},
        {"trailer missing", [](std::string s) { return s.substr(0, s.size() - 8); }},
        {"a byte of the data changed", [](std::string s) { s[s.size() / 2] ^= 0x20; return s; }},
        {"check sum changed", [](std::string s) { s[s.size() - 8] ^= 1; return s; }},
        {"stated size one short", [](std::string s) { --s[s.size() - 4]; return s; }},
        {"stated size one over", [](std::string s) { ++s[s.size() - 4]; return s; }},
        {"stated size beyond any stream", [](std::string s) { s[s.size() - 1] = '\x7f'; return s; }},
        {"bytes after the stream", [](std::string s) { return s + "tail"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Unpack(c.damage(packed));
            ADD_FAILURE() << "unpacked";
        } catch (const PatchFailure& failure) {
            EXPECT_EQ(failure.code, kPatchResourceUnreadable);
            EXPECT_NE(failure.reason.find("#201"), std::string::npos) << failure.reason;
        }
    }
}

// Through a run: the installed files receive the unpacked programs; a
// damaged copy stops the patch with error 4 before any file is replaced.
TEST(CarriedCopy, TheRunWritesTheUnpackedCopiesAndStopsAtADamagedOne)
{
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged library copy" : "whole copies");
        FakeInstallation install;
        install.WriteStandardSettings();
        install.InstallOld("2, 5, 0, 0", "2, 5, 0, 0", "2, 5, 0, 0");
        CarriedCopies carried;
        const std::string editor = ProgramBytes() + "editor";
        const std::string library = ProgramBytes() + "library";
        std::string packedLibrary = Gzip(library);
        if (damaged)
            packedLibrary[packedLibrary.size() / 2] ^= 0x20;
        carried.Set(kEditorResource, Gzip(editor));
        carried.Set(kLibraryResource, packedLibrary);
        vako::ui::CScriptedMessageBox boxes;
        CPatchUpdater updater(true);
        EXPECT_EQ(updater.Run(), damaged ? 14 : 0);
        if (damaged) {
            EXPECT_EQ(ReadBytes(install.Editor()), FakeInstallation::OldBytes("vako", "2, 5, 0, 0"));
            EXPECT_EQ(ReadBytes(install.Library()), FakeInstallation::OldBytes("libRuko.so", "2, 5, 0, 0"));
        } else {
            EXPECT_TRUE(ReadBytes(install.Editor()) == editor);
            EXPECT_TRUE(ReadBytes(install.Library()) == library);
            EXPECT_EQ(ReadBytes(install.Launcher()), CarriedCopies::NewBytes("ruko"));
        }
    }
}

} // namespace
