// The written course bank as the search reads it: two textbooks of three
// lessons, every lesson with every format's questions twice over, each
// body where its path sends the search, answer fields drawn as boxes or
// blanks, the pictures where the print generator copies them from.
#include "SearchTestSupport.h"

#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

// Texts are UTF-8 in the bank; narrow literals are code page 932.
std::string Utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

class Database {
public:
    explicit Database(const std::string& path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
    }
    ~Database() { sqlite3_close(m_db); }
    // Every row of a query, each column as text.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) const
    {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const unsigned char* text = sqlite3_column_text(statement, i);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3* m_db = nullptr;
};

constexpr int kFormats[] = {kCourseMeaning, kCourseSound, kCourseWordOrder, kCourseBlanks, kCourseToJapanese,
    kCourseToEnglish, kCourseReading};

struct Body {
    std::string parts[4];      // question, answer field, answer, explanation data
    std::string templates[4];  // and their layouts
};

// A question's body from the database its key row's path names.
Body ReadBody(int key, int sequence, int path)
{
    const std::string bank = CourseBank();
    const bool inKey = IsBodyInKeyDatabase(key, sequence, path);
    const std::string file = inKey ? bank + "/RukoKEY.mdb"
                             : path >= 10 ? bank + "/disc/DATA/RukoDAT.mdb"
                                          : bank + "/RukoDAT.mdb";
    const std::string table = inKey ? "M40" : "M50";
    Database database(file);
    auto rows = database.Rows("SELECT * FROM " + table + " WHERE " + table + "MKEY=" + std::to_string(key) + " AND " +
                              table + "MSEQ=" + std::to_string(sequence));
    Body body;
    EXPECT_EQ(rows.size(), 1u) << key << "-" << sequence << " in " << file;
    if (rows.size() == 1)
        for (int part = 0; part < 4; ++part) {
            body.parts[part] = rows[0][size_t(2 + part)];
            body.templates[part] = rows[0][size_t(6 + part)];
        }
    return body;
}

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Count(const std::string& text, const std::string& pattern)
{
    std::regex re(pattern);
    return int(std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator()));
}

// The highest index the layout names of an element ("sp", "cyukai", "img").
int HighestIndex(const std::string& layout, const std::string& element)
{
    std::regex re("[\"{/]" + element + "\\[(\\d+)\\]");
    int highest = 0;
    for (std::sregex_iterator it(layout.begin(), layout.end(), re), end; it != end; ++it)
        highest = std::max(highest, std::stoi((*it)[1].str()));
    return highest;
}

// The text of a part's data: its runs and in-sentence answers joined.
std::string TextOf(const std::string& data)
{
    static const std::regex tags("<[^>]*>");
    return std::regex_replace(data, tags, "");
}

TEST(CourseBank, TwoTextbooksOfThreeLessonsEachWithEveryFormatTwiceOver)
{
    Database key(CourseBank() + "/RukoKEY.mdb");
    EXPECT_EQ(key.Rows("SELECT M10SKEY FROM M10 ORDER BY 1"),
        (std::vector<std::vector<std::string>>{{"11"}, {"12"}}));
    EXPECT_EQ(key.Rows("SELECT COUNT(*) FROM M20 WHERE M20MK2=0"), (std::vector<std::vector<std::string>>{{"6"}}));
    // Enough for two patterns of one lesson alone: four questions of each
    // format (two passages), none of them sharing its tested word with
    // another of the lesson.
    for (int book : {11, 12}) {
        for (int lesson = 1; lesson <= 3; ++lesson) {
            for (int code : kFormats) {
                const std::string where = "FROM Q_M30_QUESTION WHERE M30SKEY=" + std::to_string(book) +
                                          " AND M30MK1=" + std::to_string(lesson) + " AND M30MSYU=" +
                                          std::to_string(code);
                auto rows = key.Rows("SELECT COUNT(*), COUNT(DISTINCT TRIM(M30TEXT)) " + where);
                const std::string wanted = code == kCourseReading ? "2" : "4";
                EXPECT_EQ(rows[0], (std::vector<std::string>{wanted, wanted}))
                    << "book " << book << " lesson " << lesson << " format " << code;
                // Each question sits under its lesson in the contents.
                EXPECT_TRUE(key.Rows("SELECT 1 " + where + " AND M30INDEX/10000<>M30MK1").empty());
            }
        }
    }
    // Every format offered for the automatic choice, of the type its code names.
    EXPECT_TRUE(key.Rows("SELECT 1 FROM M25 WHERE M25TAISHO=0 OR M25DMTYPE<>M25MSYU-M25MSYU%10").empty());
}

TEST(CourseBank, HeaderRowsAreKeyedApartFromTheirFormatCodes)
{
    Database key(CourseBank() + "/RukoKEY.mdb");
    for (int code : kFormats) {
        // The statement the random selection reads a format's header with.
        auto headers = key.Rows("SELECT M30MKEY FROM M30 WHERE M30MSYU=" + std::to_string(code) + " AND M30MSEQ=0");
        ASSERT_EQ(headers.size(), 1u) << code;
        EXPECT_EQ(headers[0][0], std::to_string(MainQuestionKey(code)));
        EXPECT_NE(headers[0][0], std::to_string(code));
        // Its questions carry the header's key.
        EXPECT_TRUE(key.Rows("SELECT 1 FROM M30 WHERE M30MSYU=" + std::to_string(code) +
                             " AND M30MKEY<>" + headers[0][0])
                        .empty());
    }
}

// Every question's body is where its path sends the search, its layout
// names only what its data holds, and it has an answer and an explanation;
// the formats' answer fields are boxes, or blanks in the sentences.
TEST(CourseBank, BodiesAreWhereTheSearchLooksAndCompleteWithAnswers)
{
    Database key(CourseBank() + "/RukoKEY.mdb");
    std::map<int, int> onDisc;
    const std::string answerFieldWord = Utf8(u8"解答欄");
    for (const auto& row : key.Rows("SELECT M30MKEY, M30MSEQ, M30PATH, M30MSYU FROM M30 ORDER BY M30MSYU, M30MSEQ")) {
        const int mainKey = std::stoi(row[0]), sequence = std::stoi(row[1]), path = std::stoi(row[2]);
        const int code = std::stoi(row[3]);
        const std::string name = row[3] + "/" + row[1];
        const Body body = ReadBody(mainKey, sequence, path);
        if (path >= 10)
            ++onDisc[code];
        for (int part = 0; part < 4; ++part) {
            const std::string& data = body.parts[part];
            const std::string& layout = body.templates[part];
            EXPECT_EQ(data.find(answerFieldWord), std::string::npos) << name;
            EXPECT_LE(HighestIndex(layout, "sp"), Count(data, "<sp[ >]")) << name << " part " << part;
            EXPECT_LE(HighestIndex(layout, "cyukai"), Count(data, "<cyukai>")) << name << " part " << part;
            EXPECT_LE(HighestIndex(layout, "img"), Count(data, "<img ")) << name << " part " << part;
            EXPECT_EQ(Count(layout, "<fo:block-container>"), 1) << name << " part " << part;
        }
        const bool boxes = Count(body.templates[1], "border-style=\"solid\"") > 0;
        EXPECT_EQ(boxes, code != kCourseBlanks) << name;
        if (sequence == 0) {
            EXPECT_NE(body.parts[0].find("<dno/>"), std::string::npos) << name;
            continue;
        }
        EXPECT_EQ(body.parts[0].rfind("<no/>", 0), 0u) << name;
        EXPECT_FALSE(TextOf(body.parts[2]).empty()) << name;
        EXPECT_FALSE(TextOf(body.parts[3]).empty()) << name;
        // A blank question's answers stand in its sentence.
        if (code == kCourseBlanks) {
            EXPECT_GE(Count(body.parts[0], "<cyukai><sp>[^<]+</sp></cyukai>"), 1) << name;
        }
    }
    // Some of every format but the passages reach the data disc.
    for (int code : kFormats) {
        if (code != kCourseReading) {
            EXPECT_GT(onDisc[code], 0) << code;
        }
    }
}

// The questions as an English teacher reads them, in the texts the print
// shows. A pronunciation question names each sound as school dictionaries
// give it, and marks a word that reads two ways with the reading meant;
// the passages, sentences and translations say what their questions ask.
TEST(CourseBank, QuestionsReadRightToAnEnglishTeacher)
{
    Database key(CourseBank() + "/RukoKEY.mdb");
    // Words whose o school dictionaries give as [ɔ(ː)], not [ɑ].
    const std::regex openO(R"(\b(dog|long|song|soft|off|often|coffee|cost|lost|wrong|strong)\b)");
    // Words that read two ways: a mark in （ ） must follow them.
    const std::regex twoReadings(Utf8(u8R"(\b(live|read|use|close|lead|wind|tear)\b(?!（))"));
    const std::string othersOpenA = Utf8(u8"ほかは [ɑ]");
    for (const auto& row : key.Rows("SELECT M30MKEY, M30MSEQ, M30PATH FROM M30 WHERE M30MSEQ<>0 AND M30MSYU=" +
                                    std::to_string(kCourseSound))) {
        const Body body = ReadBody(std::stoi(row[0]), std::stoi(row[1]), std::stoi(row[2]));
        const std::string question = TextOf(body.parts[0]);
        const std::string name = row[0] + "/" + row[1] + ": " + question;
        EXPECT_FALSE(std::regex_search(question, twoReadings)) << name;
        if (TextOf(body.parts[3]).find(othersOpenA) != std::string::npos) {
            EXPECT_FALSE(std::regex_search(question, openO)) << name;
        }
    }
    struct Reading {
        int key, sequence, part;
        const char8_t* reads;
        const char8_t* never;
    };
    const Reading readings[] = {
        {MainQuestionKey(kCourseReading), 1, 0, u8"Please be my friend.", u8"my friends."},
        // 問3 asks what the writer bought at the museum.
        {MainQuestionKey(kCourseReading), 7, 0, u8"At the museum, I bought some postcards", nullptr},
        {MainQuestionKey(kCourseToJapanese), 23, 2, u8"トムはお父さんと同じくらい背が高いです。", u8"背の高さ"},
    };
    for (const Reading& reading : readings) {
        auto rows = key.Rows("SELECT M30PATH FROM M30 WHERE M30MKEY=" + std::to_string(reading.key) +
                             " AND M30MSEQ=" + std::to_string(reading.sequence));
        ASSERT_EQ(rows.size(), 1u) << reading.key << "/" << reading.sequence;
        const std::string text =
            TextOf(ReadBody(reading.key, reading.sequence, std::stoi(rows[0][0])).parts[reading.part]);
        EXPECT_NE(text.find(Utf8(reading.reads)), std::string::npos) << text;
        if (reading.never) {
            EXPECT_EQ(text.find(Utf8(reading.never)), std::string::npos) << text;
        }
    }
}

TEST(CourseBank, PicturesAreDrawnWhereTheGeneratorCopiesThem)
{
    Database key(CourseBank() + "/RukoKEY.mdb");
    int pictures = 0, discPictures = 0;
    const std::regex source("<img src=\"([^\"]+)\"/>");
    for (const auto& row : key.Rows("SELECT M30MKEY, M30MSEQ, M30PATH FROM M30 WHERE M30MSEQ<>0")) {
        const int mainKey = std::stoi(row[0]), sequence = std::stoi(row[1]), path = std::stoi(row[2]);
        const std::string data = ReadBody(mainKey, sequence, path).parts[0];
        for (std::sregex_iterator it(data.begin(), data.end(), source), end; it != end; ++it) {
            const std::string name = (*it)[1].str();
            // The generator copies KEY-SEQ-01 and on from the disc's
            // picture folder for a question on the disc.
            EXPECT_EQ(name, row[0] + "-" + row[1] + "-01.bmp");
            const fs::path folder = path >= 10 ? fs::path(CourseBank()) / "disc/DATA/IMAGE"
                                               : fs::path(CourseBank()) / "IMAGE";
            const std::string bytes = ReadFileBytes((folder / name).string());
            ASSERT_GT(bytes.size(), 54u) << folder / name;
            EXPECT_EQ(bytes.substr(0, 2), "BM");
            EXPECT_EQ(bytes.substr(18, 8), std::string("\x40\0\0\0\x40\0\0\0", 8));  // 64 x 64
            ++pictures;
            discPictures += path >= 10;
        }
    }
    EXPECT_GE(pictures, 6);
    EXPECT_GE(discPictures, 1);
}

} // namespace
