#include "ansiescapecodehandler.h"

#include <QStringList>

namespace Utils {

static const QChar escape(0x1b);
static const QString introducer = QString(escape) + QLatin1Char('[');

// The eight colours of the plain codes: one bit per component.
static QColor basicColor(int n)
{
    return QColor(n & 1 ? 170 : 0, n & 2 ? 170 : 0, n & 4 ? 170 : 0);
}

// Components above 255 give an invalid colour rather than a clamped one.
static QColor colorFromComponents(int red, int green, int blue)
{
    QColor color;
    if (red <= 255 && green <= 255 && blue <= 255)
        color.setRgb(red, green, blue);
    return color;
}

// The 256-colour palette; index is 0 to 255.
static QColor indexedColor(int index)
{
    if (index < 8)
        return basicColor(index);
    if (index < 16)
        return basicColor(index - 8).lighter(150);
    if (index < 232) {
        const int o = index - 16;
        return QColor((o / 36) * 51, ((o / 6) % 6) * 51, (o % 6) * 51);
    }
    const int grey = (index - 232) * 11;
    return colorFromComponents(grey, grey, grey);
}

static int toCode(const QString &parameter)
{
    bool ok = false;
    const int value = parameter.toInt(&ok);
    return ok ? value : 0;
}

enum class ExtendedColor { None, Set, EndSequence };

// Reads the colour of the 38 or 48 code at *i and leaves *i on the last
// parameter it consumes. A palette index outside 0 to 255 makes the rest of
// the sequence meaningless, so it ends the sequence.
static ExtendedColor readExtendedColor(const QStringList &parameters, int *i, QColor *color)
{
    if (*i + 1 >= parameters.size())
        return ExtendedColor::None;
    const int kind = toCode(parameters.at(*i + 1));
    if (kind == 2) {
        const bool complete = *i + 4 < parameters.size();
        if (complete) {
            *color = colorFromComponents(toCode(parameters.at(*i + 2)),
                                         toCode(parameters.at(*i + 3)),
                                         toCode(parameters.at(*i + 4)));
        }
        *i += 4;
        return complete ? ExtendedColor::Set : ExtendedColor::None;
    }
    if (kind == 5) {
        const bool complete = *i + 2 < parameters.size();
        if (complete) {
            bool ok = false;
            const int index = parameters.at(*i + 2).toInt(&ok);
            if (!ok || index < 0 || index > 255)
                return ExtendedColor::EndSequence;
            *color = indexedColor(index);
        }
        *i += 2;
        return complete ? ExtendedColor::Set : ExtendedColor::None;
    }
    *i += 1;
    return ExtendedColor::None;
}

void AnsiEscapeCodeHandler::openScope(const QTextCharFormat &format)
{
    m_scopeFormat = format;
    m_scopeClosed = false;
}

void AnsiEscapeCodeHandler::applyParameters(const QStringList &parameters,
                                            const QTextCharFormat &base, QTextCharFormat *format)
{
    for (int i = 0; i < parameters.size(); ++i) {
        const int code = toCode(parameters.at(i));
        if (code == 0) {
            *format = base;
            m_scopeClosed = true;
        } else if (code == 1) {
            format->setFontWeight(QFont::Bold);
            openScope(*format);
        } else if (code >= 30 && code <= 37) {
            format->setForeground(basicColor(code - 30));
            openScope(*format);
        } else if (code == 39) {
            format->setForeground(base.foreground());
            openScope(*format);
        } else if (code >= 40 && code <= 47) {
            format->setBackground(basicColor(code - 40));
            openScope(*format);
        } else if (code == 49) {
            format->setBackground(base.background());
            openScope(*format);
        } else if (code == 38 || code == 48) {
            QColor color;
            const ExtendedColor read = readExtendedColor(parameters, &i, &color);
            if (read == ExtendedColor::EndSequence)
                return;
            if (read == ExtendedColor::Set) {
                if (code == 38)
                    format->setForeground(color);
                else
                    format->setBackground(color);
                openScope(*format);
            }
        }
    }
}

QList<FormattedPiece> AnsiEscapeCodeHandler::parseText(const FormattedPiece &input)
{
    QList<FormattedPiece> pieces;
    QTextCharFormat format = m_scopeClosed ? input.format : m_scopeFormat;

    // A sequence cut after its introducer resumes where its parameters
    // stopped, so one fed in many small chunks is read only once.
    bool inSequence = m_pendingText.startsWith(introducer);
    const QString text = inSequence ? input.text : m_pendingText + input.text;
    if (!inSequence)
        m_pendingText.clear();

    // Walk by position: removing from the front would copy the rest of the
    // chunk once per sequence.
    const int size = text.size();
    int pos = 0;
    while (pos < size || inSequence) {
        if (!inSequence) {
            const int escapePos = text.indexOf(escape, pos);
            if (escapePos < 0) {
                pieces.append(FormattedPiece(text.mid(pos), format));
                break;
            }
            if (escapePos > pos)
                pieces.append(FormattedPiece(text.mid(pos, escapePos - pos), format));
            pos = escapePos;
            if (pos + 1 == size) {
                // A lone ESC at the end of the chunk.
                m_pendingText = escape;
                return pieces;
            }
            if (text.at(pos + 1) != introducer.at(1)) {
                pieces.append(FormattedPiece(QString(escape), format));
                ++pos;
                continue;
            }
            m_pendingText = introducer;
            m_pendingParameters.clear();
            m_pendingNumber.clear();
            pos += introducer.size();
        }
        inSequence = false;

        if (m_pendingText.size() == introducer.size() && pos < size
            && text.at(pos) == QLatin1Char('K')) {
            // Erase in line: nothing to show.
            ++pos;
            m_pendingText.clear();
            continue;
        }

        // parameters: (digits ';')* digits? -- an empty number ends the list
        const int parametersStart = pos;
        for (; pos < size; ++pos) {
            const QChar c = text.at(pos);
            if (c.isDigit()) {
                m_pendingNumber += c;
                continue;
            }
            const bool hadNumber = !m_pendingNumber.isEmpty();
            if (hadNumber) {
                m_pendingParameters.append(m_pendingNumber);
                m_pendingNumber.clear();
            }
            if (c != QLatin1Char(';') || !hadNumber)
                break;
        }
        m_pendingText += text.midRef(parametersStart, pos - parametersStart);

        if (pos == size)
            return pieces; // the rest comes with the next chunk

        const QChar final = text.at(pos);
        ++pos;
        m_pendingText.clear();
        const QStringList parameters = m_pendingParameters;
        m_pendingParameters.clear();
        if (final != QLatin1Char('m'))
            continue; // unsupported sequence: dropped with its final character

        if (parameters.isEmpty()) {
            format = input.format;
            m_scopeClosed = true;
        } else {
            applyParameters(parameters, input.format, &format);
        }
    }
    return pieces;
}

void AnsiEscapeCodeHandler::closeFormatScope()
{
    m_scopeClosed = true;
}

} // namespace Utils
