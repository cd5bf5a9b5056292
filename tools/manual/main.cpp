// Builds the user manual PDF from its HTML source and the screenshots.
// Usage: hb752-manual <source.html> <output.pdf> [picture folder ...]
#include "manualdocument.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The build runs without a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen in this constructor, so the variable has to be set before it. Fonts
    // and text layout need the application object to exist.
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: hb752-manual <source.html> <output.pdf> [picture folder ...]\n");
        return 2;
    }
    const QString sourcePath = args.at(1);
    const QString outputPath = args.at(2);
    QStringList folders = args.mid(3);
    // The source's own folder comes last, so a picture of the same name in a folder from the
    // command line wins.
    folders.append(QFileInfo(sourcePath).absolutePath());

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "hb752-manual: cannot read %s\n", qPrintable(sourcePath));
        return 1;
    }
    const QString html = QString::fromUtf8(source.readAll());

    // A failed run leaves the previous manual in place rather than half a PDF.
    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "hb752-manual: cannot write %s\n", qPrintable(outputPath));
        return 1;
    }

    bool printed = false;
    int pages = 0;
    QStringList missing;
    {
        // The inner scope ends the writer's use of the output before commit(). The document keeps
        // a pointer to the writer, so it is declared later and destroyed first.
        QPdfWriter writer(&output);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 16, 20, 14), QPageLayout::Millimeter);
        // Page size, margins and resolution have to be set before build(), which measures the
        // device. A4 is 210 mm wide; less two margins of 20 mm, 170 mm remain, about 2008 units at
        // 300 dpi.
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("HB752 Software User Manual"));
        writer.setCreator(QStringLiteral("HB752"));

        ManualDocument document(folders);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(10);
        document.setDefaultFont(font);
        document.build(html, &writer, QStringLiteral("HB752 Software User Manual"));
        printed = document.print();
        pages = document.pages();
        missing = document.missingImages();
    }
    // When printing failed, commit() is not called and QSaveFile discards its temporary file.
    if (!printed || !output.commit()) {
        std::fprintf(stderr, "hb752-manual: writing %s failed\n", qPrintable(outputPath));
        return 1;
    }

    // A missing picture only warns and the exit code stays 0, as the PDF shows a placeholder
    // there.
    for (const QString &name : qAsConst(missing))
        std::fprintf(stderr, "hb752-manual: warning: picture not found: %s\n", qPrintable(name));
    std::printf("%s: %d pages\n", qPrintable(QFileInfo(outputPath).fileName()), pages);
    return 0;
}
