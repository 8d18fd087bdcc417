#include "samples/bank/CourseBank.h"

#include "samples/bank/BankBuilder.h"
#include "samples/bank/BankPictures.h"
#include "samples/bank/BankSchema.h"
#include "samples/bank/BankWriter.h"
#include "samples/bank/CourseBankText.h"
#include "samples/bank/PartFragments.h"

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Style = PartFragments::Style;

// Texts are UTF-8 in the bank; the sources compile narrow literals to code
// page 932, so the Japanese texts here are u8 literals.
std::string Text(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

// One record of course-bank.txt: its letter and its fields.
struct CourseRecord {
    char kind = 0;
    std::vector<std::string> fields;
    int line = 0;
};

struct CourseReading {
    CourseRecord passage;
    std::vector<CourseRecord> questions;
    std::string explanation;
};

struct CourseLesson {
    int number = 0;
    std::string title;
    std::map<char, std::vector<CourseRecord>> items;  // by letter, in file order
    std::vector<CourseReading> readings;
};

struct CourseBook {
    int key = 0;
    std::string name;
    std::vector<CourseLesson> lessons;
};

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t bar; (bar = line.find(" | ", start)) != std::string::npos; start = bar + 3)
        fields.push_back(Trim(line.substr(start, bar - start)));
    fields.push_back(Trim(line.substr(start)));
    return fields;
}

// The number of fields each letter's records carry (at least; a blank
// question may add a picture).
int FieldCount(char kind)
{
    switch (kind) {
    case 'M': case 'E': case 'J': return 4;
    case 'F': return 4;
    case 'O': return 5;
    case 'P': return 7;
    case 'R': return 3;
    case 'Q': return 3;
    case 'X': return 2;
    default: return 0;
    }
}

bool ParseCourse(std::vector<CourseBook>& books, std::string& error)
{
    std::istringstream in(kCourseBankText);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = "course-bank.txt:" + std::to_string(number) + ": ";
        std::vector<std::string> fields = SplitFields(line);
        if (line.rfind("@book ", 0) == 0 && fields.size() == 2) {
            books.push_back({std::atoi(fields[0].c_str() + 6), fields[1], {}});
            continue;
        }
        if (line.rfind("@lesson ", 0) == 0 && fields.size() == 2 && !books.empty()) {
            books.back().lessons.push_back({std::atoi(fields[0].c_str() + 8), fields[1], {}, {}});
            continue;
        }
        const char kind = line[0];
        if (books.empty() || books.back().lessons.empty() || line.size() < 2 || line[1] != ' ' ||
            FieldCount(kind) == 0 || fields.size() < size_t(FieldCount(kind))) {
            error = where + "not a record";
            return false;
        }
        fields.erase(fields.begin());
        CourseLesson& lesson = books.back().lessons.back();
        CourseRecord record{kind, fields, number};
        if (kind == 'R') {
            lesson.readings.push_back({record, {}, ""});
        } else if (kind == 'Q' || kind == 'X') {
            if (lesson.readings.empty()) {
                error = where + "a reading question without its passage";
                return false;
            }
            if (kind == 'Q')
                lesson.readings.back().questions.push_back(record);
            else
                lesson.readings.back().explanation = fields[0];
        } else {
            lesson.items[kind].push_back(record);
        }
    }
    if (books.empty()) {
        error = "course-bank.txt holds no book";
        return false;
    }
    return true;
}

// ---- formats ------------------------------------------------------------------------------

struct CourseFormat {
    int code;
    char letter;  // the records of course-bank.txt it is made from
    const char8_t* name;
    const char8_t* instruction;
    int target;  // 1 word, 2 idiom, 3 grammar
};

const std::vector<CourseFormat>& CourseFormats()
{
    static const std::vector<CourseFormat> formats = {
        {kCourseMeaning, 'M', u8"語の意味（記述）", u8"次の英語の意味を日本語で書きなさい。", 1},
        {kCourseSound, 'P', u8"発音・アクセント（選択）",
            u8"下線部の発音がほかの3つと異なるものを1つ選び、記号で答えなさい。", 1},
        {kCourseWordOrder, 'O', u8"語順整序（並べかえ）",
            u8"日本語に合うように、（　）内の語を並べかえて、全文を書きなさい。", 3},
        {kCourseBlanks, 'F', u8"空所補充（記述）", u8"日本語に合うように、（　）に適する語を1語ずつ書きなさい。", 3},
        {kCourseToJapanese, 'E', u8"英文和訳（記述）", u8"次の英文を日本語に直しなさい。", 3},
        {kCourseToEnglish, 'J', u8"和文英訳（記述）", u8"次の日本文を英語に直しなさい。", 3},
        {kCourseReading, 'R', u8"長文読解（記述）", u8"次の英文を読んで、あとの問いに答えなさい。", 3},
    };
    return formats;
}

const std::string kIndent = Text(u8"\u3000\u3000");

std::string WideSpaces(int count)
{
    std::string spaces;
    for (int i = 0; i < count; ++i)
        spaces += Text(u8"\u3000");
    return spaces;
}

// The answer field a format's questions share: boxes as wide as the
// answers, or nothing where the blanks stand in the sentences. The widest
// fits a column of a two-column A4 print, indented.
PartFragments AnswerField(int code)
{
    PartFragments field;
    auto box = [&field](int width) { field.Add(WideSpaces(width), Style::Box); };
    switch (code) {
    case kCourseBlanks:
        return field;
    case kCourseMeaning:
        field.Add(kIndent);
        box(12);
        break;
    case kCourseSound:
        field.Add(kIndent);
        box(4);
        break;
    case kCourseReading:
        field.Add(kIndent + Text(u8"問1"));
        box(10);
        field.Add(Text(u8"　問2"));
        box(14);
        field.NewLine();
        field.Add(kIndent + Text(u8"問3"));
        box(28);
        break;
    default:
        field.Add(kIndent);
        box(28);
        break;
    }
    return field;
}

// ---- questions ----------------------------------------------------------------------------

// One question's parts and what the key database says of it.
struct CourseQuestion {
    PartFragments dai{PartFragments::Number::Sub};
    PartFragments kai;
    PartFragments setsu;
    std::string word;     // M30TEXT
    std::string picture;  // a picture spec, or empty
};

// Walks text whose marked stretches stand between open and close: plain
// gets each stretch outside them (empty ones too), marked each inside.
void SplitMarked(const std::string& text, char open, char close,
    const std::function<void(const std::string&)>& plain, const std::function<void(const std::string&)>& marked)
{
    size_t start = 0;
    for (;;) {
        const size_t from = text.find(open, start);
        const size_t to = from == std::string::npos ? from : text.find(close, from);
        if (to == std::string::npos) {
            plain(text.substr(start));
            return;
        }
        plain(text.substr(start, from - start));
        marked(text.substr(from + 1, to - from - 1));
        start = to + 1;
    }
}

// Text with [..] around the stretches to underline.
void AddUnderlined(PartFragments& part, const std::string& text)
{
    SplitMarked(text, '[', ']', [&](const std::string& plain) { if (!plain.empty()) part.Add(plain); },
        [&](const std::string& marked) { part.Add(marked, Style::Underlined); });
}

// Text with {..} around the blanks, each in （ ）; returns the blanks'
// answers.
std::vector<std::string> AddWithBlanks(PartFragments& part, const std::string& text)
{
    std::vector<std::string> answers;
    bool first = true;
    SplitMarked(text, '{', '}',
        [&](const std::string& plain) {
            part.Add((first ? "" : Text(u8"）")) + plain);
            first = false;
        },
        [&](const std::string& answer) {
            part.Add(Text(u8"（"));
            answers.push_back(answer);
            part.AddBlank(answer);
        });
    return answers;
}

std::string Unbracketed(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '[' && c != ']')
            out += c;
    return out;
}

void AddAnswer(CourseQuestion& question, const std::string& answer, const std::string& explanation)
{
    question.kai.Add(kIndent);
    question.kai.Add(answer, Style::Answer);
    question.setsu.Add(kIndent + Text(u8"〔解説〕") + explanation, Style::Explanation);
}

CourseQuestion MakeQuestion(const CourseRecord& record)
{
    const std::vector<std::string>& f = record.fields;
    CourseQuestion q;
    switch (record.kind) {
    case 'M':
        q.dai.Add(" " + f[0]);
        q.word = f[0];
        AddAnswer(q, f[1], f[2]);
        break;
    case 'P': {
        static const char8_t* const kLabels[] = {u8" ア ", u8"　イ ", u8"　ウ ", u8"　エ "};
        static const char8_t* const kLetters[] = {u8"ア", u8"イ", u8"ウ", u8"エ"};
        for (int i = 0; i < 4; ++i) {
            q.dai.Add(Text(kLabels[i]));
            AddUnderlined(q.dai, f[size_t(i)]);
            if (f[4] == Text(kLetters[i]))
                q.word = Unbracketed(f[size_t(i)]);
        }
        AddAnswer(q, f[4], f[5]);
        break;
    }
    case 'F': {
        q.dai.Add(" " + f[0]);
        if (f.size() > 3)
            q.picture = f[3];
        q.dai.NewLine();
        q.dai.Add(kIndent);
        std::string joined;
        for (const std::string& answer : AddWithBlanks(q.dai, f[1]))
            joined += (joined.empty() ? "" : ", ") + answer;
        q.word = joined;
        AddAnswer(q, joined, f[2]);
        break;
    }
    case 'O':
        q.dai.Add(" " + f[0]);
        q.dai.NewLine();
        q.dai.Add(kIndent + f[1]);
        q.word = f[2];
        AddAnswer(q, f[2], f[3]);
        break;
    case 'E':
    case 'J':
        q.dai.Add(" " + f[0]);
        q.word = f[0];
        AddAnswer(q, f[1], f[2]);
        break;
    default:
        break;
    }
    return q;
}

CourseQuestion MakeReading(const CourseReading& reading)
{
    CourseQuestion q;
    q.dai.Add(" " + reading.passage.fields[0], Style::Instruction);
    q.dai.NewLine();
    q.dai.Add(kIndent + reading.passage.fields[1]);
    std::string answers;
    for (const CourseRecord& question : reading.questions) {
        q.dai.NewLine();
        q.dai.Add(kIndent + question.fields[0]);
        const std::string label = question.fields[0].substr(0, question.fields[0].find(' '));
        answers += (answers.empty() ? "" : Text(u8"　")) + label + " " + question.fields[1];
    }
    q.word = reading.passage.fields[0];
    AddAnswer(q, answers, reading.explanation);
    return q;
}

// ---- the bank -----------------------------------------------------------------------------

// Where a question's body goes: the first of each format in a lesson in
// the key database, the last on the data disc, the others in the
// installed data database.
int PathOf(int index, int count, bool withDisc)
{
    if (index == 0)
        return 0;
    if (index == count - 1 && withDisc && count > 2)
        return kSampleDiscNumber;
    return 1;
}

class CourseBankWriter {
public:
    CourseBankWriter(const fs::path& root, bool withDisc) : m_root(root), m_withDisc(withDisc) {}

    bool Open(std::string& error)
    {
        std::error_code ec;
        fs::create_directories(m_root / "IMAGE", ec);
        if (m_withDisc)
            fs::create_directories(DiscData() / "IMAGE", ec);
        if (ec) {
            error = "cannot create " + m_root.string() + ": " + ec.message();
            return false;
        }
        return m_key.Open(m_root / "RukoKEY.mdb", kBankKeySchema, error) &&
               m_data.Open(m_root / "RukoDAT.mdb", kBankDataSchema, error) &&
               (!m_withDisc || m_disc.Open(DiscData() / "RukoDAT.mdb", kBankDataSchema, error)) &&
               (!m_withDisc ||
                   m_key.Insert("M05", {kSampleDiscNumber, Text(u8"サニーロード英語 データディスク")}, error));
    }

    bool WriteContents(const CourseBook& book, std::string& error)
    {
        if (!m_key.Insert("M10", {book.key, book.name}, error))
            return false;
        for (const CourseLesson& lesson : book.lessons) {
            if (!m_key.Insert("M20", {book.key, lesson.number, 0, 0, 0, 0,
                                         "Lesson " + std::to_string(lesson.number) + Text(u8"　") + lesson.title},
                    error))
                return false;
            for (int part = 1; part <= kParts; ++part) {
                const std::string name = "Part " + std::to_string(part);
                if (!m_key.Insert("M20", {book.key, lesson.number, part, 0, 0, 0, name}, error) ||
                    !m_key.Insert("M20", {book.key, lesson.number, part, 1, 0, 0, name + Text(u8"　本文")}, error) ||
                    !m_key.Insert("M20", {book.key, lesson.number, part, 2, 0, 0, name + Text(u8"　練習")}, error))
                    return false;
            }
        }
        return true;
    }

    // A format's row in M25 and its main question's header row.
    bool WriteFormat(const CourseFormat& format, int firstBook, std::string& error)
    {
        const int group = format.code - format.code % 10;
        const int key = MainQuestionKey(format.code);
        PartFragments dai(PartFragments::Number::Main);
        dai.Add(Text(format.instruction), Style::Instruction);
        const PartFragments ran = AnswerField(format.code), none;
        return m_key.Insert("M25", {format.code, Text(format.name), group, Text(format.instruction), 1}, error) &&
               m_key.Insert("M30", {firstBook, 1, 0, 0, 0, 0, key, 0, format.code, group, Text(format.instruction), 0,
                                       0, 1, 6.01, 0, format.target},
                   error) &&
               m_key.Insert("M40", {key, 0, dai.Data(), ran.Data(), none.Data(), none.Data(), dai.Template(),
                                       ran.Template(), none.Template(), none.Template()},
                   error);
    }

    // The questions of one format in one lesson.
    bool WriteQuestions(const CourseFormat& format, int book, const CourseLesson& lesson,
        const std::vector<CourseQuestion>& questions, std::string& error)
    {
        const int group = format.code - format.code % 10;
        const int key = MainQuestionKey(format.code);
        const int count = int(questions.size());
        for (int i = 0; i < count; ++i) {
            const CourseQuestion& q = questions[size_t(i)];
            const bool onText = format.letter == 'M' || format.letter == 'P' || format.letter == 'R';
            const int part = format.letter == 'R' ? 2 + i % 2 : 1 + i % kParts;
            const int paragraph = onText ? 1 : 2;
            const int index = lesson.number * 10000 + part * 100 + paragraph;
            const int page = 6 + (lesson.number - 1) * 10 + (part - 1) * 3 + (paragraph - 1);
            const double pageLine = page + (2 + 4 * (i % 6)) / 100.0;
            static const int kLevels[] = {0, 20, 20, 40};
            const int level = kLevels[i % 4];
            const int target = format.letter == 'M' && q.word.find(' ') != std::string::npos ? 2 : format.target;
            const int path = PathOf(i, count, m_withDisc);
            const int sequence = ++m_sequences[format.code];
            PartFragments dai = q.dai;
            const std::string pictureFile = std::to_string(key) + "-" + std::to_string(sequence) + "-01.bmp";
            if (!q.picture.empty()) {
                dai.Add(" ");
                dai.AddPicture(pictureFile, kBankPictureMillimetres);
            }
            const PartFragments ran = AnswerField(format.code);
            const std::vector<BankWriter::Value> body = {key, sequence, dai.Data(), ran.Data(), q.kai.Data(),
                q.setsu.Data(), dai.Template(), ran.Template(), q.kai.Template(), q.setsu.Template()};
            const bool inKey = IsBodyInKeyDatabase(key, sequence, path);
            if (!m_key.Insert("M30", {book, lesson.number, part, paragraph, 0, 0, key, sequence, format.code, group,
                                         q.word, 0, path, index, pageLine, level, target},
                    error) ||
                !(inKey ? m_key.Insert("M40", body, error)
                        : (path >= 10 ? m_disc : m_data).Insert("M50", body, error)))
                return false;
            // The picture where the print generator copies it from.
            const fs::path pictures = path >= 10 ? DiscData() / "IMAGE" : m_root / "IMAGE";
            if (!q.picture.empty() && !DrawBankPicture(pictures / pictureFile, q.picture, error))
                return false;
        }
        return true;
    }

    bool Finish(std::string& error)
    {
        return m_key.Finish(error) && m_data.Finish(error) &&
               (!m_withDisc || (m_disc.Finish(error) && WriteSampleDiscMarker(m_root.string(), error)));
    }

private:
    static constexpr int kParts = 3;
    fs::path DiscData() const { return m_root / kSampleDiscFolder / "DATA"; }

    fs::path m_root;
    bool m_withDisc;
    BankWriter m_key, m_data, m_disc;
    std::map<int, int> m_sequences;  // the last sequence of each format
};

} // namespace

bool BuildCourseBank(const std::string& folder, bool withDisc, std::string& error)
{
    std::vector<CourseBook> books;
    if (!ParseCourse(books, error))
        return false;
    CourseBankWriter writer(folder, withDisc);
    if (!writer.Open(error))
        return false;
    for (const CourseBook& book : books)
        if (!writer.WriteContents(book, error))
            return false;
    for (const CourseFormat& format : CourseFormats()) {
        if (!writer.WriteFormat(format, books.front().key, error))
            return false;
        for (const CourseBook& book : books) {
            for (const CourseLesson& lesson : book.lessons) {
                std::vector<CourseQuestion> questions;
                if (format.letter == 'R') {
                    for (const CourseReading& reading : lesson.readings)
                        questions.push_back(MakeReading(reading));
                } else {
                    auto found = lesson.items.find(format.letter);
                    if (found != lesson.items.end())
                        for (const CourseRecord& record : found->second)
                            questions.push_back(MakeQuestion(record));
                }
                if (!writer.WriteQuestions(format, book.key, lesson, questions, error))
                    return false;
            }
        }
    }
    return writer.Finish(error);
}
