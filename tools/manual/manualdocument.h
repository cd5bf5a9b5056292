#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextDocument>

class QPagedPaintDevice;

// Turns the manual's HTML source into paginated pages: pictures are looked up
// in a list of folders and fitted to the text width, a paragraph holding only
// "[[contents]]" becomes a table of the headings with their page numbers, and
// every page after the first gets a footer with its number.
class ManualDocument : public QTextDocument
{
    Q_OBJECT

public:
    struct Heading
    {
        int level = 0;
        QString title;
        int page = 0;  // 1-based
    };

    explicit ManualDocument(const QStringList &imageFolders, QObject *parent = nullptr);

    // Lays the source out for the body area of the device's pages.
    void build(const QString &html, QPagedPaintDevice *device, const QString &footerTitle);
    // Draws every page onto the device the document was built for.
    bool print();

    QList<Heading> headings() const { return m_headings; }
    QStringList missingImages() const { return m_missingImages; }
    int pages() const { return pageCount(); }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    void insertContents();
    void fitImages(qreal maxWidth, qreal maxHeight);
    void collectHeadings();
    void fillContentsPages();
    QImage placeholder(const QString &name) const;

    QStringList m_folders;
    QStringList m_missingImages;
    QList<Heading> m_headings;
    QPagedPaintDevice *m_device = nullptr;
    QString m_footerTitle;
    qreal m_footerHeight = 0;
    int m_contentsTablePosition = -1;
};
