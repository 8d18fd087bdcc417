// The generator on the sample bank: an installation with the data disc, a
// generator whose question list the test gives, and the expected text of a
// print written from the templates and the bank's own fragments.
#pragma once

#include "SearchTestSupport.h"

#include "platform/CodePage.h"
#include "search/printgen/PrintDataGenerator.h"
#include "search/printgen/QvpFormatManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

// A generator whose list the test sets; its answer-field column of chosen
// rows may be made a non-string.
class TestGenerator : public CPrintDataGenerator {
public:
    std::vector<SSG_SELECT_QUESTION_SQL> entries;
    std::set<std::pair<int, int>> noAnswerField;  // (key, sequence)
    std::optional<std::string> pictureFolder;
    std::function<BOOL(const CString&)> carryOver, format;
    // The file exactly as the generator assembles it, before the format step.
    void WithoutFormatStep()
    {
        format = [](const CString&) { return TRUE; };
    }
    using CPrintDataGenerator::CopiedSideFiles;
    using CPrintDataGenerator::CopySideFiles;

    void Add(int key, int sequence, int path)
    {
        SSG_SELECT_QUESTION_SQL entry;
        entry.key = key;
        entry.sequence = sequence;
        entry.path = path;
        bool table40 = entry.IsPathZeroOrSpecial();
        entry.clause.Format("WHERE M%dMKEY=%d AND M%dMSEQ=%d", table40 ? 40 : 50, key, table40 ? 40 : 50, sequence);
        entries.push_back(entry);
    }

protected:
    QuestionList& GetQuestionList() override
    {
        m_list.clear();
        for (SSG_SELECT_QUESTION_SQL& entry : entries)
            m_list.push_back(&entry);
        return m_list;
    }
    _variant_t GetPartData(_RecordsetPtr& rs, int part, int table) override
    {
        return WithoutAnswerField(rs, part, table) ? _variant_t() : CPrintDataGenerator::GetPartData(rs, part, table);
    }
    _variant_t GetPartTemplate(_RecordsetPtr& rs, int part, int table) override
    {
        return WithoutAnswerField(rs, part, table) ? _variant_t()
                                                   : CPrintDataGenerator::GetPartTemplate(rs, part, table);
    }
    bool WithoutAnswerField(_RecordsetPtr& rs, int part, int table)
    {
        std::string prefix = table == 40 ? "M40" : "M50";
        return part == 1 && noAnswerField.count({static_cast<int>(rs->GetCollect(prefix + "MKEY").ToLong()),
                                static_cast<int>(rs->GetCollect(prefix + "MSEQ").ToLong())});
    }
    CString GetPictureFolder(BOOL onDisc) override
    {
        return pictureFolder ? CString(Utf8ToAnsi(*pictureFolder).c_str()) : CPrintDataGenerator::GetPictureFolder(onDisc);
    }
    BOOL CarryOverPreviousPrint(const CString& path) override
    {
        return carryOver ? carryOver(path) : CPrintDataGenerator::CarryOverPreviousPrint(path);
    }
    BOOL WriteFormat(const CString& path) override
    {
        return format ? format(path) : CPrintDataGenerator::WriteFormat(path);
    }

private:
    QuestionList m_list;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// UTF-16 LE bytes of code-page text.
inline std::string Le(const std::string& ansi)
{
    std::u16string text = AnsiToUtf16(ansi);
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

inline std::string AnsiOf(const std::string& le)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < le.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(le[i]) | (static_cast<unsigned char>(le[i + 1]) << 8)));
    return Utf16ToAnsi(text);
}

// An installation with the disc in its drive and the bank open.
class GeneratorTest : public Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        WriteMachineSettings(m_settings + "DiscPath=" + Bank() + "/disc/\n" + extraSettings);
        ASSERT_EQ(InitFails(*CPathManager::GetInstance()), -1);
        ASSERT_EQ(CMdbController::GetInstance()->Open(), 1);
    }
    void TearDown() override
    {
        QvpFormatManager::Release();
        CPathManager::GetInstance()->DeleteTempFiles();
        Installation::TearDown();
    }
    std::string Temp() const { return AnsiToUtf8(CPathManager::GetInstance()->GetTempFolder().str()); }
    // A question of the given path kind: 1 installed data database, 12 disc.
    std::pair<int, int> FindQuestion(int pathKind, bool withPicture = false)
    {
        _RecordsetPtr rs;
        CString where;
        where.Format(pathKind == 12 ? "WHERE M30PATH=12 AND M30MSEQ<>0 AND M30MSEQ<10000"
                                    : "WHERE M30PATH BETWEEN 1 AND 9 AND M30MSEQ<>0 AND M30MSEQ<10000");
        EXPECT_EQ(CMdbController::GetInstance()->OpenTable(rs, where, 30, 0, 1), 1);
        for (; !rs->IsEOF(); rs->MoveNext()) {
            int key = rs->GetCollect("M30MKEY").ToLong(), seq = rs->GetCollect("M30MSEQ").ToLong();
            if ((key / 10000) % 10 == 9)
                continue;
            if (!withPicture || Fragment(pathKind, key, seq, "MDAI").find("<img") != std::string::npos)
                return {key, seq};
        }
        ADD_FAILURE() << "no question of path kind " << pathKind;
        return {0, 0};
    }
    // One column of a question's body, as the bank holds it (code page).
    std::string Fragment(int pathKind, int key, int seq, const char* column)
    {
        int table = pathKind == 0 ? 40 : 50;
        CString where;
        where.Format("WHERE M%dMKEY=%d AND M%dMSEQ=%d", table, key, table, seq);
        _RecordsetPtr rs;
        if (pathKind == 12)
            CPathManager::GetInstance()->FindDataDisc(12, "");
        EXPECT_EQ(CMdbController::GetInstance()->OpenTable(rs, where, table, pathKind == 12 ? 1 : 0, 1), 1);
        if (rs->IsEOF())
            return "";
        return Utf16ToAnsi(rs->GetCollect("M" + std::to_string(table) + column).ToText());
    }
    std::string extraSettings;
    TestGenerator generator;
};
