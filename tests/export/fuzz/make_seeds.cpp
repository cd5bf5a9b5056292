// Writes small workbooks of the project's own writer as fuzzing seeds.
#include "../samplereadingmodel.h"
#include "export/xlswriter.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        qFatal("usage: make_seeds OUTPUT_DIR");
    const QList<XlsColumn> columns{
        {QStringLiteral("No."), XlsColumn::Number},      {QStringLiteral("Time"), XlsColumn::DateTime},
        {QStringLiteral("Temperature"), XlsColumn::Text}, {QStringLiteral("Humidity"), XlsColumn::Text},
        {QStringLiteral("Dew Point"), XlsColumn::Text},   {QStringLiteral("Wet Bulb"), XlsColumn::Text},
    };
    for (int rows : {1, 20, 200}) {
        SampleReadingModel model(rows, QString(QChar(rows == 20 ? 0x2109 : 0x2103)));
        const QString path = QStringLiteral("%1/own_%2.xls").arg(QString::fromLocal8Bit(argv[1])).arg(rows);
        if (XlsWriter::write(path, columns, model) != XlsWriter::Result::Ok)
            qFatal("cannot write %s", qPrintable(path));
    }
    return 0;
}
