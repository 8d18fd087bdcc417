// Another user's program in a shared folder of that user's own (mode
// 1777): it watches the folder, and the moment a name it is told of
// appears there (any name starting with "." after --dot LINK, or
// --name NAME LINK), renames the entry away and puts a link to LINK in its
// place, as a stranger who owns the folder may. After --every LINK it takes
// every new entry of somebody else's, and puts by turns a link to LINK and
// a folder of its own in its place. Run as that user
// (NameSwapper.h); says "ready" on standard output once it watches, and on
// the end of standard input (or after two minutes, so that it never
// outlives its test) prints how many names it swapped and ends.
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Rule {
    enum class Names { Dotted, One, Every } names;
    std::string name; // for One
    std::string link;
};

constexpr char kAwayMark[] = "~away-";

bool IsSomebodyElses(const std::string& path)
{
    struct stat entry {};
    return lstat(path.c_str(), &entry) == 0 && entry.st_uid != getuid();
}

const Rule* RuleFor(const std::vector<Rule>& rules, const std::string& folder, const std::string& name)
{
    for (const Rule& rule : rules) {
        switch (rule.names) {
        case Rule::Names::Dotted:
            if (name[0] == '.')
                return &rule;
            break;
        case Rule::Names::One:
            if (rule.name == name)
                return &rule;
            break;
        case Rule::Names::Every:
            if (name.rfind(kAwayMark, 0) != 0 && IsSomebodyElses(folder + "/" + name))
                return &rule;
            break;
        }
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    const std::string folder = argv[1];
    std::vector<Rule> rules;
    for (int i = 2; i < argc;) {
        const std::string option = argv[i];
        if (option == "--dot" && i + 1 < argc) {
            rules.push_back({Rule::Names::Dotted, "", argv[i + 1]});
            i += 2;
        } else if (option == "--every" && i + 1 < argc) {
            rules.push_back({Rule::Names::Every, "", argv[i + 1]});
            i += 2;
        } else if (option == "--name" && i + 2 < argc) {
            rules.push_back({Rule::Names::One, argv[i + 1], argv[i + 2]});
            i += 3;
        } else {
            return 2;
        }
    }
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    const std::time_t end = std::time(nullptr) + 120;
    int swapped = 0, away = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    while (std::time(nullptr) < end) {
        pollfd waits[] = {{watch, POLLIN, 0}, {0, POLLIN, 0}};
        if (poll(waits, 2, 1000) < 0)
            break;
        if (waits[1].revents)
            break; // the test is over
        if (!waits[0].revents)
            continue;
        const ssize_t got = read(watch, buffer, sizeof buffer);
        for (ssize_t at = 0; got > 0 && at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->len == 0)
                continue;
            const std::string name = event->name;
            const Rule* rule = RuleFor(rules, folder, name);
            if (!rule)
                continue;
            const std::string path = folder + "/" + name;
            const std::string aside = folder + "/" + kAwayMark + std::to_string(++away);
            if (rename(path.c_str(), aside.c_str()) != 0)
                continue;
            const bool ownFolder = rule->names == Rule::Names::Every && swapped % 2 == 1;
            if (ownFolder ? mkdir(path.c_str(), 0777) == 0 : symlink(rule->link.c_str(), path.c_str()) == 0)
                ++swapped;
        }
    }
    std::printf("%d\n", swapped);
    return 0;
}
