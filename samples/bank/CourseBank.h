// The written course bank: English for the first two years of junior high
// school (course-bank.txt), two textbooks of three lessons, each lesson
// with questions of seven formats. Built into the same databases, picture
// folders and data-disc folder as the generated bank (BankBuilder.h); the
// product installs it as its sample bank.
#pragma once

#include <string>

// The formats of the course bank, by code.
constexpr int kCourseMeaning = 12;        // 語の意味（記述）
constexpr int kCourseSound = 21;          // 発音・アクセント（選択）
constexpr int kCourseWordOrder = 43;      // 語順整序（並べかえ）
constexpr int kCourseBlanks = 52;         // 空所補充（記述）
constexpr int kCourseToJapanese = 62;     // 英文和訳（記述）
constexpr int kCourseToEnglish = 112;     // 和文英訳（記述）
constexpr int kCourseReading = 122;       // 長文読解（記述）

// Writes the course bank into folder (created when missing); with withDisc
// the last question of each format in a lesson is on the data disc. False
// with a message on failure.
bool BuildCourseBank(const std::string& folder, bool withDisc, std::string& error);
