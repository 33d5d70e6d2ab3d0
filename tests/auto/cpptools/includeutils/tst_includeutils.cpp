/*
 * Tests the choice of the line where a new #include directive goes, and the queries on include
 * groups that support it. The placement tests preprocess a source text, give the same text to a
 * QTextDocument and compare the chosen line and its two counters with the data row. The style and
 * group tests skip the source and build their includes directly, with line numbers counted from 1.
 * Except for the guard test, the cases are data rows, so a new layout needs a new row and no new
 * code.
 */
#include <cpptools/includeutils.h>

#include <cplusplus/snapshot.h>
#include <utils/fileutils.h>

#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

using namespace CPlusPlus;
using namespace CppTools::IncludeUtils;

using Style = LineForNewIncludeDirective::IncludeStyle;
using MocMode = LineForNewIncludeDirective::MocIncludeMode;
// Needed so that the two enums can be columns of test data.
Q_DECLARE_METATYPE(Style)
Q_DECLARE_METATYPE(MocMode)

namespace {

// The includes and their line numbers come from the text itself here, as does the include guard.
// The path serves as the document's name; the contents are those of `source`.
Document::Ptr preprocessed(const QString &source)
{
    return Snapshot().preprocessedDocument(source.toUtf8(),
                                           Utils::FileName::fromString("/tmp/file.cpp"));
}

// "l" a local include, "g" a global one, on consecutive lines.
Document::Ptr documentWithTypes(const QString &types)
{
    const Document::Ptr document = Document::create("/tmp/file.cpp");
    unsigned line = 0;
    for (const QChar type : types) {
        ++line;
        const QString name = QString("h%1.h").arg(line);
        document->recordInclude(Document::Include(
            name, QString(), line,
            type == 'l' ? Client::QuotedInclude : Client::AngleInclude));
    }
    return document;
}

QList<Include> includes(const QStringList &names)
{
    QList<Include> result;
    unsigned line = 0;
    for (const QString &name : names)
        result.append(Include(name, QString(), ++line, Client::AngleInclude));
    return result;
}

} // namespace

class tst_IncludeUtils : public QObject
{
    Q_OBJECT

private slots:
    void lineForNewInclude_data();
    void lineForNewInclude();
    void detectedStyle_data();
    void detectedStyle();
    void guardWithoutDefinition();
    void groupQueries_data();
    void groupQueries();
    void includeDirectoryOf_data();
    void includeDirectoryOf();
};

void tst_IncludeUtils::lineForNewInclude_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("newInclude");
    QTest::addColumn<Style>("style");
    QTest::addColumn<MocMode>("mocMode");
    // Lines count from 1, and the new directive goes in front of what that line holds now. The two
    // counters say how many extra line breaks belong before and after it.
    QTest::addColumn<int>("line");
    QTest::addColumn<unsigned>("before");
    QTest::addColumn<unsigned>("after");

    const auto detect = LineForNewIncludeDirective::DetectIncludeStyle;
    const auto keep = LineForNewIncludeDirective::KeepMocIncludes;
    const auto skip = LineForNewIncludeDirective::SkipMocIncludes;

    const QString example = "#include \"a.h\"\n#include \"b.h\"\n\n"
                            "#include <QString>\n#include <QtCore/QList>\n";
    QTest::newRow("example-local-after-sorted") << example << "\"c.h\"" << detect << keep << 3 << 0u << 0u;
    QTest::newRow("example-local-inside-sorted") << example << "\"a0.h\"" << detect << keep << 2 << 0u << 0u;
    QTest::newRow("example-global-directory-piece") << example << "<QVariant>" << detect << keep << 5 << 0u << 0u;
    // No global include lies in QtGui/, so the new one goes after the whole group.
    QTest::newRow("example-global-no-piece") << example << "<QtGui/QColor>" << detect << keep << 6 << 0u << 0u;

    const QString localOnly = "// c\n\n#include \"a.h\"\n#include \"b.h\"\n\nint x;\n";
    QTest::newRow("new-type-below") << localOnly << "<vector>" << detect << keep << 5 << 1u << 0u;
    QTest::newRow("new-type-on-top")
        << localOnly << "<vector>" << LineForNewIncludeDirective::GlobalIncludesFirst << keep
        << 3 << 0u << 1u;

    QTest::newRow("later-group-wins-tie")
        << "#include \"a.h\"\n#include \"b.h\"\n\n#include \"c.h\"\n#include \"d.h\"\n"
        << "\"b0.h\"" << detect << keep << 4 << 0u << 0u;
    QTest::newRow("mixed-group-split-by-type")
        << "#include \"a.h\"\n#include <QString>\n#include \"b.h\"\n#include <vector>\n"
        << "\"c.h\"" << detect << keep << 4 << 0u << 0u;

    QTest::newRow("after-guard")
        << "#ifndef FOO_H\n#define FOO_H\n\nint x;\n\n#endif\n"
        << "\"foo.h\"" << detect << keep << 3 << 1u << 1u;
    QTest::newRow("guard-undefined-at-end")
        << "#ifndef FOO_H\n#define FOO_H\nint x;\n#undef FOO_H\n#endif\n"
        << "\"foo.h\"" << detect << keep << 3 << 1u << 1u;
    QTest::newRow("after-block-comment")
        << "/*\n * Copyright\n *\n */\nint x;\n" << "<vector>" << detect << keep << 5 << 1u << 0u;
    QTest::newRow("after-one-line-block-comment")
        << "\n  /* c */\nint x;\n" << "<vector>" << detect << keep << 3 << 1u << 0u;
    QTest::newRow("after-line-comments")
        << "// one\n// two\nint x;\n" << "<vector>" << detect << keep << 3 << 1u << 0u;
    // No line follows the comments, so the directive goes to the top with a break after it, as it
    // does for an unclosed comment or an empty text.
    QTest::newRow("only-line-comments")
        << "// one\n// two" << "<vector>" << detect << keep << 1 << 0u << 1u;
    QTest::newRow("unclosed-block-comment")
        << "/* one\n two\n" << "<vector>" << detect << keep << 1 << 0u << 1u;
    QTest::newRow("starts-with-code")
        << "int x;\n// c\n" << "<vector>" << detect << keep << 1 << 0u << 1u;
    QTest::newRow("empty") << "" << "<vector>" << detect << keep << 1 << 0u << 1u;

    const QString mocOnly = "// c\n#include \"foo.moc\"\n";
    // With the .moc include left out, the file counts as having no includes and the place after
    // the line comment is used. In the next row foo.moc is kept, and bar.h sorts before it,
    // without extra breaks.
    QTest::newRow("moc-skipped") << mocOnly << "\"bar.h\"" << detect << skip << 2 << 1u << 0u;
    QTest::newRow("moc-kept") << mocOnly << "\"bar.h\"" << detect << keep << 2 << 0u << 0u;
    QTest::newRow("moc-kept-after") << mocOnly << "\"zoo.h\"" << detect << keep << 3 << 0u << 0u;

    // The lines the directives were read from, whatever came before them.
    QTest::newRow("after-continued-define")
        << "#define X \\\n  1\n#include \"a.h\"\n#include \"c.h\"\n" << "\"b.h\"" << detect << keep
        << 4 << 0u << 0u;
    QTest::newRow("crlf")
        << "#include \"a.h\"\r\n#include \"c.h\"\r\n" << "\"b.h\"" << detect << keep << 2 << 0u << 0u;
    QTest::newRow("comment-splits-groups")
        << "#include \"a.h\"\n/* x\n y */\n#include \"b.h\"\n" << "\"c.h\"" << detect << keep
        << 5 << 0u << 0u;
}

void tst_IncludeUtils::lineForNewInclude()
{
    QFETCH(QString, source);
    QFETCH(QString, newInclude);
    QFETCH(Style, style);
    QFETCH(MocMode, mocMode);
    QFETCH(int, line);

    QTextDocument textDocument(source);
    LineForNewIncludeDirective finder(&textDocument, preprocessed(source), mocMode, style);
    // No row expects 99, so a counter that the finder leaves unwritten makes the comparison fail.
    unsigned before = 99;
    unsigned after = 99;
    QCOMPARE(finder(newInclude, &before, &after), line);
    QTEST(before, "before");
    QTEST(after, "after");
    // The counters are optional.
    QCOMPARE(finder(newInclude), line);
}

void tst_IncludeUtils::detectedStyle_data()
{
    QTest::addColumn<QString>("types");
    QTest::addColumn<Style>("style");

    QTest::newRow("none") << "" << LineForNewIncludeDirective::LocalIncludesFirst;
    QTest::newRow("one-global") << "g" << LineForNewIncludeDirective::LocalIncludesFirst;
    QTest::newRow("same-type") << "gg" << LineForNewIncludeDirective::LocalIncludesFirst;
    QTest::newRow("local-then-global") << "llg" << LineForNewIncludeDirective::LocalIncludesFirst;
    // Only a single change of type, from global to local, gives this style. The rows with two
    // changes fall back to local includes first.
    QTest::newRow("global-then-local") << "ggl" << LineForNewIncludeDirective::GlobalIncludesFirst;
    QTest::newRow("two-changes") << "lgl" << LineForNewIncludeDirective::LocalIncludesFirst;
    QTest::newRow("two-changes-global-first") << "glg" << LineForNewIncludeDirective::LocalIncludesFirst;
}

void tst_IncludeUtils::detectedStyle()
{
    QFETCH(QString, types);
    // The text document is null because the style is worked out from the recorded includes alone.
    const LineForNewIncludeDirective finder(nullptr, documentWithTypes(types),
                                            LineForNewIncludeDirective::KeepMocIncludes,
                                            LineForNewIncludeDirective::DetectIncludeStyle);
    QTEST(finder.includeStyle(), "style");
}

void tst_IncludeUtils::guardWithoutDefinition()
{
    const Document::Ptr document = Document::create("/tmp/file.h");
    document->setIncludeGuardName("FILE_H");
    QTextDocument textDocument("/* c */\nint x;\n");
    LineForNewIncludeDirective finder(&textDocument, document,
                                      LineForNewIncludeDirective::KeepMocIncludes,
                                      LineForNewIncludeDirective::DetectIncludeStyle);
    // Must come before the call that logs it, and the test fails if the message does not appear.
    // The text holds the assert's place in its source file, so moving that assert means changing
    // it here.
    QTest::ignoreMessage(QtDebugMsg,
                         "SOFT ASSERT: \"insertLine != 1\" in file cpptools/includeutils, line 191");
    unsigned before = 7;
    unsigned after = 7;
    QCOMPARE(finder("\"a.h\"", &before, &after), 1);
    QCOMPARE(before, 0u);
    QCOMPARE(after, 0u);
}

void tst_IncludeUtils::groupQueries_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<bool>("oneDirectory");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("insertionLine");

    QTest::newRow("single") << QStringList{"a/x.h"} << true << true << "" << "a/a.h" << 1;
    QTest::newRow("ordinal-case") << QStringList{"QtCore/QList", "map"} << true << false << ""
                                  << "n" << 3;
    QTest::newRow("upper-before-lower") << QStringList{"Z.h", "a.h"} << true << true << ""
                                        << "b.h" << 3;
    QTest::newRow("prefix") << QStringList{"QtCore/QList", "QtCore/QLine", "QtCore/QLinkedList"}
                            << false << true << "QtCore/QLi" << "QtCore/QA" << 4;
    QTest::newRow("sorted-middle") << QStringList{"a.h", "c.h", "e.h"} << true << true << ""
                                   << "c.h" << 2;
}

void tst_IncludeUtils::groupQueries()
{
    QFETCH(QStringList, names);
    QFETCH(QString, newName);
    const IncludeGroup group(includes(names));
    QCOMPARE(group.fileNames(), names);
    QTEST(group.isSorted(), "sorted");
    QTEST(group.sharesOneDirectory(), "oneDirectory");
    QTEST(group.commonFileNamePrefix(), "prefix");
    QTEST(group.insertionLine(newName, Client::AngleInclude), "insertionLine");
    QVERIFY(group.hasOnlyIncludesOfType(Client::AngleInclude));
    QVERIFY(!group.hasOnlyIncludesOfType(Client::QuotedInclude));

    // A group without includes has no line to offer and answers -1.
    QCOMPARE(IncludeGroup(QList<Include>()).insertionLine(newName, Client::AngleInclude), -1);
}

void tst_IncludeUtils::includeDirectoryOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("directory");
    QTest::newRow("none") << "QString" << "";
    QTest::newRow("one") << "QtCore/QString" << "QtCore/";
    // The result runs through the last slash and keeps it; a name without a slash gives an empty
    // string.
    QTest::newRow("two") << "a/b/c.h" << "a/b/";
}

void tst_IncludeUtils::includeDirectoryOf()
{
    QFETCH(QString, name);
    QTEST(IncludeGroup::includeDirectoryOf(name), "directory");
}

QTEST_GUILESS_MAIN(tst_IncludeUtils)

#include "tst_includeutils.moc"
