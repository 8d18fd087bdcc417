#include "samples/bank/BankPictures.h"

#include "samples/bank/BankWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

struct Stroke {
    double x1, y1, x2, y2, half;  // a segment and half its thickness
    BankPixel colour;
};

struct Disc {
    double x, y, radius;
};

double DistanceToSegment(double px, double py, const Stroke& s)
{
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((px - s.x1) * dx + (py - s.y1) * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (s.x1 + t * dx), py - (s.y1 + t * dy));
}

bool InsideAny(const std::vector<Disc>& discs, double x, double y, double grow)
{
    for (const Disc& disc : discs)
        if (std::hypot(x - disc.x, y - disc.y) <= disc.radius + grow)
            return true;
    return false;
}

// A segment from the centre (c, c) at the angle of a clock hand.
Stroke Hand(double centre, double turns, double length, double half)
{
    const double angle = turns * 2 * std::numbers::pi;
    return {centre, centre, centre + length * std::sin(angle), centre - length * std::cos(angle), half, {}};
}

const BankPixel kBlack{0, 0, 0};
const BankPixel kWhite{};

bool DrawClock(const std::filesystem::path& path, int hours, int minutes, std::string& error)
{
    const double c = (kBankPictureSize - 1) / 2.0;
    std::vector<Stroke> strokes;
    for (int mark = 0; mark < 12; ++mark) {
        Stroke tick = Hand(c, mark / 12.0, 28, mark % 3 == 0 ? 1.4 : 0.8);
        Stroke inner = Hand(c, mark / 12.0, 24, 0);
        strokes.push_back({inner.x2, inner.y2, tick.x2, tick.y2, tick.half, kBlack});
    }
    strokes.push_back(Hand(c, (hours % 12 + minutes / 60.0) / 12.0, 15, 2.0));
    strokes.push_back(Hand(c, minutes / 60.0, 23, 1.2));
    return WriteBankBitmap(path, kBankPictureSize, kBankPictureSize, [&](int x, int y) {
        const double r = std::hypot(x - c, y - c);
        if ((r >= 29.5 && r <= 31.5) || r <= 2)
            return kBlack;
        for (const Stroke& stroke : strokes)
            if (DistanceToSegment(x, y, stroke) <= stroke.half + 0.5)
                return kBlack;
        return kWhite;
    }, error);
}

bool DrawSun(const std::filesystem::path& path, std::string& error)
{
    const double c = (kBankPictureSize - 1) / 2.0;
    const BankPixel orange{240, 140, 20}, yellow{255, 210, 40};
    std::vector<Stroke> rays;
    for (int ray = 0; ray < 8; ++ray) {
        Stroke outer = Hand(c, ray / 8.0, 29, 1.6);
        Stroke inner = Hand(c, ray / 8.0, 19, 0);
        rays.push_back({inner.x2, inner.y2, outer.x2, outer.y2, outer.half, orange});
    }
    return WriteBankBitmap(path, kBankPictureSize, kBankPictureSize, [&](int x, int y) {
        const double r = std::hypot(x - c, y - c);
        if (r <= 13)
            return yellow;
        if (r <= 15)
            return orange;
        for (const Stroke& stroke : rays)
            if (DistanceToSegment(x, y, stroke) <= stroke.half)
                return orange;
        return kWhite;
    }, error);
}

// A cloud of three discs, outlined, its top at the given row.
const std::vector<Disc> Cloud(double top)
{
    return {{20, top + 22, 11}, {33, top + 15, 14}, {46, top + 22, 10}, {33, top + 25, 9}};
}

bool DrawCloud(const std::filesystem::path& path, bool raining, std::string& error)
{
    const std::vector<Disc> cloud = Cloud(raining ? 2 : 12);
    const BankPixel grey{200, 205, 215}, blue{40, 90, 220};
    std::vector<Stroke> drops;
    if (raining) {
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 2; ++row) {
                const double x = 16 + column * 11 + row * 5, y = 42 + row * 11;
                drops.push_back({x, y, x - 3, y + 7, 1.0, blue});
            }
    }
    return WriteBankBitmap(path, kBankPictureSize, kBankPictureSize, [&](int x, int y) {
        if (InsideAny(cloud, x, y, -1.5))
            return grey;
        if (InsideAny(cloud, x, y, 0.5))
            return BankPixel{60, 60, 70};
        for (const Stroke& stroke : drops)
            if (DistanceToSegment(x, y, stroke) <= stroke.half)
                return blue;
        return kWhite;
    }, error);
}

} // namespace

bool DrawBankPicture(const std::filesystem::path& path, const std::string& spec, std::string& error)
{
    int hours = 0, minutes = 0;
    if (std::sscanf(spec.c_str(), "clock %d:%d", &hours, &minutes) == 2 && hours >= 0 && minutes >= 0 &&
        minutes < 60)
        return DrawClock(path, hours, minutes, error);
    if (spec == "sun")
        return DrawSun(path, error);
    if (spec == "cloud" || spec == "rain")
        return DrawCloud(path, spec == "rain", error);
    error = "no such picture: " + spec;
    return false;
}
