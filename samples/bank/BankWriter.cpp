#include "samples/bank/BankWriter.h"

#include <sqlite3.h>

#include <cstdint>
#include <fstream>

BankWriter::~BankWriter()
{
    for (auto& [table, statement] : m_inserts)
        sqlite3_finalize(statement);
    if (m_db)
        sqlite3_close(m_db);
}

bool BankWriter::Open(const std::filesystem::path& file, const char* schema, std::string& error)
{
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (sqlite3_open(file.string().c_str(), &m_db) != SQLITE_OK ||
        sqlite3_exec(m_db, schema, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = "cannot create " + file.string() + ": " + sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

bool BankWriter::Finish(std::string& error)
{
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(m_db, "ANALYZE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

bool BankWriter::Insert(const std::string& table, const std::vector<Value>& values, std::string& error)
{
    sqlite3_stmt*& statement = m_inserts[table];
    if (!statement) {
        std::string sql = "INSERT INTO " + table + " VALUES(";
        for (size_t i = 0; i < values.size(); ++i)
            sql += i ? ",?" : "?";
        sql += ")";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(m_db);
            return false;
        }
    }
    sqlite3_reset(statement);
    for (size_t i = 0; i < values.size(); ++i) {
        int column = static_cast<int>(i) + 1;
        if (values[i].isText)
            sqlite3_bind_text(statement, column, values[i].text.c_str(), -1, SQLITE_TRANSIENT);
        else if (values[i].isReal)
            sqlite3_bind_double(statement, column, values[i].real);
        else
            sqlite3_bind_int64(statement, column, values[i].number);
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
        error = table + ": " + sqlite3_errmsg(m_db);
        return false;
    }
    return true;
}

std::string EscapeBankText(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

void PutBitmapNumber(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool WriteBankBitmap(const std::filesystem::path& path, int width, int height,
    const std::function<BankPixel(int x, int y)>& pixelAt, std::string& error)
{
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) / 4 * 4;
    constexpr uint32_t kHeaderBytes = 14 + 40;
    constexpr uint32_t kPixelsPerMetre = 3780;  // 96 dots per inch
    std::string bytes = "BM";
    PutBitmapNumber(bytes, kHeaderBytes + rowBytes * uint32_t(height), 4);
    PutBitmapNumber(bytes, 0, 4);
    PutBitmapNumber(bytes, kHeaderBytes, 4);
    for (uint32_t value : {40u, uint32_t(width), uint32_t(height)})
        PutBitmapNumber(bytes, value, 4);
    PutBitmapNumber(bytes, 1, 2);   // planes
    PutBitmapNumber(bytes, 24, 2);  // bits per pixel
    PutBitmapNumber(bytes, 0, 4);   // no compression
    PutBitmapNumber(bytes, 0, 4);   // image size left to the reader
    PutBitmapNumber(bytes, kPixelsPerMetre, 4);
    PutBitmapNumber(bytes, kPixelsPerMetre, 4);
    PutBitmapNumber(bytes, 0, 4);   // no palette
    PutBitmapNumber(bytes, 0, 4);
    for (int y = height - 1; y >= 0; --y) {  // bottom row first
        uint32_t written = 0;
        for (int x = 0; x < width; ++x, written += 3) {
            const BankPixel pixel = pixelAt(x, y);
            bytes += static_cast<char>(pixel.blue);
            bytes += static_cast<char>(pixel.green);
            bytes += static_cast<char>(pixel.red);
        }
        for (; written < rowBytes; ++written)
            bytes += '\0';
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}
