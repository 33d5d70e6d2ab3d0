#include "dynamicrule.h"

#include "highlightdefinition.h"

namespace TextEditor {
namespace Internal {

// A text may name a long capture many times over, and a pattern made of it
// is compiled on every entry into its context: past this much inserted
// text, further references stay as written.
static const int maxInsertedCaptures = 4096;

void DynamicRule::setDynamic(const QString &dynamic)
{
    m_dynamic = toBool(dynamic);
}

void DynamicRule::applyCaptures(const QStringList &captures)
{
    applyCapturesHere(captures);
    for (const QSharedPointer<Rule> &child : children()) {
        auto dynamicChild = dynamic_cast<DynamicRule *>(child.data());
        if (dynamicChild && dynamicChild->isDynamic())
            dynamicChild->applyCaptures(captures);
    }
}

QString DynamicRule::substituteCaptures(const QString &text, const QStringList &captures,
                                        QString (*transform)(const QString &))
{
    QString result = text;
    int from = 0;
    int inserted = 0;
    while ((from = result.indexOf(QLatin1Char('%'), from)) != -1) {
        int end = from + 1;
        while (end < result.size() && result.at(end).isDigit()
               && result.at(end).unicode() < 0x80) {
            ++end;
        }
        bool ok = false;
        const int number = result.midRef(from + 1, end - from - 1).toInt(&ok);
        if (!ok || number >= captures.size()) {
            from = end;
            continue;
        }
        const QString capture = transform ? transform(captures.at(number)) : captures.at(number);
        if (inserted + capture.size() > maxInsertedCaptures) {
            from = end;
            continue;
        }
        inserted += capture.size();
        result.replace(from, end - from, capture);
        from += capture.size();
    }
    return result;
}

} // namespace Internal
} // namespace TextEditor
