#include "platform/File.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

TEST(MemFile, GrowsSeeksAndReadsBack)
{
    CMemFile file;
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6);
    file.Seek(2, CFile::begin);
    file.Write("XY", 2);
    file.SeekToBegin();
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 6u);
    EXPECT_STREQ(buffer, "abXYef");
    EXPECT_EQ(file.Read(buffer, 8), 0u);
    EXPECT_THROW(file.Seek(-1, CFile::begin), CFileException);
}

// An archive of a large selection is written a few bytes at a time: each
// time the block moves its bytes are copied, so the moves must not grow with
// the length (with a fixed step they were one per kilobyte written).
TEST(MemFile, WrittenInSmallPiecesMovesItsBlockFewTimes)
{
    CMemFile file;
    const BYTE piece[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const BYTE* block = nullptr;
    int moves = 0;
    for (int i = 0; i < 400000; ++i) {
        file.Write(piece, sizeof piece);
        if (file.Data().data() != block) {
            block = file.Data().data();
            ++moves;
        }
    }
    EXPECT_EQ(file.GetLength(), 4000000);
    EXPECT_LE(moves, 40);
    EXPECT_EQ(file.Data()[3999999], 10);
}

TEST(DiskFile, OpensByShiftJisNameAndRoundTrips)
{
    char dir[] = "/tmp/vako-file-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // 明朝.txt in the program's code page; the file system sees UTF-8.
    const std::string ansiName = std::string(dir) + "/\x96\xbe\x92\xa9.txt";
    CFile file;
    ASSERT_TRUE(file.Open(ansiName.c_str(), CFile::modeCreate | CFile::modeWrite));
    file.Write("hello", 5);
    file.Close();

    const std::string utf8Name = std::string(dir) + "/" + reinterpret_cast<const char*>(u8"明朝.txt");
    ASSERT_TRUE(file.OpenUtf8(utf8Name, CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 5);
    char buffer[6] = {};
    EXPECT_EQ(file.Read(buffer, 5), 5u);
    EXPECT_STREQ(buffer, "hello");
    file.Close();

    EXPECT_FALSE(file.Open((std::string(dir) + "/missing").c_str(), CFile::modeRead));
    std::remove(utf8Name.c_str());
    rmdir(dir);
}
