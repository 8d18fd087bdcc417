// Headless LibreOffice's PDF of a document, for the checks that read what
// LibreOffice makes of the exported documents.
#pragma once

#include "ExportWorksheet.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

inline std::filesystem::path SourceTestsFolder()
{
    return std::filesystem::path(VAKO_TEST_DATA_DIR).parent_path().parent_path();
}

// Converts document to a PDF file of the same name in folder, with a
// profile of its own in folder/profile made ready by the shared profile
// script (tests/support), which spares LibreOffice its start-up self-tests.
// environment is put before the command (NAME=value ...).
inline bool ConvertToPdfWithLibreOffice(const std::string& folder, const std::string& document,
                                        const std::string& environment = std::string())
{
    const std::string profile = folder + "/profile";
    const std::string script = (SourceTestsFolder() / "support" / "LibreOfficeProfile.sh").string();
    return ShellCommand("bash '" + script + "' '" + profile + "'") &&
           ShellCommand("cd '" + folder + "' && " + environment + " soffice -env:UserInstallation=file://" +
                        profile + " --headless --convert-to pdf --outdir . '" + document + "' > /dev/null 2>&1");
}

// A fontconfig file in folder that reads the machine's configuration and
// then the face aliases the package installs beside it, as an installed
// suite's machine does.
inline std::string FontConfigAsInstalled(const std::string& folder)
{
    const std::string aliases =
        (SourceTestsFolder().parent_path() / "packaging" / "fontconfig" / "65-vako-japanese-faces.conf").string();
    const std::string file = folder + "/fonts.conf";
    std::ofstream(file) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                        << "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                        << "  <include>" << aliases << "</include>\n</fontconfig>\n";
    return file;
}

// pdffonts' list of the faces LibreOffice embeds in its PDF of document
// (written beside it in folder), on a machine with the suite installed;
// nothing when LibreOffice or pdffonts is not installed, empty when the PDF
// cannot be made.
inline std::optional<std::string> FacesLibreOfficeEmbeds(const std::string& folder, const std::string& document)
{
    if (!ShellCommand("command -v soffice > /dev/null 2>&1 && command -v pdffonts > /dev/null 2>&1"))
        return std::nullopt;
    const std::string pdf = folder + "/" + std::filesystem::path(document).stem().string() + ".pdf";
    const std::string list = pdf + ".fonts";
    const std::string fontConfig = "FONTCONFIG_FILE='" + FontConfigAsInstalled(folder) + "'";
    if (!ConvertToPdfWithLibreOffice(folder, document, fontConfig) || !ShellCommand("pdffonts '" + pdf + "' > '" + list + "'"))
        return std::string();
    return ReadWholeFile(list);
}
