// Saves the whole screen of the current X display as a PNG: the real-window check's screenshot.
// With X, Y and EXPECTED.png it also says whether the screen shows that picture with its top
// left corner at (X, Y): exit 0 when every pixel matches, 3 when not; with SCALE the expected
// picture is taken with each pixel a block of SCALE x SCALE. With --colour RRGGBB and a
// rectangle it says whether any pixel there has that colour: exit 0 when one has, 3 when none.
// Usage: grab-screen OUT.png [X Y EXPECTED.png [SCALE] | --colour RRGGBB X Y W H]
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const bool colour = argc == 8 && qstrcmp(argv[2], "--colour") == 0;
    if (argc != 2 && argc != 5 && argc != 6 && !colour) {
        std::fprintf(stderr, "usage: grab-screen OUT.png [X Y EXPECTED.png [SCALE] | --colour RRGGBB X Y W H]\n");
        return 2;
    }
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]), "PNG"))
        return 1;
    if (argc == 2)
        return 0;
    if (colour) {
        const QRgb wanted = 0xFF000000u | QString::fromLocal8Bit(argv[3]).toUInt(nullptr, 16);
        const QRect area(QString::fromLocal8Bit(argv[4]).toInt(), QString::fromLocal8Bit(argv[5]).toInt(),
                         QString::fromLocal8Bit(argv[6]).toInt(), QString::fromLocal8Bit(argv[7]).toInt());
        const QImage shown = shot.toImage().copy(area).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (shown.pixel(x, y) == wanted)
                    return 0;
        std::fprintf(stderr, "grab-screen: no pixel of colour %s in %dx%d at (%d, %d)\n", argv[3], area.width(),
                     area.height(), area.x(), area.y());
        return 3;
    }

    QImage expected = QImage(QString::fromLocal8Bit(argv[4])).convertToFormat(QImage::Format_RGB32);
    if (expected.isNull()) {
        std::fprintf(stderr, "grab-screen: cannot read %s\n", argv[4]);
        return 1;
    }
    if (argc == 6) {
        const int scale = QString::fromLocal8Bit(argv[5]).toInt();
        expected = expected.scaled(expected.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    const QPoint at(QString::fromLocal8Bit(argv[2]).toInt(), QString::fromLocal8Bit(argv[3]).toInt());
    const QImage shown = shot.toImage().copy(QRect(at, expected.size())).convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    if (differing == 0)
        return 0;
    std::fprintf(stderr, "grab-screen: %d of %lld pixels differ at (%d, %d)\n", differing,
                 static_cast<long long>(expected.width()) * expected.height(), at.x(), at.y());
    return 3;
}
