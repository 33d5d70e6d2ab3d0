#include "highlightdefinitionhandler.h"

#include "context.h"
#include "definitionlookup.h"
#include "highlightdefinition.h"
#include "highlighterexception.h"
#include "itemdata.h"
#include "keywordlist.h"
#include "specificrules.h"

#include <texteditor/filesizelimits.h>
#include <utils/xmlentityreferences.h>

#include <QCoreApplication>
#include <QIODevice>
#include <QScopeGuard>
#include <QXmlInputSource>
#include <QXmlSimpleReader>

#include <algorithm>

namespace TextEditor {
namespace Internal {

namespace {

const QLatin1String kList("list");
const QLatin1String kItem("item");
const QLatin1String kContext("context");
const QLatin1String kItemData("itemData");
const QLatin1String kComment("comment");
const QLatin1String kKeywords("keywords");
const QLatin1String kFolding("folding");
const QLatin1String kIncludeRules("IncludeRules");

const QLatin1String kName("name");
const QLatin1String kAttribute("attribute");
const QLatin1String kDynamic("dynamic");
const QLatin1String kFallthrough("fallthrough");
const QLatin1String kFallthroughContext("fallthroughContext");
const QLatin1String kLineBeginContext("lineBeginContext");
const QLatin1String kLineEndContext("lineEndContext");
const QLatin1String kDefStyleNum("defStyleNum");
const QLatin1String kColor("color");
const QLatin1String kSelColor("selColor");
const QLatin1String kItalic("italic");
const QLatin1String kBold("bold");
const QLatin1String kUnderline("underline");
const QLatin1String kStrikeout("strikeout");
const QLatin1String kSingleLine("singleline");
const QLatin1String kMultiLine("multiline");
const QLatin1String kStart("start");
const QLatin1String kEnd("end");
const QLatin1String kRegion("region");
const QLatin1String kPosition("position");
const QLatin1String kCaseSensitive("casesensitive");
const QLatin1String kWeakDeliminator("weakDeliminator");
const QLatin1String kAdditionalDeliminator("additionalDeliminator");
const QLatin1String kIndentationSensitive("indentationsensitive");
const QLatin1String kChar("char");
const QLatin1String kChar1("char1");
const QLatin1String kString("String");
const QLatin1String kInsensitive("insensitive");
const QLatin1String kMinimal("minimal");
const QLatin1String kBeginRegion("beginRegion");
const QLatin1String kEndRegion("endRegion");
const QLatin1String kLookAhead("lookAhead");
const QLatin1String kFirstNonSpace("firstNonSpace");
const QLatin1String kColumn("column");
const QLatin1String kIncludeAttrib("includeAttrib");
const QLatin1String kDefinitionSeparator("##");

const int maxIncludeDepth = 500;
// Rules nest only a few levels in real files; matching, copying and freeing
// rule trees recurse.
const int maxRuleDepth = 100;
// The XML reader itself recurses once per open element; this leaves room for
// the rules' limit and the few levels around them.
const int maxElementDepth = 128;
// A definition that includes another loads it inside its own reading, each
// with its own chain of includes; real chains are a few definitions long.
const int maxDefinitionNesting = 16;
// The largest shipped definitions hold a few thousand rules, included ones
// counted; a file of this size can hold a few hundred thousand of its own.
const int maxIncludedRules = 1000000;
// Entities repeat text: what the parser hands over may grow far beyond the
// file. A few times the largest file leaves room for real use of entities.
const qint64 maxTextLength = 2 * MaxDefinitionFileSize;
thread_local int definitionsBeingRead = 0;

template <class RuleClass>
QSharedPointer<Rule> makePlainRule(const QXmlAttributes &)
{
    return QSharedPointer<RuleClass>::create();
}

QSharedPointer<Rule> makeDetectChar(const QXmlAttributes &atts)
{
    auto rule = QSharedPointer<DetectCharRule>::create();
    rule->setChar(atts.value(kChar));
    rule->setDynamic(atts.value(kDynamic));
    return rule;
}

QSharedPointer<Rule> makeDetect2Chars(const QXmlAttributes &atts)
{
    auto rule = QSharedPointer<Detect2CharsRule>::create();
    rule->setChar(atts.value(kChar));
    rule->setChar1(atts.value(kChar1));
    rule->setDynamic(atts.value(kDynamic));
    return rule;
}

QSharedPointer<Rule> makeAnyChar(const QXmlAttributes &atts)
{
    auto rule = QSharedPointer<AnyCharRule>::create();
    rule->setCharacterSet(atts.value(kString));
    return rule;
}

QSharedPointer<Rule> makeStringDetect(const QXmlAttributes &atts)
{
    auto rule = QSharedPointer<StringDetectRule>::create();
    rule->setString(atts.value(kString));
    rule->setInsensitive(atts.value(kInsensitive));
    rule->setDynamic(atts.value(kDynamic));
    return rule;
}

QSharedPointer<Rule> makeWordDetect(const QXmlAttributes &atts)
{
    auto rule = makeStringDetect(atts);
    rule.staticCast<StringDetectRule>()->setWholeWord(true);
    return rule;
}

QSharedPointer<Rule> makeRegExpr(const QXmlAttributes &atts)
{
    auto rule = QSharedPointer<RegExprRule>::create();
    rule->setPattern(atts.value(kString));
    rule->setMinimal(atts.value(kMinimal));
    rule->setInsensitive(atts.value(kInsensitive));
    rule->setDynamic(atts.value(kDynamic));
    return rule;
}

QSharedPointer<Rule> makeRangeDetect(const QXmlAttributes &atts)
{
    auto rule = QSharedPointer<RangeDetectRule>::create();
    rule->setChar(atts.value(kChar));
    rule->setChar1(atts.value(kChar1));
    return rule;
}

using RuleFactory = QSharedPointer<Rule> (*)(const QXmlAttributes &);

// The rule elements except "keyword", which needs the definition.
const QHash<QString, RuleFactory> &ruleFactories()
{
    static const QHash<QString, RuleFactory> factories = {
        {QStringLiteral("DetectChar"), makeDetectChar},
        {QStringLiteral("Detect2Chars"), makeDetect2Chars},
        {QStringLiteral("AnyChar"), makeAnyChar},
        {QStringLiteral("StringDetect"), makeStringDetect},
        {QStringLiteral("WordDetect"), makeWordDetect},
        {QStringLiteral("RegExpr"), makeRegExpr},
        {QStringLiteral("Int"), makePlainRule<IntRule>},
        {QStringLiteral("Float"), makePlainRule<FloatRule>},
        {QStringLiteral("HlCOct"), makePlainRule<HlCOctRule>},
        {QStringLiteral("HlCHex"), makePlainRule<HlCHexRule>},
        {QStringLiteral("HlCStringChar"), makePlainRule<HlCStringCharRule>},
        {QStringLiteral("HlCChar"), makePlainRule<HlCCharRule>},
        {QStringLiteral("RangeDetect"), makeRangeDetect},
        {QStringLiteral("LineContinue"), makePlainRule<LineContinueRule>},
        {QStringLiteral("DetectSpaces"), makePlainRule<DetectSpacesRule>},
        {QStringLiteral("DetectIdentifier"), makePlainRule<DetectIdentifierRule>},
    };
    return factories;
}

bool isRuleElement(const QString &qName)
{
    return qName == QLatin1String("keyword") || ruleFactories().contains(qName);
}

} // namespace

HighlightDefinitionHandler::HighlightDefinitionHandler(
    const QSharedPointer<HighlightDefinition> &definition, DefinitionLookup *lookup)
    : m_definition(definition)
    , m_lookup(lookup)
{}

HighlightDefinitionHandler::~HighlightDefinitionHandler() = default;

// Qt 5.15 deprecates the SAX reader, which the definition format is read with.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
bool HighlightDefinitionHandler::parse(QIODevice *device,
                                       const QSharedPointer<HighlightDefinition> &definition,
                                       DefinitionLookup *lookup, QString *errorMessage)
{
    // Decoded whole, as the parser would read it, to count the references first.
    QXmlInputSource source;
    source.setData(device->readAll());
    if (Utils::XmlEntityReferences::count(source.data())
        > Utils::XmlEntityReferences::maxReferences) {
        if (errorMessage) {
            *errorMessage = QCoreApplication::translate(
                                "GenericHighlighter",
                                "The definition refers to entities more than %1 times.")
                                .arg(Utils::XmlEntityReferences::maxReferences);
        }
        return false;
    }
    HighlightDefinitionHandler handler(definition, lookup);
    ++definitionsBeingRead;
    const auto done = qScopeGuard([] { --definitionsBeingRead; });
    QXmlSimpleReader reader;
    reader.setContentHandler(&handler);
    // Without an error handler the parser's own message would be lost.
    reader.setErrorHandler(&handler);
    const bool parsed = reader.parse(&source, false);
    if (parsed && handler.errorMessage().isEmpty())
        return true;
    if (errorMessage) {
        *errorMessage = handler.errorMessage().isEmpty()
                            ? QCoreApplication::translate("GenericHighlighter",
                                                          "The definition could not be read.")
                            : handler.errorMessage();
    }
    return false;
}
QT_WARNING_POP

// The model throws; the exception ends here so that it never unwinds through
// the XML parser, which is not built for it. Returning false stops the parse.
bool HighlightDefinitionHandler::startElement(const QString &, const QString &,
                                              const QString &qName, const QXmlAttributes &atts)
{
    try {
        if (++m_elementDepth > maxElementDepth) {
            throw HighlighterException(
                QCoreApplication::translate("GenericHighlighter",
                                            "Elements are nested deeper than %1 levels.")
                    .arg(maxElementDepth));
        }
        qint64 attributesLength = 0;
        for (int i = 0; i < atts.count(); ++i)
            attributesLength += atts.value(i).size();
        if (!takeText(attributesLength))
            return false;
        startElementOrThrow(qName, atts);
    } catch (const HighlighterException &e) {
        m_errorMessage = e.message;
        return false;
    }
    return true;
}

void HighlightDefinitionHandler::startElementOrThrow(const QString &qName,
                                                     const QXmlAttributes &atts)
{
    // Rules before any context, and so their children, are ignored.
    const bool takesRules = m_currentContext && (m_ruleStack.isEmpty() || m_ruleStack.top());
    if (const RuleFactory factory = ruleFactories().value(qName)) {
        ruleElementStarted(takesRules ? factory(atts) : QSharedPointer<Rule>(), atts);
    } else if (qName == QLatin1String("keyword")) {
        QSharedPointer<Rule> rule;
        if (takesRules) {
            auto keywordRule = QSharedPointer<KeywordRule>::create(m_definition);
            keywordRule->setList(atts.value(kString));
            keywordRule->setInsensitive(atts.value(kInsensitive));
            rule = keywordRule;
        }
        ruleElementStarted(rule, atts);
    } else if (qName == kList) {
        listElementStarted(atts);
    } else if (qName == kItem) {
        itemElementStarted();
    } else if (qName == kContext) {
        contextElementStarted(atts);
    } else if (qName == kItemData) {
        itemDataElementStarted(atts);
    } else if (qName == kComment) {
        commentElementStarted(atts);
    } else if (qName == kKeywords) {
        keywordsElementStarted(atts);
    } else if (qName == kFolding) {
        foldingElementStarted(atts);
    } else if (qName == kIncludeRules) {
        includeRulesElementStarted(atts);
    }
}

bool HighlightDefinitionHandler::endElement(const QString &, const QString &, const QString &qName)
{
    --m_elementDepth;
    if (qName == kItem) {
        if (m_processingKeyword)
            m_currentList->addKeyword(m_currentKeyword.trimmed());
        m_processingKeyword = false;
    } else if (isRuleElement(qName) && !m_ruleStack.isEmpty()) {
        m_ruleStack.pop();
    }
    return true;
}

bool HighlightDefinitionHandler::characters(const QString &ch)
{
    if (!takeText(ch.size()))
        return false;
    if (m_processingKeyword)
        m_currentKeyword.append(ch);
    return true;
}

bool HighlightDefinitionHandler::endDocument()
{
    try {
        resolveIncludes();
    } catch (const HighlighterException &e) {
        m_errorMessage = e.message;
        return false;
    }
    return true;
}

QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
bool HighlightDefinitionHandler::fatalError(const QXmlParseException &exception)
{
    // A stop asked for by a callback keeps the callback's message.
    if (m_errorMessage.isEmpty()) {
        m_errorMessage = QCoreApplication::translate("GenericHighlighter",
                                                     "%1 (line %2, column %3)")
                             .arg(exception.message(),
                                  QString::number(exception.lineNumber()),
                                  QString::number(exception.columnNumber()));
    }
    return false;
}
QT_WARNING_POP

// Counts text the parser handed over; false, with the error, past the limit.
bool HighlightDefinitionHandler::takeText(qint64 length)
{
    m_textLength += length;
    if (m_textLength <= maxTextLength)
        return true;
    m_errorMessage = QCoreApplication::translate("GenericHighlighter",
                                                 "The definition expands to more than %1 characters.")
                         .arg(maxTextLength);
    return false;
}

QString HighlightDefinitionHandler::errorString() const
{
    return m_errorMessage;
}

// list: name
void HighlightDefinitionHandler::listElementStarted(const QXmlAttributes &atts)
{
    m_currentList = m_definition->createKeywordList(atts.value(kName));
}

// item: gathers its text until it ends; ignored outside any list.
void HighlightDefinitionHandler::itemElementStarted()
{
    m_currentKeyword.clear();
    m_processingKeyword = !m_currentList.isNull();
}

// context: name attribute dynamic fallthrough fallthroughContext lineBeginContext lineEndContext
void HighlightDefinitionHandler::contextElementStarted(const QXmlAttributes &atts)
{
    m_currentContext = m_definition->createContext(atts.value(kName), m_firstContextPending);
    m_currentContext->setDefinition(m_definition);
    m_currentContext->setItemData(atts.value(kAttribute));
    m_currentContext->setDynamic(atts.value(kDynamic));
    const QString fallthroughContext = atts.value(kFallthroughContext);
    const QString fallthrough = atts.value(kFallthrough);
    // Newer files give only the fall-through context; alone it means fall-through.
    if (fallthrough.isEmpty() && !fallthroughContext.isEmpty())
        m_currentContext->setFallthrough(QStringLiteral("true"));
    else
        m_currentContext->setFallthrough(fallthrough);
    m_currentContext->setFallthroughContext(fallthroughContext);
    m_currentContext->setLineBeginContext(atts.value(kLineBeginContext));
    m_currentContext->setLineEndContext(atts.value(kLineEndContext));
    m_firstContextPending = false;
}

// itemData: name defStyleNum color selColor italic bold underline strikeout
void HighlightDefinitionHandler::itemDataElementStarted(const QXmlAttributes &atts) const
{
    const QSharedPointer<ItemData> itemData = m_definition->createItemData(atts.value(kName));
    itemData->setStyle(atts.value(kDefStyleNum));
    itemData->setColor(atts.value(kColor));
    itemData->setSelectionColor(atts.value(kSelColor));
    itemData->setItalic(atts.value(kItalic));
    itemData->setBold(atts.value(kBold));
    itemData->setUnderlined(atts.value(kUnderline));
    itemData->setStrikeOut(atts.value(kStrikeout));
}

// comment: name, then start position (singleline) or start end region (multiline)
void HighlightDefinitionHandler::commentElementStarted(const QXmlAttributes &atts) const
{
    const QString name = atts.value(kName);
    if (name.compare(kSingleLine, Qt::CaseInsensitive) == 0) {
        m_definition->setSingleLineComment(atts.value(kStart));
        m_definition->setSingleLineCommentPosition(atts.value(kPosition));
    } else if (name.compare(kMultiLine, Qt::CaseInsensitive) == 0) {
        m_definition->setMultiLineCommentStart(atts.value(kStart));
        m_definition->setMultiLineCommentEnd(atts.value(kEnd));
        m_definition->setMultiLineCommentRegion(atts.value(kRegion));
    }
}

// keywords: casesensitive weakDeliminator additionalDeliminator
void HighlightDefinitionHandler::keywordsElementStarted(const QXmlAttributes &atts) const
{
    m_definition->setKeywordsSensitive(atts.value(kCaseSensitive));
    m_definition->removeDelimiters(atts.value(kWeakDeliminator));
    m_definition->addDelimiters(atts.value(kAdditionalDeliminator));
}

// folding: indentationsensitive
void HighlightDefinitionHandler::foldingElementStarted(const QXmlAttributes &atts) const
{
    m_definition->setIndentationBasedFolding(atts.value(kIndentationSensitive));
}

// A rule element's common attributes: context attribute beginRegion endRegion
// lookAhead firstNonSpace column. A null rule (outside any context) is only
// tracked, so that its end pops the right entry.
void HighlightDefinitionHandler::ruleElementStarted(const QSharedPointer<Rule> &rule,
                                                    const QXmlAttributes &atts)
{
    if (m_ruleStack.size() >= maxRuleDepth) {
        throw HighlighterException(
            QCoreApplication::translate("GenericHighlighter",
                                        "Rules are nested deeper than %1 levels.")
                .arg(maxRuleDepth));
    }
    if (rule) {
        const QString context = atts.value(kContext);
        rule->setDefinition(m_definition);
        rule->setItemData(atts.value(kAttribute));
        rule->setContext(context);
        rule->setBeginRegion(atts.value(kBeginRegion));
        rule->setEndRegion(atts.value(kEndRegion));
        rule->setLookAhead(atts.value(kLookAhead));
        rule->setFirstNonSpace(atts.value(kFirstNonSpace));
        rule->setColumn(atts.value(kColumn));

        // The rules of the other definition go in before this one.
        if (context.contains(kDefinitionSeparator)) {
            IncludeRulesRecord record;
            record.sourceContext = context;
            record.indexHint = m_currentContext->rules().size();
            m_currentContext->addIncludeRulesRecord(record);
        }

        if (m_ruleStack.isEmpty())
            m_currentContext->addRule(rule);
        else
            m_ruleStack.top()->addChild(rule);
    }
    m_ruleStack.push(rule);
}

// IncludeRules: includeAttrib context; ignored outside any context.
void HighlightDefinitionHandler::includeRulesElementStarted(const QXmlAttributes &atts)
{
    if (!m_currentContext)
        return;
    IncludeRulesRecord record;
    record.sourceContext = atts.value(kContext);
    record.indexHint = m_currentContext->rules().size();
    record.replaceItemData = toBool(atts.value(kIncludeAttrib));
    m_currentContext->addIncludeRulesRecord(record);
}

void HighlightDefinitionHandler::resolveIncludes()
{
    // In name order, so that the result does not depend on the hash's.
    QStringList names = m_definition->contexts().keys();
    std::sort(names.begin(), names.end());
    for (const QString &name : qAsConst(names))
        resolveIncludes(m_definition->contexts().value(name));
}

void HighlightDefinitionHandler::resolveIncludes(const QSharedPointer<Context> &context)
{
    if (context->includeRulesRecords().isEmpty() || m_visited.contains(context.data()))
        return;
    m_visited.insert(context.data());
    m_resolving.insert(context.data());

    // The included rules go in before the rule each record was read before,
    // in record order: built in one pass, as inserting them one by one would
    // move the rest of the list for each.
    const QList<QSharedPointer<Rule>> own = context->rules();
    QList<QSharedPointer<Rule>> rules;
    int ownTaken = 0;
    const auto takeOwnRulesUpTo = [&](int count) {
        for (; ownTaken < count; ++ownTaken)
            rules.append(own.at(ownTaken));
    };
    const QList<IncludeRulesRecord> records = context->includeRulesRecords();
    for (const IncludeRulesRecord &record : records) {
        QSharedPointer<Context> source;
        if (record.sourceContext.contains(kDefinitionSeparator)) {
            const QStringList parts = record.sourceContext.split(kDefinitionSeparator);
            if (parts.size() != 2) {
                // Stops this context for good; its records stay.
                takeOwnRulesUpTo(own.size());
                context->setRules(rules);
                m_resolving.remove(context.data());
                return;
            }
            source = includedContext(parts.at(0), parts.at(1));
            if (!source)
                continue;
        } else if (record.sourceContext.startsWith(QLatin1Char('#'))) {
            continue;
        } else {
            source = m_definition->context(record.sourceContext);
            // A context that includes itself, directly or round a cycle; and
            // a chain deeper than any real file, which would exhaust the stack.
            if (m_resolving.contains(source.data()) || m_resolving.size() >= maxIncludeDepth)
                continue;
            resolveIncludes(source);
        }

        if (record.replaceItemData) {
            context->setItemData(source->itemData());
            context->setDefinition(source->definition());
        }
        // Contexts that include one another twice over double their rules at
        // every step: a small file could ask for more than the memory holds.
        m_includedRules += source->rules().size();
        if (m_includedRules > maxIncludedRules) {
            throw HighlighterException(
                QCoreApplication::translate("GenericHighlighter",
                                            "The definition includes more than %1 rules.")
                    .arg(maxIncludedRules));
        }
        takeOwnRulesUpTo(qBound(ownTaken, record.indexHint, own.size()));
        rules += source->rules();
    }
    takeOwnRulesUpTo(own.size());
    context->setRules(rules);
    context->clearIncludeRulesRecords();
    m_resolving.remove(context.data());
}

// A context of another definition; an empty context name means its initial one.
// "#pop!Name" (pop, then enter Name) names the context Name.
QSharedPointer<Context> HighlightDefinitionHandler::includedContext(
    const QString &contextName, const QString &definitionName) const
{
    if (!m_lookup)
        return {};
    QString name = contextName;
    if (name.startsWith(QLatin1Char('#'))) {
        const int bang = name.indexOf(QLatin1Char('!'));
        if (bang < 0)
            return {};
        name = name.mid(bang + 1);
    }
    const QString id = m_lookup->definitionIdForName(definitionName);
    if (id.isEmpty() || m_lookup->isLoadingDefinition(id)
            || definitionsBeingRead >= maxDefinitionNesting) {
        return {};
    }
    const QSharedPointer<HighlightDefinition> definition = m_lookup->highlightDefinition(id);
    if (!definition || !definition->isValid())
        return {};
    return name.isEmpty() ? definition->initialContext() : definition->context(name);
}

} // namespace Internal
} // namespace TextEditor
