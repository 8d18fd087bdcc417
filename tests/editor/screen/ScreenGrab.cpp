// Saves the X screen, or a rectangle of it, as a PNG file; makes a picture
// of one colour; tells whether one picture shows inside another:
//   vako-screen-grab <file.png> [x y width height]
//   vako-screen-grab --fill <file.png> <width> <height> <rrggbb>
//   vako-screen-grab --contains <whole.png> <part.png> [margin]
// (exit 0 when every pixel of part, less margin pixels at each edge, stands
// somewhere in whole, each colour within a small tolerance, 1 when not).
// Used by the real-window checks of the editor under a virtual display.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTolerance = 8;

bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= kTolerance && std::abs(qGreen(a) - qGreen(b)) <= kTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kTolerance;
}

bool ShowsAt(const QImage& whole, const QImage& part, int left, int top)
{
    for (int y = 0; y < part.height(); ++y) {
        const auto* wholeRow = reinterpret_cast<const QRgb*>(whole.constScanLine(top + y)) + left;
        const auto* partRow = reinterpret_cast<const QRgb*>(part.constScanLine(y));
        for (int x = 0; x < part.width(); ++x) {
            if (!Near(wholeRow[x], partRow[x]))
                return false;
        }
    }
    return true;
}

int Contains(const char* wholePath, const char* partPath, int margin)
{
    const QImage whole = QImage(QString::fromLocal8Bit(wholePath)).convertToFormat(QImage::Format_RGB32);
    QImage part = QImage(QString::fromLocal8Bit(partPath)).convertToFormat(QImage::Format_RGB32);
    if (margin > 0)
        part = part.copy(margin, margin, part.width() - 2 * margin, part.height() - 2 * margin);
    if (whole.isNull() || part.isNull()) {
        std::fprintf(stderr, "vako-screen-grab: cannot read %s or %s\n", wholePath, partPath);
        return 2;
    }
    for (int top = 0; top + part.height() <= whole.height(); ++top) {
        for (int left = 0; left + part.width() <= whole.width(); ++left) {
            if (ShowsAt(whole, part, left, top))
                return 0;
        }
    }
    return 1;
}

int Fill(const char* path, int width, int height, const char* colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QRgb(0xFF000000u | std::strtoul(colour, nullptr, 16)));
    return picture.save(QString::fromLocal8Bit(path), "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--contains") == 0)
        return Contains(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 0);
    if (argc == 6 && std::strcmp(argv[1], "--fill") == 0)
        return Fill(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    if (argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: vako-screen-grab <file.png> [x y width height]\n"
                             "       vako-screen-grab --fill <file.png> <width> <height> <rrggbb>\n"
                             "       vako-screen-grab --contains <whole.png> <part.png> [margin]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    QPixmap picture = argc == 6 ? screen->grabWindow(0, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                                                     std::atoi(argv[5]))
                                : screen->grabWindow(0);
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
