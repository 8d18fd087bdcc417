// Saves the X screen, or a rectangle of it, as a PNG file; makes a picture
// of one colour; tells whether one picture shows inside another; waits for
// a window to finish painting:
//   vako-screen-grab <file.png> [x y width height]
//   vako-screen-grab --fill <file.png> <width> <height> <rrggbb>
//   vako-screen-grab --contains <whole.png> <part.png> [margin]
// (exit 0 when every pixel of part, less margin pixels at each edge, stands
// somewhere in whole, each colour within a small tolerance, 1 when not).
//   vako-screen-grab --still <window> [<file.png> [x y width height]]
// waits until the window (its X id; 0 for the whole screen) has looked the
// same for a while, then saves the screen (or the rectangle) when a file
// is named.
//   vako-screen-grab --after <window> -- <command> [argument...]
// runs the command (a click, a key), waits for the window to change (for
// a few seconds at most: some clicks change nothing that shows) and then
// to look the same for a while. Both give up after VAKO_WAIT_SECONDS (60)
// and say so, exiting 1.
// Used by the real-window checks under a virtual display: a picture, or
// the next click, waits for the program to have drawn what the last input
// made, not for a fixed time.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStringList>
#include <QThread>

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

// How long a window must look the same to count as drawn: well above the
// time one paint takes, below half the caret's blink (0.5 s), so a window
// with a blinking caret is still between two blinks.
constexpr qint64 kStillMilliseconds = 300;
constexpr unsigned long kLookEveryMilliseconds = 40;
// How long a command's effect may take to show before it is taken to
// change nothing on the screen.
constexpr qint64 kChangeMilliseconds = 3000;

qint64 WaitBoundMilliseconds()
{
    const char* seconds = std::getenv("VAKO_WAIT_SECONDS");
    const long bound = seconds ? std::atol(seconds) : 0;
    return (bound > 0 ? bound : 60) * 1000;
}

QImage Look(QScreen* screen, WId window)
{
    return screen->grabWindow(window).toImage();
}

// Until the window's picture differs from before, for at most limit ms;
// whether it did.
bool WaitForChange(QScreen* screen, WId window, const QImage& before, qint64 limit)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limit) {
        if (Look(screen, window) != before)
            return true;
        QThread::msleep(kLookEveryMilliseconds);
    }
    return false;
}

// Until the window's picture has stayed the same for kStillMilliseconds;
// false (said on standard error) when it is still changing at the bound.
bool WaitForStill(QScreen* screen, WId window)
{
    QElapsedTimer clock, still;
    clock.start();
    still.start();
    QImage last = Look(screen, window);
    while (still.elapsed() < kStillMilliseconds) {
        if (clock.elapsed() > WaitBoundMilliseconds()) {
            std::fprintf(stderr, "vako-screen-grab: gave up after %lld s waiting for window 0x%llx to stop changing\n",
                         static_cast<long long>(clock.elapsed() / 1000), static_cast<unsigned long long>(window));
            return false;
        }
        QThread::msleep(kLookEveryMilliseconds);
        QImage now = Look(screen, window);
        if (now != last) {
            last = std::move(now);
            still.restart();
        }
    }
    return true;
}

bool Save(QScreen* screen, const char* path, char** rectangle)
{
    const QPixmap picture = rectangle ? screen->grabWindow(0, std::atoi(rectangle[0]), std::atoi(rectangle[1]),
                                                           std::atoi(rectangle[2]), std::atoi(rectangle[3]))
                                      : screen->grabWindow(0);
    return picture.save(QString::fromLocal8Bit(path), "PNG");
}

int Still(QScreen* screen, WId window, const char* path, char** rectangle)
{
    const bool still = WaitForStill(screen, window);
    if (path && !Save(screen, path, rectangle))
        return 1;
    return still ? 0 : 1;
}

int After(QScreen* screen, WId window, char** command)
{
    const QImage before = Look(screen, window);
    QStringList arguments;
    for (char** argument = command + 1; *argument; ++argument)
        arguments << QString::fromLocal8Bit(*argument);
    const int status = QProcess::execute(QString::fromLocal8Bit(command[0]), arguments);
    if (status != 0) {
        std::fprintf(stderr, "vako-screen-grab: %s exited with %d\n", command[0], status);
        return status < 0 ? 1 : status;
    }
    WaitForChange(screen, window, before, kChangeMilliseconds);
    return WaitForStill(screen, window) ? 0 : 1;
}

WId WindowArgument(const char* text)
{
    return static_cast<WId>(std::strtoull(text, nullptr, 0));
}

} // namespace

int main(int argc, char** argv)
{
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--contains") == 0)
        return Contains(argv[2], argv[3], argc == 5 ? std::atoi(argv[4]) : 0);
    if (argc == 6 && std::strcmp(argv[1], "--fill") == 0)
        return Fill(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argv[5]);
    const bool still = argc >= 3 && std::strcmp(argv[1], "--still") == 0 && (argc == 3 || argc == 4 || argc == 8);
    const bool after = argc >= 5 && std::strcmp(argv[1], "--after") == 0 && std::strcmp(argv[3], "--") == 0;
    if (!still && !after && argc != 2 && argc != 6) {
        std::fprintf(stderr, "usage: vako-screen-grab <file.png> [x y width height]\n"
                             "       vako-screen-grab --fill <file.png> <width> <height> <rrggbb>\n"
                             "       vako-screen-grab --contains <whole.png> <part.png> [margin]\n"
                             "       vako-screen-grab --still <window> [<file.png> [x y width height]]\n"
                             "       vako-screen-grab --after <window> -- <command> [argument...]\n");
        return 2;
    }
    QGuiApplication application(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    if (still)
        return Still(screen, WindowArgument(argv[2]), argc >= 4 ? argv[3] : nullptr, argc == 8 ? argv + 4 : nullptr);
    if (after)
        return After(screen, WindowArgument(argv[2]), argv + 4);
    return Save(screen, argv[1], argc == 6 ? argv + 2 : nullptr) ? 0 : 1;
}
