// The syntax definition reader on any file, with one other definition that
// "##" references can reach; a definition that reads is then used to
// highlight the file's own text, which must end whatever its contexts do.

#include "fuzzapplication.h"

#include <texteditor/generichighlighter/definitionlookup.h>
#include <texteditor/generichighlighter/highlightdefinition.h>
#include <texteditor/generichighlighter/highlightdefinitionhandler.h>
#include <texteditor/generichighlighter/context.h>
#include <texteditor/generichighlighter/highlighter.h>
#include <texteditor/generichighlighter/rule.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocumentlayout.h>

#include <QBuffer>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace TextEditor::Internal;

namespace {

// Parses each input as a definition, measures how deep its rules nest and, if the definition is
// valid, colours a document whose text is the same bytes. An input the reader refuses simply ends
// the run. Apart from crashes and hangs, the one thing checked is that nesting stays at 100 levels
// or fewer. The definition that references can reach is parsed from this literal by the same
// helper that reads the input.
const char otherDefinition[] =
    "<language name=\"Other\"><highlighting><list name=\"kw\"><item>if</item></list>"
    "<contexts><context name=\"init\"><keyword attribute=\"k\" String=\"kw\"/>"
    "<IncludeRules context=\"Sub\"/></context><context name=\"Sub\">"
    "<DetectChar attribute=\"s\" char=\"a\"/></context></contexts></highlighting></language>";

QSharedPointer<HighlightDefinition> readDefinition(const QByteArray &xml, DefinitionLookup *lookup)
{
    // QBuffer works on a byte array it does not own, through a non-const pointer, hence the copy.
    // Declared before the buffer, it outlives it.
    QByteArray data = xml;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QSharedPointer<HighlightDefinition> definition(new HighlightDefinition);
    QString error;
    // A refused file gives a null pointer, so callers must test the result before they dereference
    // it.
    if (!HighlightDefinitionHandler::parse(&buffer, definition, lookup, &error))
        return {};
    return definition;
}

class OneOtherDefinition : public DefinitionLookup
{
public:
    QString definitionIdForName(const QString &name) const override
    {
        return name == QLatin1String("Other") ? name : QString();
    }
    bool isLoadingDefinition(const QString &) const override { return false; }
    QSharedPointer<HighlightDefinition> highlightDefinition(const QString &id) override
    {
        // Parsed on the first call and then shared by all later inputs of the process. It is given
        // no lookup, so its parsing is not handed this object and cannot re-enter the initializer.
        static const QSharedPointer<HighlightDefinition> other
            = readDefinition(QByteArray(otherDefinition), nullptr);
        return id == QLatin1String("Other") ? other : QSharedPointer<HighlightDefinition>();
    }
};

// The deepest nesting of rules in the definition, counted without recursion:
// matching and freeing rule trees rely on the reader's limit.
int ruleDepth(const HighlightDefinition &definition)
{
    // Stays 0 for a definition without rules. A rule whose child has a child of its own is queued
    // as 1, 2 and 3, so the result is 3.
    int deepest = 0;
    QVector<QPair<const Rule *, int>> pending;
    for (const QSharedPointer<Context> &context : definition.contexts()) {
        for (const QSharedPointer<Rule> &rule : context->rules())
            pending.append({rule.data(), 1});
    }
    while (!pending.isEmpty()) {
        const QPair<const Rule *, int> entry = pending.takeLast();
        deepest = qMax(deepest, entry.second);
        for (const QSharedPointer<Rule> &child : entry.first->children())
            pending.append({child.data(), entry.second + 1});
    }
    return deepest;
}

// The first lines of the input, as a document the definition colours.
void highlightWith(const QSharedPointer<HighlightDefinition> &definition, const QByteArray &input)
{
    static const TextEditor::TabSettings tabSettings;
    QTextDocument document;
    document.setDocumentLayout(new TextEditor::TextDocumentLayout(&document));
    // The cap bounds the colouring work per input. It counts bytes, so it may split a UTF-8
    // sequence, which then decodes to a replacement character.
    document.setPlainText(QString::fromUtf8(input.left(16384)));
    TextEditor::Highlighter highlighter;
    highlighter.setTabSettings(tabSettings);
    highlighter.setDefaultContext(definition->initialContext());
    highlighter.setDocument(&document);
    highlighter.rehighlight();
    // Detaches while both objects are still alive, before the locals are destroyed.
    highlighter.setDocument(nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::ensureGuiApplication();
    OneOtherDefinition lookup;
    const QSharedPointer<HighlightDefinition> definition
        = readDefinition(QByteArray(reinterpret_cast<const char *>(data), int(size)), &lookup);
    // Comes before the validity test, so the limit also holds for definitions that are parsed but
    // never used to highlight.
    if (definition && ruleDepth(*definition) > 100)
        std::abort();
    if (definition && definition->isValid())
        highlightWith(definition, QByteArray(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
