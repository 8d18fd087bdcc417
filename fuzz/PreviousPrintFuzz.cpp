// Fuzz target of a previous print as the re-search reads it: its page
// format and part layouts (the format reader), then the carry-over into a
// small generated print (the reflector's preparation and carrying; nothing
// is saved).
#include "search/printgen/QvpFormatReader.h"
#include "search/printgen/QvpReflector.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace {

const char kNewPrint[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><print><MondaiID2>0,0,0,0,0,0,11,0,0 0,0,0,0,0,0,11,1,0</MondaiID2>"
    "<dmon><mon><dai><sp>a</sp></dai><ran/><kai/><setsu/></mon><smon><dai><sp>b</sp><img src=\"11-1-01.jpg\"/></dai>"
    "<ran/><kai/><setsu/></smon></dmon><xsl:stylesheet xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
    "xmlns:fo=\"http://www.w3.org/1999/XSL/Format\" version=\"1.0\"><xsl:template match=\"/\"><fo:root>"
    "<fo:layout-master-set><fo:simple-page-master page-height=\"297mm\" page-width=\"210mm\" master-name=\"P\">"
    "<fo:region-body column-count=\"1\"/></fo:simple-page-master><fo:page-sequence-master master-name=\"S\">"
    "<fo:single-page-master-reference master-reference=\"B\"/></fo:page-sequence-master></fo:layout-master-set>"
    "<fo:page-sequence master-reference=\"S\"><fo:static-content flow-name=\"kimei-region\"/>"
    "<fo:flow flow-name=\"xsl-region-body\"><xsl:apply-templates select=\"/print/dmon[1]/mon/dai\"/>"
    "<xsl:apply-templates select=\"/print/dmon[1]/smon[1]/dai\"/></fo:flow></fo:page-sequence></fo:root>"
    "</xsl:template><xsl:template match=\"/print/dmon[1]/mon/dai\"><fo:block-container/></xsl:template>"
    "<xsl:template match=\"/print/dmon[1]/smon[1]/dai\"><fo:block-container/></xsl:template></xsl:stylesheet></print>";

std::string TempFile(const std::string& bytes)
{
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/previous-print-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return {};
    close(fd);
    std::ofstream(name.data(), std::ios::binary) << bytes;
    return name.data();
}

// Carries from the previous print without saving anything.
class DryReflector : public QvpReflector {
public:
    bool Run(const char* previous, const char* fresh)
    {
        bool done = Prepare(previous, fresh) && CarryAll();
        Finish(nullptr);
        return done;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string previous = TempFile(std::string(reinterpret_cast<const char*>(data), size));
    static const std::string fresh = TempFile(kNewPrint);
    if (previous.empty() || fresh.empty())
        return 0;
    QvpFormatReader reader;
    int count = 0;
    if (reader.CountParts(previous.c_str(), &count, nullptr, nullptr) > 0) {
        PageFormat format;
        std::vector<PartLayout> layouts(static_cast<size_t>(count));
        reader.ReadAll(previous.c_str(), &format, layouts.data(), count);
    }
    DryReflector().Run(previous.c_str(), fresh.c_str());
    unlink(previous.c_str());
    return 0;
}
