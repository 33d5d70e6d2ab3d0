// The C++ indenter over arbitrary text: every line is indented under the Qt
// and GNU styles and one more option set that the first byte picks; with its
// top bit set the first byte instead runs the semantic highlighting pass over
// the parsed text. Indenting may change only leading white space, and the
// pass reports positions inside the text, sorted by line.

#include "fuzzapplication.h"

#include <cplusplus/document.h>
#include <cplusplus/lookupcontext.h>
#include <cpptools/checksymbols.h>
#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylesettings.h>
#include <cpptools/cppqtstyleindenter.h>
#include <texteditor/tabsettings.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

using namespace CppTools;
using namespace TextEditor;

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QString withoutLeadingSpace(const QString &line)
{
    return line.mid(TabSettings::firstNonSpaceIndex(line));
}

QStringList blockTexts(const QTextDocument &document)
{
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        texts.append(block.text());
    return texts;
}

void indentEveryLine(const QString &text, const TabSettings &tabs,
                     const CppCodeStyleSettings &settings)
{
    CppCodeStylePreferences preferences;
    preferences.setCodeStyleSettings(settings);
    CppQtStyleIndenter indenter;
    indenter.setCodeStylePreferences(&preferences);

    QTextDocument document(text);
    // The document's own lines: it also breaks at carriage returns.
    const QStringList before = blockTexts(document);
    QTextCursor all(&document);
    all.select(QTextCursor::Document);
    indenter.indent(&document, all, QChar::Null, tabs);
    // Then as typing does, block by block with an electric character.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        indenter.indentBlock(&document, block, QLatin1Char('}'), tabs);

    const QStringList after = blockTexts(document);
    check(before.size() == after.size());
    for (int i = 0; i < before.size(); ++i)
        check(withoutLeadingSpace(before.at(i)) == withoutLeadingSpace(after.at(i)));
}

TabSettings tabSettings(TabSettings::TabPolicy policy, int tabSize, int indentSize,
                        TabSettings::ContinuationAlignBehavior alignment)
{
    TabSettings tabs;
    tabs.tabPolicy = policy;
    tabs.tabSize = tabSize;
    tabs.indentSize = indentSize;
    tabs.continuationAlignBehavior = alignment;
    return tabs;
}

void runCheckSymbols(const QByteArray &source)
{
    CPlusPlus::Snapshot snapshot;
    const CPlusPlus::Document::Ptr document
            = snapshot.preprocessedDocument(source, QStringLiteral("main.cpp"));
    document->check(CPlusPlus::Document::CheckWithBodies);
    snapshot.insert(document);
    const CPlusPlus::LookupContext context(document, snapshot);

    CheckSymbols::Future future = CheckSymbols::createAndStart(document, context, {});
    future.waitForFinished();
    const int lines = source.count('\n') + 1;
    int previousLine = 0;
    for (int i = 0; i < future.resultCount(); ++i) {
        const CheckSymbols::Result use = future.resultAt(i);
        check(use.line >= 1 && use.line <= lines && use.column >= 1 && use.length >= 0);
        check(use.line >= previousLine);
        previousLine = use.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    FuzzSupport::ensureGuiApplication();

    const QByteArray source(reinterpret_cast<const char *>(data) + 1, int(size - 1));
    if (data[0] & 0x80) {
        runCheckSymbols(source);
        return 0;
    }

    const QString text = QString::fromUtf8(source);
    indentEveryLine(text, tabSettings(TabSettings::SpacesOnly, 4, 4,
                                      TabSettings::AlignWithRegularIndent),
                    CppCodeStyleSettings());

    CppCodeStyleSettings gnu;
    gnu.indentBlockBraces = true;
    gnu.indentNamespaceBody = true;
    gnu.indentSwitchLabels = true;
    gnu.indentBlocksRelativeToSwitchLabels = true;
    indentEveryLine(text, tabSettings(TabSettings::Mixed, 8, 2,
                                      TabSettings::AlignWithRegularIndent), gnu);

    // The low seven bits flip seven of the indentation and alignment options.
    CppCodeStyleSettings picked;
    bool CppCodeStyleSettings::*const options[] = {
        &CppCodeStyleSettings::indentFunctionBraces,
        &CppCodeStyleSettings::indentClassBraces,
        &CppCodeStyleSettings::indentAccessSpecifiers,
        &CppCodeStyleSettings::indentDeclarationsRelativeToAccessSpecifiers,
        &CppCodeStyleSettings::indentStatementsRelativeToSwitchLabels,
        &CppCodeStyleSettings::extraPaddingForConditionsIfConfusingAlign,
        &CppCodeStyleSettings::alignAssignments,
    };
    for (int bit = 0; bit < 7; ++bit) {
        if (data[0] & (1 << bit))
            picked.*options[bit] = !(picked.*options[bit]);
    }
    indentEveryLine(text, tabSettings(TabSettings::TabsOnly, 3, 3, TabSettings::AlignWithSpaces),
                    picked);
    return 0;
}
