// The words of a PDF file with where they stand on their page (points from
// the paper's top left corner), as poppler's pdftotext -bbox reads them:
// for the checks of where a print puts its marks on the paper.
#pragma once

#include "tests/support/ShellOutput.h"

#include <cstdio>
#include <string>
#include <vector>

struct PdfWord {
    int page = 0; // from 1
    std::string text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The order the words come in: poppler's reading order, which groups them
// in blocks by where they stand (a small mark under a letter can make a
// block of its own), or the order the print drew them in.
enum class PdfWordOrder { Reading, Drawn };

inline std::vector<PdfWord> PdfWords(const std::string& path, PdfWordOrder order = PdfWordOrder::Reading)
{
    std::vector<PdfWord> words;
    const std::string raw = order == PdfWordOrder::Drawn ? "-raw " : "";
    const std::string out = ShellOutput("pdftotext " + raw + "-bbox '" + path + "' -");
    int page = 0;
    size_t at = 0;
    while (at < out.size()) {
        size_t end = out.find('\n', at);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(at, end - at);
        at = end + 1;
        if (line.find("<page ") != std::string::npos) {
            ++page;
            continue;
        }
        PdfWord word;
        word.page = page;
        int textAt = 0;
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%n", &word.left,
                        &word.top, &word.right, &word.bottom, &textAt) == 4 &&
            textAt > 0) {
            const size_t close = line.find("</word>", size_t(textAt));
            word.text = line.substr(size_t(textAt), close == std::string::npos ? std::string::npos : close - textAt);
            words.push_back(word);
        }
    }
    return words;
}
