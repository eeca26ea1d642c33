// Renders the project pictures from their SVG sources. A source named "<Name.ext>.svg" becomes
// "<Name.ext>" in the output folder, at the size its width and height give, as a GIF or PNG
// file after the extension. The sources draw shapes only, no text, so no display and no font
// is needed.
//
//   render_pictures <source folder> <output folder>

#include "GifWriter.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// Most pictures stand on buttons and window backgrounds of this grey.
constexpr QRgb gifMatte = 0xffefefef;

bool render(const QString &source, const QString &target)
{
    QSvgRenderer svg(source);
    if (!svg.isValid() || svg.defaultSize().isEmpty()) {
        std::fprintf(stderr, "render_pictures: cannot read %s\n", qPrintable(source));
        return false;
    }
    QImage image(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // A fixed resolution keeps the files the same whatever machine renders them.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
    }

    QByteArray data;
    if (target.endsWith(QLatin1String(".gif"))) {
        data = encodeGif(image, gifMatte);
    } else if (target.endsWith(QLatin1String(".png"))) {
        QSaveFile png(target);
        if (png.open(QIODevice::WriteOnly) && image.save(&png, "PNG") && png.commit())
            return true;
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(target));
        return false;
    }
    if (data.isEmpty()) {
        std::fprintf(stderr, "render_pictures: no format for %s\n", qPrintable(target));
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: render_pictures <source folder> <output folder>\n");
        return 2;
    }
    const QDir sources(QFile::decodeName(argv[1]));
    const QDir output(QFile::decodeName(argv[2]));
    if (!QDir().mkpath(output.path()))
        return 1;

    const QStringList names = sources.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        std::fprintf(stderr, "render_pictures: no sources in %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const QString &name : names)
        ok = render(sources.filePath(name), output.filePath(name.chopped(4))) && ok;
    return ok ? 0 : 1;
}
