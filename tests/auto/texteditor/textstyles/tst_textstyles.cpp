/*
 * Pins the mapping between style numbers and their stored names in both directions. One table
 * drives the check from number to name and back, and a second feeds the lookup strings that match
 * no style or only look odd. Names that are not found come back as 57, the sentinel's number.
 */
#include <texteditor/textstyles.h>

#include <QtTest>

using namespace TextEditor;
using namespace TextEditor::Constants;

class tst_TextStyles : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void lookupOfOtherNames_data();
    void lookupOfOtherNames();
};

// The stored strings are a file format: spelled out here, not taken from the code.
static const char *const expectedNames[] = {
    "Text", "Link", "Selection", "LineNumber", "SearchResult", "SearchScope", "Parentheses",
    "ParenthesesMismatch", "CurrentLine", "CurrentLineNumber", "Occurrences",
    "Occurrences.Unused", "Occurrences.Rename", "Number", "String", "Type", "Local", "Field",
    "Static", "VirtualMethod", "Function", "Keyword", "PrimitiveType", "Operator",
    "Preprocessor", "Label", "Comment", "Doxygen.Comment", "Doxygen.Tag", "VisualWhitespace",
    "QmlLocalId", "QmlExternalId", "QmlTypeId", "QmlRootObjectProperty",
    "QmlScopeObjectProperty", "QmlExternalObjectProperty", "JsScopeVar", "JsImportVar",
    "JsGlobalVar", "QmlStateName", "Binding", "DisabledCode", "AddedLine", "RemovedLine",
    "DiffFile", "DiffLocation", "DiffFileLine", "DiffContextLine", "DiffSourceLine",
    "DiffSourceChar", "DiffDestLine", "DiffDestChar", "LogChangeLine", "Warning",
    "WarningContext", "Error", "ErrorContext", "LastStyleSentinel"
};

void tst_TextStyles::names_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("lookedUp");

    // The array position is the expected enum value, so inserting or reordering a style makes the
    // rows from that point on fail. Row 57 gets its own number back only because 57 is also the
    // not-found result.
    for (int i = 0; i <= 57; ++i) {
        // The sentinel's own name finds nothing: the search stops before it.
        QTest::addRow("%d-%s", i, expectedNames[i]) << i << QByteArray(expectedNames[i]) << i;
    }
    // One past the sentinel and one below the first style: both give the placeholder text, which
    // is no style's name and so looks up as 57.
    QTest::newRow("58") << 58 << QByteArray("Unknown Style") << 57;
    QTest::newRow("-1") << -1 << QByteArray("Unknown Style") << 57;
}

void tst_TextStyles::names()
{
    QFETCH(int, style);
    QFETCH(QByteArray, name);
    QFETCH(int, lookedUp);

    QCOMPARE(QByteArray(nameForStyle(TextStyle(style))), name);
    QCOMPARE(int(styleFromName(name.constData())), lookedUp);
}

void tst_TextStyles::lookupOfOtherNames_data()
{
    QTest::addColumn<QByteArray>("name");
    // A null QByteArray still returns a non-null pointer from constData(), so a null argument
    // needs its own flag.
    QTest::addColumn<bool>("null");
    QTest::addColumn<int>("style");

    // Name and enumerator differ here, so renaming either to match the other would break stored
    // files.
    QTest::newRow("Static") << QByteArray("Static") << false << int(C_ENUMERATION);
    QTest::newRow("other-case") << QByteArray("static") << false << 57;
    QTest::newRow("unknown-style-text") << QByteArray("Unknown Style") << false << 57;
    QTest::newRow("empty") << QByteArray("") << false << 57;
    // Lies between "Occurrences" and "Occurrences.Unused"; only a full match counts.
    QTest::newRow("prefix") << QByteArray("Occurrences.") << false << 57;
    QTest::newRow("null") << QByteArray() << true << 57;
}

void tst_TextStyles::lookupOfOtherNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, null);
    QFETCH(int, style);

    QCOMPARE(int(styleFromName(null ? nullptr : name.constData())), style);
}

QTEST_GUILESS_MAIN(tst_TextStyles)

#include "tst_textstyles.moc"
