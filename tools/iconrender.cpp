// Build-time helper: renders the hand-drawn SVG icons to the PNG (or ICO)
// files that the resource file compiles in.
// Usage: iconrender <size> <input.svg> <output.png|output.ico> [<input> <output>]...

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

static bool render(const QString &input, const QString &output, int size)
{
    QSvgRenderer renderer(input);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "iconrender: cannot read %s\n", qPrintable(input));
        return false;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();

    QImageWriter writer(output);
    if (!writer.write(image)) {
        std::fprintf(stderr, "iconrender: cannot write %s: %s\n", qPrintable(output),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    // No display is needed to paint into an image, also on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || args.size() % 2 != 0) {
        std::fprintf(stderr, "usage: iconrender <size> <input.svg> <output> [<input> <output>]...\n");
        return 2;
    }
    bool sizeOk = false;
    const int size = args.at(1).toInt(&sizeOk);
    if (!sizeOk || size <= 0 || size > 256) {
        std::fprintf(stderr, "iconrender: size must be 1..256\n");
        return 2;
    }
    for (int i = 2; i + 1 < args.size(); i += 2) {
        if (!render(args.at(i), args.at(i + 1), size))
            return 1;
    }
    return 0;
}
