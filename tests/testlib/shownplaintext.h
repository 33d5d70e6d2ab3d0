#pragma once

#include <QAbstractTextDocumentLayout>
#include <QLabel>
#include <QList>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

namespace TestLib {

// What a user reads of a text a label, box or tool tip shows in the format,
// and how many images its rendering holds or asked to load. Rich text is
// laid out as a label would, with every resource load refused.
struct ShownPlainText
{
    QString text;
    int images = 0;
};

namespace Internal {
class ResourceRecordingDocument : public QTextDocument
{
public:
    QList<QUrl> loads;

protected:
    QVariant loadResource(int, const QUrl &name) override
    {
        loads.append(name);
        return QVariant();
    }
};
} // namespace Internal

// What a rich-text view shows of its document.
inline ShownPlainText shownPlainText(const QTextDocument *document)
{
    int images = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                ++images;
        }
    }
    return {document->toPlainText(), images};
}

inline ShownPlainText shownPlainText(const QString &text, Qt::TextFormat format = Qt::AutoText)
{
    const bool rich = format == Qt::RichText
            || (format == Qt::AutoText && Qt::mightBeRichText(text));
    if (!rich)
        return {text, 0};
    Internal::ResourceRecordingDocument document;
    document.setHtml(text);
    document.documentLayout()->documentSize();
    ShownPlainText shown = shownPlainText(&document);
    shown.images += document.loads.size();
    return shown;
}

inline ShownPlainText shownPlainText(const QLabel *label)
{
    return shownPlainText(label->text(), label->textFormat());
}

} // namespace TestLib
