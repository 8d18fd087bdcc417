#include "BankBenchSupport.h"

#include "samples/bank/BankBuilder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

bool BuildBenchBank(const std::string& folder)
{
    BankOptions options;
    options.books = 10;
    options.questionsPerBook = 5000;
    options.lessons = 10;
    std::string error;
    if (BuildSampleBank(folder, options, error))
        return true;
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
}

double NowMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

double MedianMilliseconds(int runs, const std::function<void()>& body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double start = NowMilliseconds();
        body();
        times.push_back(NowMilliseconds() - start);
    }
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}
