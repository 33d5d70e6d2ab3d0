#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <QVector>

#include <functional>
#include <memory>

namespace TextEditor::Internal {

// Where the characters of one long line that never wraps lie, found by
// adding up their advances instead of shaping the line: a layout of the whole
// line costs a second for a few megabytes and its positions end at 2^25
// pixels. Only the part asked about is laid out, placed where the sums put it.
class LongLineLayout
{
public:
    // A laid out layout of the characters from..to of the line, drawn with
    // its x 0 at origin, the line's x of its first character.
    struct Part
    {
        std::shared_ptr<QTextLayout> layout;
        int from = 0;
        int to = 0;
        qreal origin = 0;

        bool contains(int position) const { return layout && position >= from && position <= to; }
        qreal x(int position) const;
    };

    // Characters beyond either side of a part, for slanted and overhanging glyphs.
    static constexpr int PartMargin = 8;

    // tabWidth: the advance of a tab at the line's start in a block's layout.
    LongLineLayout(const QString &text, const QFont &font, const QTextOption &option,
                   qreal tabWidth, qreal margin);

    // Whether a line lays out the way the sums say: left to right, tabs on
    // even stops. Right-to-left text reorders a line.
    static bool fits(const QTextOption &option);
    static bool mayReorder(const QString &text);

    const QString &text() const { return m_text; }
    // The x after the last character but white space; the line starts at
    // the margin.
    qreal width() const { return m_width; }
    qreal lineHeight() const { return m_lineHeight; }

    qreal measuredX(int position) const;
    // The character whose cell holds x, or the line's end.
    int measuredPosition(qreal x) const;

    // The characters that left..right shows, with a margin, at most what that
    // width can hold.
    std::pair<int, int> shownCharacters(qreal left, qreal right) const;
    // A part of at least from..to with the formats of the characters it
    // holds, counted from its start.
    using Formats = std::function<QVector<QTextLayout::FormatRange>(int from, int to)>;
    Part layOut(int from, int to, const Formats &formats) const;
    // The characters laid out so far, for tests to bound.
    static qint64 charactersLaidOut();

private:
    qreal advance(qreal x, int position) const;
    qint64 scaledDown(qint64 stop) const;

    // The x of every Step-th position.
    static constexpr int Step = 256;
    QString m_text;
    QFont m_font;
    QTextOption m_option;
    qreal m_margin = 0;
    qint64 m_tabDistance = 0; // in the 64ths of a pixel that text is laid out in
    qint64 m_fixedMargin = 0;
    // A layout of its own spaces tabs by the font's dots per inch, the line's
    // by the screen's; parts undo the difference.
    qint64 m_tabScale = 64;
    qreal m_ascii[128] = {};
    mutable QHash<uint, qreal> m_advances;
    QVector<qreal> m_steps;
    qreal m_width = 0;
    qreal m_end = 0;
    qreal m_lineHeight = 0;
};

} // namespace TextEditor::Internal
