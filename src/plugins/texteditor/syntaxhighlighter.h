#pragma once

#include "textstyles.h"

#include <QObject>
#include <QTextBlock>
#include <QTextLayout>
#include <QVector>

QT_BEGIN_NAMESPACE
class QColor;
class QTextCharFormat;
class QTextDocument;
QT_END_NAMESPACE

namespace TextEditor {

class FontSettings;
class SyntaxHighlighterPrivate;

// Base of every highlighter of an editor document. It re-highlights only the
// blocks an edit reaches and rewrites a block's formats only when they
// changed, which is what saves the relayouts.
class SyntaxHighlighter : public QObject
{
    Q_OBJECT

public:
    explicit SyntaxHighlighter(QTextDocument *parent = nullptr);
    ~SyntaxHighlighter() override;

    void setDocument(QTextDocument *doc);
    QTextDocument *document() const;

    // Marks the ranges as an extra layer that re-highlighting keeps.
    void setExtraAdditionalFormats(const QTextBlock &block,
                                   QVector<QTextLayout::FormatRange> &formats);
    // Clears the extra ranges of the block and of every block after it.
    void clearExtraAdditionalFormatsFrom(const QTextBlock &block);

    static QList<QColor> distinctColors(int n, const QColor &background);

    virtual void setFontSettings(const FontSettings &fontSettings);

public slots:
    void rehighlight();
    void rehighlightBlock(const QTextBlock &block);

protected:
    void setTextFormatCategories(const QVector<TextStyle> &categories);
    QTextCharFormat formatForCategory(int category) const;

    virtual void highlightBlock(const QString &text) = 0;

    void setFormat(int start, int count, const QTextCharFormat &format);
    void formatWhiteSpace(const QString &text, const QTextCharFormat &format);

    int previousBlockState() const;
    int currentBlockState() const;
    void setCurrentBlockState(int newState);

    QTextBlock currentBlock() const;

private slots:
    void _q_reformatBlocks(int from, int charsRemoved, int charsAdded);
    void _q_delayedRehighlight();

private:
    Q_DISABLE_COPY(SyntaxHighlighter)
    friend class SyntaxHighlighterPrivate;

    SyntaxHighlighterPrivate *d;
};

} // namespace TextEditor
