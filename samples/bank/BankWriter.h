// Writes the rows of one bank database (a new SQLite file made from a
// schema, filled in one transaction) and the bitmap files of the bank's
// pictures. Shared by the generated bank and the written course bank.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class BankWriter {
public:
    BankWriter() = default;
    BankWriter(const BankWriter&) = delete;
    BankWriter& operator=(const BankWriter&) = delete;
    ~BankWriter();

    // Replaces file with a new database made from schema and opens a
    // transaction. False with a message on failure.
    bool Open(const std::filesystem::path& file, const char* schema, std::string& error);
    // Commits and analyses the database.
    bool Finish(std::string& error);

    // One value of a row: an integer, a real or a text.
    struct Value {
        bool isText = false;
        long long number = 0;
        double real = 0;
        bool isReal = false;
        std::string text;
        Value(long long n) : number(n) {}
        Value(int n) : number(n) {}
        Value(double r) : real(r), isReal(true) {}
        Value(std::string t) : isText(true), text(std::move(t)) {}
    };
    // Inserts one row into table, the values in column order.
    bool Insert(const std::string& table, const std::vector<Value>& values, std::string& error);

private:
    sqlite3* m_db = nullptr;
    // One prepared insert per table; finalized before the database closes.
    std::map<std::string, sqlite3_stmt*> m_inserts;
};

// Text made safe for a bank's XML fragments (&, <, > and " escaped).
std::string EscapeBankText(const std::string& text);

// Red, green, blue of one pixel.
struct BankPixel {
    unsigned char red = 255, green = 255, blue = 255;
};

// Writes a 24-bit bitmap file of width x height pixels at 96 dots per
// inch, each pixel from pixelAt(x, y) with y counted from the top.
bool WriteBankBitmap(const std::filesystem::path& path, int width, int height,
    const std::function<BankPixel(int x, int y)>& pixelAt, std::string& error);
