#include "watchutils.h"

namespace Debugger::Internal {

// Calls the function for every character outside string and character
// literals; inside them characters are copied as they are.
template <typename Visit>
static bool walkCode(const QString &text, QString *out, Visit visit)
{
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            out->append(c);
            if (c == QLatin1Char('\\') && i + 1 < text.size()) {
                out->append(text.at(++i));
            } else if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            out->append(c);
            continue;
        }
        if (!visit(text, i, out))
            return false;
    }
    return true;
}

static bool isAssignmentAt(const QString &text, int i)
{
    if (text.at(i) != QLatin1Char('='))
        return false;
    const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
    if (next == QLatin1Char('='))
        return false;
    const QChar prev = i > 0 ? text.at(i - 1) : QChar();
    if (prev == QLatin1Char('=') || prev == QLatin1Char('!'))
        return false;
    // "<=" and ">=" compare, "<<=" and ">>=" assign.
    if (prev == QLatin1Char('<') || prev == QLatin1Char('>'))
        return i > 1 && text.at(i - 2) == prev;
    return true;
}

// Runs of white space outside literals become one space, so that a selection
// over several lines reaches the engine as one line.
static bool appendCollapsedSpace(QChar c, QString *out)
{
    if (!c.isSpace())
        return false;
    if (!out->isEmpty() && !out->endsWith(QLatin1Char(' ')))
        out->append(QLatin1Char(' '));
    return true;
}

QString stripObviousSideEffects(const QString &expression)
{
    QString result;
    const bool harmless = walkCode(expression, &result, [](const QString &text, int &i, QString *out) {
        const QChar c = text.at(i);
        if (appendCollapsedSpace(c, out))
            return true;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && i + 1 < text.size()
                && text.at(i + 1) == c) {
            ++i; // increments and decrements are dropped
            return true;
        }
        if (isAssignmentAt(text, i))
            return false;
        out->append(c);
        return true;
    });
    return harmless ? result.trimmed() : QString();
}

QString formatAddress(quint64 address)
{
    return address ? QLatin1String("0x") + QString::number(address, 16) : QString();
}

QString simplifyCppExpression(const QString &expression)
{
    QString result;
    walkCode(expression.trimmed(), &result, [](const QString &text, int &i, QString *out) {
        const QChar c = text.at(i);
        if (!appendCollapsedSpace(c, out))
            out->append(c);
        return true;
    });
    result = result.trimmed();
    while (result.endsWith(QLatin1Char(';')))
        result = result.left(result.size() - 1).trimmed();
    return result;
}

} // namespace Debugger::Internal

namespace Debugger::Internal {

bool isFunctionToSkip(const QString &, const QString &) { return false; }
bool isFunctionToLeave(const QString &, const QString &) { return false; }
QByteArray quoteTypeForGdb(const QByteArray &type) { return type; }
QByteArray stripPointerSuffix(const QByteArray &type) { return type; }
QString formatAddressForToolTip(quint64) { return {}; }
bool containsIdentifierChar(const QString &) { return false; }
bool containsSideEffectOperator(const QString &) { return false; }
bool isCppKeyword(const QString &) { return false; }
QString dropObviousSideEffects(const QString &) { return {}; }
QString firstIdentifierExpression(const QString &) { return {}; }

} // namespace Debugger::Internal
