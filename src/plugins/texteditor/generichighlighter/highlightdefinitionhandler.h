#pragma once

#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QStack>
#include <QString>
#include <QXmlDefaultHandler>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace TextEditor {
namespace Internal {

class Context;
class DefinitionLookup;
class HighlightDefinition;
class KeywordList;
class Rule;

// Qt 5.15 deprecates the SAX classes; the definition format is read with them.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

// Reads one Kate-format syntax definition into a HighlightDefinition: lists,
// item data, contexts and rules as their elements come, the included rules
// moved into place at the end of the document.
class HighlightDefinitionHandler : public QXmlDefaultHandler
{
public:
    // Without a lookup, references into other definitions are skipped.
    explicit HighlightDefinitionHandler(const QSharedPointer<HighlightDefinition> &definition,
                                        DefinitionLookup *lookup = nullptr);
    ~HighlightDefinitionHandler() override;

    // Parses a whole file into the definition. False for malformed XML or an
    // error in the definition, with the message (without a prefix).
    static bool parse(QIODevice *device, const QSharedPointer<HighlightDefinition> &definition,
                      DefinitionLookup *lookup, QString *errorMessage);

    bool startElement(const QString &namespaceURI, const QString &localName,
                      const QString &qName, const QXmlAttributes &atts) override;
    bool endElement(const QString &namespaceURI, const QString &localName,
                    const QString &qName) override;
    bool characters(const QString &ch) override;
    bool endDocument() override;

    bool fatalError(const QXmlParseException &exception) override;
    QString errorString() const override;

    // The first error met, empty while there is none.
    const QString &errorMessage() const { return m_errorMessage; }

private:
    Q_DISABLE_COPY(HighlightDefinitionHandler)

    void startElementOrThrow(const QString &qName, const QXmlAttributes &atts);
    void listElementStarted(const QXmlAttributes &atts);
    void itemElementStarted();
    void contextElementStarted(const QXmlAttributes &atts);
    void itemDataElementStarted(const QXmlAttributes &atts) const;
    void commentElementStarted(const QXmlAttributes &atts) const;
    void keywordsElementStarted(const QXmlAttributes &atts) const;
    void foldingElementStarted(const QXmlAttributes &atts) const;
    void ruleElementStarted(const QSharedPointer<Rule> &rule, const QXmlAttributes &atts);
    void includeRulesElementStarted(const QXmlAttributes &atts);

    bool takeText(qint64 length);

    QSharedPointer<Rule> createRule(const QString &qName, const QXmlAttributes &atts) const;

    void resolveIncludes();
    void resolveIncludes(const QSharedPointer<Context> &context);
    QSharedPointer<Context> includedContext(const QString &contextName,
                                            const QString &definitionName) const;

    QSharedPointer<HighlightDefinition> m_definition;
    DefinitionLookup *m_lookup;
    bool m_processingKeyword = false;
    QString m_currentKeyword;
    QSharedPointer<KeywordList> m_currentList;
    QSharedPointer<Context> m_currentContext;
    // Open rule elements; null for one that is ignored (outside any context).
    QStack<QSharedPointer<Rule>> m_ruleStack;
    int m_elementDepth = 0;
    bool m_firstContextPending = true;
    // Contexts whose includes were taken up, and those being resolved now:
    // an include cycle inside the definition ends there.
    QSet<const Context *> m_visited;
    QSet<const Context *> m_resolving;
    int m_includedRules = 0;
    qint64 m_textLength = 0;
    QString m_errorMessage;
};

QT_WARNING_POP

} // namespace Internal
} // namespace TextEditor
