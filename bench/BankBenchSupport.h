// What the question-bank benchmarks share: the 50,000-question bank (10
// books of 5,000, 24 formats, 10 lessons each) and timing.
#pragma once

#include <functional>
#include <string>

// Builds the bank into folder; false with a message on standard error.
bool BuildBenchBank(const std::string& folder);
// A monotonic clock in milliseconds.
double NowMilliseconds();
// The median time of runs calls of body, in milliseconds.
double MedianMilliseconds(int runs, const std::function<void()>& body);
