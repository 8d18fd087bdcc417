// The text the paste and reopen benchmarks put into a worksheet: lines of a
// teacher's material, English and Japanese, CR LF after each, as another
// program puts them on the clipboard.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

inline const char16_t* const kPastedLines[] = {
    u"The students in the library were reading books about the history of Japan.",
    u"次の英文を読んで、下線部の意味として最も適切なものを選びなさい。",
    u"If it rains tomorrow, we will stay at home and watch a movie together.",
    u"日本の文化について、あなたの考えを三十語程度の英語で書きなさい。",
    u"She has lived in Tokyo since she was a child, so she knows the city well.",
    u"次の日本文に合うように、（　）に適切な語を入れなさい。",
    u"（1）図書館で本を読んでいた生徒たちは、日本の歴史について学んでいました。",
    u"（2）明日雨が降ったら、私たちは家にいて一緒に映画を見るつもりです。",
};

// The text's size in UTF-8, as the clipboard of another program holds it.
inline size_t Utf8Bytes(std::u16string_view text)
{
    size_t bytes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00) {
            bytes += 4;
            ++i;
        } else {
            bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
        }
    }
    return bytes;
}

// Lines of the material, CR LF after each, until it holds bytes of UTF-8.
inline std::u16string PastedLines(size_t bytes, int& lineCount)
{
    std::u16string text;
    size_t size = 0;
    lineCount = 0;
    for (size_t i = 0; size < bytes; ++i) {
        const std::u16string_view line = kPastedLines[i % std::size(kPastedLines)];
        text.append(line);
        text.append(u"\r\n");
        size += Utf8Bytes(line) + 2;
        ++lineCount;
    }
    return text;
}
