#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace Core {
namespace Internal {

// Shows a text that cannot be selected or edited the way a label does (left
// and vertically centred, as wide as the widget), without the label's text
// control: the text is laid out once for its size and once for the width it
// is shown in, where a label lays it out several times more before its first
// paint. Made for rich text, which it draws as a label would; a plain text
// is shown as a plain-text document.
class RichTextView : public QWidget
{
public:
    explicit RichTextView(QWidget *parent = nullptr);
    ~RichTextView() override;

    void setText(const QString &text);
    QString text() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QTextDocument *document() const;
    void textChanged();

    QString m_text;
    mutable std::unique_ptr<QTextDocument> m_document;
    mutable QSize m_sizeHint;
};

} // namespace Internal
} // namespace Core
