/*
 * Renders a profile chart into memory and returns the finished file's bytes, leaving the writing
 * to the caller. The path only picks the format and appears in the error text. Both branches draw
 * through PaintChart into the same buffer.
 */
#include "ChartImage.h"

#include "model/Error.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

bool EndsInSvg(std::string path)
{
    // tolower takes an unsigned char's value; a plain negative char would be undefined behaviour.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

// The screen's resolution, so text is as large against the chart in the file as in the window.
constexpr int kDotsPerInch = 96;

} // namespace

std::string EncodeChart(const ChartScene& scene, const ChartOverlay& overlay, const QSize& size, const QFont& font,
                        const std::string& path)
{
    // The pointer is dropped, so no cross-hair or readout is drawn; selection and figures stay.
    const ChartOverlay still{std::nullopt, overlay.selection, overlay.figures};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (EndsInSvg(path)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(kDotsPerInch);
        svg.setTitle(QStringLiteral("Profile"));
        QPainter painter(&svg);
        painter.setFont(font);
        PaintChart(painter, size, scene, still);
    } else {
        QImage image(size, QImage::Format_RGB32);
        // PNG stores dots per metre: 96 / 0.0254 is 3779.5, which rounds to 3780.
        image.setDotsPerMeterX(int(kDotsPerInch / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(kDotsPerInch / 0.0254 + 0.5));
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setFont(font);
            PaintChart(painter, size, scene, still);
        }
        if (!image.save(&buffer, "PNG"))
            throw Error("Cannot encode the chart for " + path);
    }
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

} // namespace velmora
