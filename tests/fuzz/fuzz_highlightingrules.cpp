// One highlighting rule built from outside texts (as a syntax definition
// states them), given captures, and walked over a line the way the
// highlighter walks it. The first byte picks the rule, the second its flags;
// zero bytes separate the rule's text, its second text, the line and the
// captures.

#include "fuzzapplication.h"

#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/highlighterexception.h>
#include <texteditor/generichighlighter/keywordlist.h>
#include <texteditor/generichighlighter/progressdata.h>
#include <texteditor/generichighlighter/specificrules.h>

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

using namespace TextEditor::Internal;

// Splits the input into texts, builds one rule of the chosen kind against a definition with a
// single keyword list, and walks the line three times: with the rule, with a duplicate that has
// taken the captures, and with the original again. The walks check only how the offset moves;
// which characters match is not compared. A HighlighterException raised while building or walking
// ends the input as a normal refusal.
static QSharedPointer<Rule> makeRule(int kind, const QString &text, const QString &text1,
                                     const QString &flag,
                                     const QSharedPointer<HighlightDefinition> &definition)
{
    switch (kind) {
    case 0: {
        auto rule = new DetectCharRule;
        rule->setChar(text);
        rule->setDynamic(flag);
        return QSharedPointer<Rule>(rule);
    }
    case 1: {
        auto rule = new Detect2CharsRule;
        rule->setChar(text);
        rule->setChar1(text1);
        rule->setDynamic(flag);
        return QSharedPointer<Rule>(rule);
    }
    case 2: {
        auto rule = new AnyCharRule;
        rule->setCharacterSet(text);
        return QSharedPointer<Rule>(rule);
    }
    case 3: {
        auto rule = new StringDetectRule;
        rule->setString(text);
        rule->setInsensitive(text1);
        rule->setDynamic(flag);
        return QSharedPointer<Rule>(rule);
    }
    case 4: {
        auto rule = new RegExprRule;
        rule->setPattern(text);
        rule->setMinimal(text1);
        // The same text sets case and dynamic handling here, while the minimal setting gets raw
        // input text, which need not be a boolean word.
        rule->setInsensitive(flag);
        rule->setDynamic(flag);
        return QSharedPointer<Rule>(rule);
    }
    case 5: {
        auto rule = new KeywordRule(definition);
        // Must be the name under which the entry function creates the list, which it does before
        // it calls this function.
        rule->setList(QStringLiteral("list"));
        rule->setInsensitive(text1);
        return QSharedPointer<Rule>(rule);
    }
    case 6: {
        auto rule = new RangeDetectRule;
        rule->setChar(text);
        rule->setChar1(text1);
        return QSharedPointer<Rule>(rule);
    }
    case 7: return QSharedPointer<Rule>(new IntRule);
    case 8: return QSharedPointer<Rule>(new FloatRule);
    case 9: return QSharedPointer<Rule>(new HlCOctRule);
    case 10: return QSharedPointer<Rule>(new HlCHexRule);
    case 11: return QSharedPointer<Rule>(new HlCStringCharRule);
    case 12: return QSharedPointer<Rule>(new HlCCharRule);
    case 13: return QSharedPointer<Rule>(new LineContinueRule);
    case 14: return QSharedPointer<Rule>(new DetectSpacesRule);
    // The caller passes 0 to 15, so only 15 arrives here.
    default: return QSharedPointer<Rule>(new DetectIdentifierRule);
    }
}

// Every offset of the line once, stepping one character where nothing was consumed.
static void walkLine(Rule *rule, const QString &line)
{
    const int length = line.length();
    ProgressData progress;
    // Each round moves the offset forward, by a match or by the single step below, so the loop
    // ends. An empty line never reaches the rule.
    while (progress.offset() < length) {
        const int start = progress.offset();
        const bool matched = rule->tryMatch(line, length, &progress);
        // A rule that fails must leave the offset where it found it, even if it had read ahead.
        if (!matched && progress.offset() != start)
            std::abort();
        if (progress.offset() < start || progress.offset() > length)
            std::abort();
        // Also taken when a rule matched without consuming anything; without the step such a rule
        // would be tried at the same offset forever.
        if (progress.offset() == start) {
            // With "  ab" and no match, the flag is left alone at offsets 0 and 1 and cleared at
            // 2, before the step.
            if (!line.at(start).isSpace())
                progress.setOnlySpacesSoFar(false);
            progress.advance();
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureApplication();
    if (size < 2)
        return 0;
    const int kind = data[0] % 16;
    // The low four bits are switches and the high four a column. For example 0x5A turns on
    // look-ahead (2) and the column (8), leaves 1 and 4 off, and gives column 5.
    const int flags = data[1];
    const QList<QByteArray> fields = QByteArray(reinterpret_cast<const char *>(data + 2),
                                                int(size - 2)).split('\0');
    auto field = [&fields](int i) {
        // An input may stop after any field, as missing ones read as empty. "ab", a zero byte and
        // "c" give text "ab", text1 "c", an empty line and no captures.
        return i < fields.size() ? QString::fromUtf8(fields.at(i)) : QString();
    };
    const QString text = field(0);
    const QString text1 = field(1);
    const QString line = field(2);
    QStringList captures;
    for (int i = 3; i < fields.size(); ++i)
        captures.append(field(i));
    const QString flag = (flags & 1) ? QStringLiteral("true") : QString();

    QSharedPointer<HighlightDefinition> definition(new HighlightDefinition);
    try {
        QSharedPointer<KeywordList> list = definition->createKeywordList(QStringLiteral("list"));
        // The rule's text doubles as the keyword list. Splitting keeps empty parts, so two blanks
        // in a row, or an empty text, hand over an empty word.
        for (const QString &word : text.split(QLatin1Char(' ')))
            list->addKeyword(word);
        definition->removeDelimiters(text1);
        definition->setKeywordsSensitive(flag);

        const QSharedPointer<Rule> rule = makeRule(kind, text, text1, flag, definition);
        rule->setDefinition(definition);
        rule->setLookAhead((flags & 2) ? QStringLiteral("1") : QString());
        rule->setFirstNonSpace((flags & 4) ? QStringLiteral("1") : QString());
        if (flags & 8)
            rule->setColumn(QString::number(flags >> 4));
        walkLine(rule.data(), line);

        // As in a dynamic context: a duplicate takes the captures, the original keeps its texts.
        const QSharedPointer<Rule> copy = rule->duplicate();
        // The cast gives null for kinds that are not dynamic; their copy is walked without
        // captures.
        if (auto dynamicRule = copy.dynamicCast<DynamicRule>())
            dynamicRule->applyCaptures(captures);
        walkLine(copy.data(), line);
        // Runs after the copy was changed, so state shared between the two would be in use here.
        walkLine(rule.data(), line);
    } catch (const HighlighterException &) {
    }
    return 0;
}
