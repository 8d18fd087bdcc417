#include "samples/bank/BankBuilder.h"

#include "samples/bank/BankSchema.h"
#include "samples/bank/BankWriter.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Texts are UTF-8 in the bank; the sources compile narrow literals to code
// page 932, so the Japanese texts here are u8 literals.
std::string U8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

struct Format {
    int code;
    int group;
    int kind;
    std::string name;
    std::string instruction;
    int offered;
};

std::string GroupName(int group)
{
    switch (group) {
    case 10: return U8(u8"単語の意味");
    case 20: return U8(u8"発音・アクセント");
    case 30: return U8(u8"語形変化");
    case 40: return U8(u8"語順整序");
    case 50: return U8(u8"適語補充");
    case 60: return U8(u8"英文和訳");
    case 110: return U8(u8"和文英訳");
    default: return U8(u8"長文読解");
    }
}

std::string KindName(int kind)
{
    switch (kind) {
    case 1: return U8(u8"（選択）");
    case 2: return U8(u8"（記述）");
    default: return U8(u8"（並べ替え）");
    }
}

std::vector<Format> MakeFormats()
{
    std::vector<Format> formats;
    for (int group : kFormatGroups) {
        for (int kind : kFormatKinds) {
            // A few formats are not offered for the automatic choice.
            bool offered = !((group == 60 && kind == 3) || (group == 120 && kind != 1));
            formats.push_back({group + kind, group, kind, GroupName(group) + KindName(kind),
                GroupName(group) + U8(u8"の問題です。次の問いに答えなさい。"), offered ? 1 : 0});
        }
    }
    return formats;
}

// Words tested by the questions: some shared by many formats, some that
// differ only in case or in blanks.
const std::vector<std::string>& Words()
{
    static const std::vector<std::string> words = {"apple", "Apple", " apple", "apple ", "book", "Book", "look after",
        "look  after", "take part in", "Take part in", "run", "ran", "swim", "beautiful", "important", "river",
        "mountain", "library", "yesterday", "tomorrow", "because", "although", "interesting", "difficult", "student",
        "teacher", "friend", "family", "weather", "station", "get up", "look for", "be fond of", "at once",
        "as soon as", "each other", "in front of", "used to", "would like to", "have to"};
    return words;
}

// Every seventh question of a book has a picture in its question text.
bool HasPicture(int sequence, int variant)
{
    return sequence != 0 && variant % 7 == 0;
}

std::string PictureName(int key, int sequence)
{
    return std::to_string(key) + "-" + std::to_string(sequence) + "-01.bmp";
}

// A small picture of the question, drawn as a bitmap: a frame, a band in a
// colour of the question's own and a diagonal stroke.
bool WritePicture(const fs::path& path, int key, int sequence, std::string& error)
{
    constexpr int kWidth = 48, kHeight = 32;
    const BankPixel band{static_cast<unsigned char>(64 + (key * 37) % 192),
        static_cast<unsigned char>(64 + (sequence * 53) % 192),
        static_cast<unsigned char>(64 + ((key + sequence) * 29) % 192)};
    return WriteBankBitmap(path, kWidth, kHeight, [&](int x, int y) {
        const bool frame = x == 0 || y == 0 || x == kWidth - 1 || y == kHeight - 1;
        const bool stroke = x * kHeight / kWidth == y;
        if (frame || stroke)
            return BankPixel{0, 0, 0};
        if (y >= kHeight / 3 && y < 2 * kHeight / 3)
            return band;
        return BankPixel{};
    }, error);
}

// A part's layout as the editor shows it: the question number, the text
// and the pictures of the part element the template is applied to.
std::string Template(const char*)
{
    return "<fo:block-container><fo:block><fo:instream-foreign-object><xsl:copy-of select=\"dno[1]|no[1]\"/>"
           "</fo:instream-foreign-object><fo:inline font-family=\"" + U8(u8"ＭＳ Ｐ明朝") +
           "\" font-size=\"10.5pt\"><xsl:value-of select=\"sp[1]\"/></fo:inline><xsl:for-each select=\"img\">"
           "<fo:external-graphic src=\"{@src}\"/></xsl:for-each></fo:block></fo:block-container>";
}

// The four data fragments and four template fragments of a body.
std::vector<BankWriter::Value> Body(int key, int sequence, const std::string& word, const std::string& instruction,
    int variant)
{
    std::string dai, ran, kai, setsu;
    if (sequence == 0) {
        dai = "<dno/><sp>" + EscapeBankText(instruction) + "</sp>";
        ran = "<dno/><sp>" + U8(u8"解答欄") + "</sp>";  // the header's answer field
        kai = "";                                          // an empty answer
        setsu = "<sp></sp>";
    } else {
        dai = "<no/><sp>" + EscapeBankText(word) + "</sp>";
        if (HasPicture(sequence, variant))
            dai += "<img src=\"" + PictureName(key, sequence) + "\"/>";
        ran = "<no/><sp></sp>";  // the placeholder of an answer field
        kai = variant % 5 == 0 ? "" : "<sp>" + EscapeBankText(word) + "</sp>";
        setsu = "<sp>" + U8(u8"解説：") + EscapeBankText(word) + "</sp>";
    }
    return {key, sequence, dai, ran, kai, setsu, Template("dai"), Template("ran"), Template("kai"),
        Template("setsu")};
}


} // namespace

bool BuildSampleBank(const std::string& folder, const BankOptions& options, std::string& error)
{
    std::mt19937 rng(options.seed);
    auto next = [&](unsigned n) { return static_cast<int>(rng() % n); };

    std::error_code ec;
    fs::path root(folder);
    fs::create_directories(root / "IMAGE", ec);
    fs::path discData = root / kSampleDiscFolder / "DATA";
    if (options.withDisc)
        fs::create_directories(discData / "IMAGE", ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return false;
    }

    BankWriter key, data, disc;
    if (!key.Open(root / "RukoKEY.mdb", kBankKeySchema, error) ||
        !data.Open(root / "RukoDAT.mdb", kBankDataSchema, error) ||
        (options.withDisc && !disc.Open(discData / "RukoDAT.mdb", kBankDataSchema, error)))
        return false;

    if (options.withDisc &&
        !key.Insert("M05", {kSampleDiscNumber, U8(u8"サンプル英語 データディスク")}, error))
        return false;

    const int sections = 3, paragraphs = 2;
    for (int b = 1; b <= options.books; ++b) {
        int book = 10 + b;
        if (!key.Insert("M10", {book, U8(u8"サンプル英語 ") + std::to_string(b) + U8(u8"年")}, error))
            return false;
        for (int lesson = 1; lesson <= options.lessons; ++lesson) {
            if (!key.Insert("M20", {book, lesson, 0, 0, 0, 0, "Lesson " + std::to_string(lesson)}, error))
                return false;
            for (int section = 1; section <= sections; ++section) {
                std::string name = "Section " + std::to_string(lesson) + "-" + std::to_string(section);
                if (!key.Insert("M20", {book, lesson, section, 0, 0, 0, name}, error))
                    return false;
                for (int paragraph = 1; paragraph <= paragraphs; ++paragraph) {
                    if (!key.Insert("M20", {book, lesson, section, paragraph, 0, 0,
                                               name + "-" + std::to_string(paragraph)},
                            error))
                        return false;
                }
            }
        }
    }

    std::vector<Format> formats = MakeFormats();
    std::vector<int> nextSequence(formats.size(), 1);
    for (size_t f = 0; f < formats.size(); ++f) {
        const Format& format = formats[f];
        if (!key.Insert("M25", {format.code, format.name, format.group, format.instruction, format.offered}, error))
            return false;
        // One main question per format; its header row in the first lesson
        // of the first book.
        const int mainKey = MainQuestionKey(format.code);
        if (!key.Insert("M30", {11, 1, 0, 0, 0, 0, mainKey, 0, format.code, format.group, format.instruction, 0, 0, 1,
                                   1.01, 0, 1},
                error) ||
            !key.Insert("M40", Body(mainKey, 0, "", format.instruction, 1), error))
            return false;
        // The long-reading questions of the first kind are numbered from
        // 10001: their bodies are in the key database whatever the path.
        if (format.code == 121)
            nextSequence[f] = 10001;
    }

    const std::vector<std::string>& words = Words();
    for (int b = 1; b <= options.books; ++b) {
        int book = 10 + b;
        for (int i = 0; i < options.questionsPerBook; ++i) {
            size_t f = static_cast<size_t>(i) % formats.size();
            const Format& format = formats[f];
            const int mainKey = MainQuestionKey(format.code);
            int sequence = nextSequence[f]++;
            int lesson = 1 + next(options.lessons);
            int section = 1 + next(sections);
            bool deep = next(4) != 0;
            int paragraph = deep ? 1 + next(paragraphs) : 0;
            int index = deep ? lesson * 10000 + section * 100 + paragraph : lesson * 100 + section;
            int page = 4 + (lesson - 1) * 12 + (section - 1) * 4 + paragraph;
            int line = 1 + next(30);
            double pageLine = page + line / 100.0;
            int level = (int[]){0, 20, 40}[next(3)];
            int target = 1 + next(3);
            int flag = next(10) == 0 ? 1 : 0;
            int pathDraw = next(12);
            int path = pathDraw < 2 ? 0 : (pathDraw == 2 && options.withDisc) ? kSampleDiscNumber : 1 + next(9);
            const std::string& word = words[static_cast<size_t>(next(static_cast<unsigned>(words.size())))];
            if (!key.Insert("M30", {book, lesson, section, paragraph, 0, 0, mainKey, sequence, format.code,
                                       format.group, word, flag, path, index, pageLine, level, target},
                    error))
                return false;
            std::vector<BankWriter::Value> body = Body(mainKey, sequence, word, "", i);
            bool ok = IsBodyInKeyDatabase(mainKey, sequence, path) ? key.Insert("M40", body, error)
                      : path >= 10                                     ? disc.Insert("M50", body, error)
                                                                       : data.Insert("M50", body, error);
            if (!ok)
                return false;
            // The picture where the generator copies it from: the disc's
            // picture folder for a question on the disc.
            const fs::path pictures = path >= 10 ? discData / "IMAGE" : root / "IMAGE";
            if (HasPicture(sequence, i) &&
                !WritePicture(pictures / PictureName(mainKey, sequence), mainKey, sequence, error))
                return false;
        }
    }

    return key.Finish(error) && data.Finish(error) &&
           (!options.withDisc || (disc.Finish(error) && WriteSampleDiscMarker(folder, error)));
}

bool WriteSampleDiscMarker(const std::string& folder, std::string& error)
{
    char marker[32];
    std::snprintf(marker, sizeof marker, "CDINFQ71.%03d", kSampleDiscNumber);
    std::ofstream out(fs::path(folder) / kSampleDiscFolder / marker, std::ios::binary);
    out << kSampleDiscDataFolder << "\r\n";
    if (!out) {
        error = "cannot write the disc marker";
        return false;
    }
    return true;
}

bool DropSchemaIndexes(const std::string& keyDatabase, std::string& error)
{
    sqlite3* database = nullptr;
    if (sqlite3_open(keyDatabase.c_str(), &database) != SQLITE_OK) {
        error = "cannot open " + keyDatabase;
        sqlite3_close(database);
        return false;
    }
    std::vector<std::string> names;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(database, "SELECT name FROM sqlite_master WHERE type='index' AND sql IS NOT NULL", -1,
            &list, nullptr) == SQLITE_OK) {
        while (sqlite3_step(list) == SQLITE_ROW)
            names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    }
    sqlite3_finalize(list);
    names.push_back("");  // then analyse
    bool ok = true;
    for (const std::string& name : names) {
        std::string sql = name.empty() ? "ANALYZE" : "DROP INDEX " + name;
        if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sql + ": " + sqlite3_errmsg(database);
            ok = false;
            break;
        }
    }
    sqlite3_close(database);
    return ok;
}
