// ostrel-carried-check FILE...
// Fails unless every file's version is at least the top of the range the
// patch replaces, so that an installed file of that range is really
// replaced by a newer one.
#include "patch/PatchError.h"
#include "patch/PatchTable.h"
#include "patch/ProductVersion.h"

#include <cstdio>

int main(int argc, char** argv)
{
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        try {
            double version = ReadProductVersion(argv[i]);
            if (version < kPatchUpperBound) {
                std::fprintf(stderr, "%s: version %.2f is not above the replaced range (below %.2f)\n", argv[i],
                    version, kPatchUpperBound);
                status = 1;
            }
        } catch (const PatchFailure& failure) {
            std::fprintf(stderr, "%s: %s\n", argv[i], failure.reason.c_str());
            status = 1;
        }
    }
    return status;
}
