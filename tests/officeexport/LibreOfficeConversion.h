// Headless LibreOffice's PDF of a document, for the checks that read what
// LibreOffice makes of the exported documents.
#pragma once

#include "ExportWorksheet.h"

#include <filesystem>
#include <optional>
#include <string>

// Converts document to a PDF file of the same name in folder, with a
// profile of its own in folder/profile made ready by the shared profile
// script (tests/support), which spares LibreOffice its start-up self-tests.
inline bool ConvertToPdfWithLibreOffice(const std::string& folder, const std::string& document)
{
    const std::string profile = folder + "/profile";
    const std::filesystem::path tests = std::filesystem::path(VAKO_TEST_DATA_DIR).parent_path().parent_path();
    const std::string script = (tests / "support" / "LibreOfficeProfile.sh").string();
    return ShellCommand("bash '" + script + "' '" + profile + "'") &&
           ShellCommand("cd '" + folder + "' && soffice -env:UserInstallation=file://" + profile +
                        " --headless --convert-to pdf --outdir . '" + document + "' > /dev/null 2>&1");
}

// pdffonts' list of the faces LibreOffice embeds in its PDF of document
// (written beside it in folder); nothing when LibreOffice or pdffonts is
// not installed, empty when the PDF cannot be made.
inline std::optional<std::string> FacesLibreOfficeEmbeds(const std::string& folder, const std::string& document)
{
    if (!ShellCommand("command -v soffice > /dev/null 2>&1 && command -v pdffonts > /dev/null 2>&1"))
        return std::nullopt;
    const std::string pdf = folder + "/" + std::filesystem::path(document).stem().string() + ".pdf";
    const std::string list = pdf + ".fonts";
    if (!ConvertToPdfWithLibreOffice(folder, document) || !ShellCommand("pdffonts '" + pdf + "' > '" + list + "'"))
        return std::string();
    return ReadWholeFile(list);
}
