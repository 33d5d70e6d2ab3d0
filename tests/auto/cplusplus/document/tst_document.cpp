/*
 * Takes Document through its life: creation, source, a check, then the questions an editor asks of
 * it about diagnostics, scopes, functions and macro uses. Two helpers prepare checked documents:
 * one hands the text over as it stands, with line markers written by the test, the other runs the
 * Preprocessor over it first. Records of macros, skipped blocks and includes are fed in directly,
 * without any source. Questions about positions depend on check() having run, and the source and
 * syntax tree can be released afterwards while the symbols stay.
 */
#include <cplusplus/control.h>
#include <cplusplus/document.h>
#include <cplusplus/environment.h>
#include <cplusplus/overview.h>
#include <cplusplus/preprocessor.h>
#include <cplusplus/literals.h>
#include <cplusplus/snapshot.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>

#include <QtTest>

using namespace CPlusPlus;

class tst_Document : public QObject
{
    Q_OBJECT

private slots:
    void createdEmpty();
    void diagnostics_data();
    void diagnostics();
    void macroUseAt_data();
    void macroUseAt();
    void skippedBlocks_data();
    void skippedBlocks();
    void includes();
    void undefinedMacroUseLength();
    void checkOnce();
    void functionAt_data();
    void functionAt();
    void scopeAt_data();
    void scopeAt();
    void dropSourceAndAst();
    void expandedMembersOnTheUseLine_data();
    void expandedMembersOnTheUseLine();
};

static Document::Ptr checkedDocument(const QString &fileName, const QByteArray &source)
{
    // The source is set before the check, which reads it. The text is not preprocessed, so "# 1
    // "main.cpp"" lines in it act as the markers a preprocessor would have left.
    const Document::Ptr doc = Document::create(fileName);
    doc->setUtf8Source(source);
    doc->check();
    return doc;
}

void tst_Document::createdEmpty()
{
    const Document::Ptr doc = Document::create(QStringLiteral("/p/a.cpp"));
    QCOMPARE(doc->fileName(), QStringLiteral("/p/a.cpp"));
    // A new document starts with every language feature bit set; narrower features have to be set
    // on it explicitly.
    QCOMPARE(doc->languageFeatures().flags, 0xffffffffu);
    QCOMPARE(doc->revision(), 0u);
    QCOMPARE(doc->checkMode(), Document::NotChecked);
    // Before any check there is no global namespace, and the lookups by position answer null
    // instead of needing a guard at the caller.
    QVERIFY(!doc->globalNamespace());
    QVERIFY(!doc->lastVisibleSymbolAt(1, 1));
    QVERIFY(!doc->scopeAt(1, 1));
    QCOMPARE(doc->globalSymbolCount(), 0);
    // The control has its diagnostic client from creation on, so messages of the first check
    // already have somewhere to go.
    QCOMPARE(doc->control()->diagnosticClient() != nullptr, true);
    QCOMPARE(QByteArray(doc->translationUnit()->fileId()->chars()), QByteArray("/p/a.cpp"));
}

// Each line "int x = -;" is one error where it stands.
static QByteArray brokenLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "int x = -;\n";
    return text;
}

void tst_Document::diagnostics_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("one-error")
            << QByteArray("# 1 \"main.cpp\"\nint x = -;\n")
            << QStringList{"E 1:9 expected expression after token `-'"};
    QStringList nine;
    for (int line = 1; line <= 9; ++line)
        nine << QStringLiteral("E %1:9 expected expression after token `-'").arg(line);
    QTest::newRow("ten-errors-keep-nine")
            << QByteArray("# 1 \"main.cpp\"\n") + brokenLines(10) << nine;
    // The errors belong to h.h, while the document is main.cpp: a document keeps only messages
    // about its own file.
    QTest::newRow("header-errors-dropped")
            << QByteArray("# 1 \"h.h\"\n") + brokenLines(3) + "# 20 \"main.cpp\"\nint y;\n"
            << QStringList();
    // Errors in a header still count toward the limit of nine.
    QTest::newRow("header-errors-count")
            << QByteArray("# 1 \"h.h\"\n") + brokenLines(7) + "# 1 \"main.cpp\"\n" + brokenLines(5)
            << QStringList{"E 1:9 expected expression after token `-'",
                           "E 2:9 expected expression after token `-'"};
}

// Each message is flattened to "level line:column text". In the last row the 7 header errors use
// up part of the limit of 9, so only 2 of the 5 errors in main.cpp are left.
void tst_Document::diagnostics()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, expected);
    const Document::Ptr doc = checkedDocument(QStringLiteral("main.cpp"), source);
    QStringList seen;
    for (const Document::DiagnosticMessage &m : doc->diagnosticMessages()) {
        QCOMPARE(m.fileName(), QStringLiteral("main.cpp"));
        // These messages mark a point; a length of 0 means that no width is known for them.
        QCOMPARE(m.length(), 0u);
        seen << QStringLiteral("%1 %2:%3 %4")
                    .arg(m.isError() ? "E" : m.isWarning() ? "W" : "F")
                    .arg(m.line()).arg(m.column()).arg(m.text());
    }
    QCOMPARE(seen, expected);
}

// The lookup answers for the macro's name only, offsets 10 to 12. The parentheses and the argument
// belong to the use as a whole, yet a cursor there finds nothing.
void tst_Document::macroUseAt_data()
{
    QTest::addColumn<unsigned>("offset");
    QTest::addColumn<bool>("found");

    // "FOO(abc)" at offset 10: the name covers 10 to 12, the argument 14 to 16.
    QTest::newRow("before") << 9u << false;
    QTest::newRow("name-start") << 10u << true;
    QTest::newRow("name-end") << 12u << true;
    QTest::newRow("parenthesis") << 13u << false;
    QTest::newRow("argument") << 14u << false;
    QTest::newRow("closing") << 17u << false;
    QTest::newRow("after") << 18u << false;
}

void tst_Document::macroUseAt()
{
    QFETCH(unsigned, offset);
    QFETCH(bool, found);
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    Macro macro;
    macro.setName("FOO");
    macro.addParameter("x");
    macro.setFunctionLike(true);
    // The numbers are byte offset and length, UTF-16 offset and length, then the line; the
    // argument has the same two pairs. Bytes start at 20 and UTF-16 units at 10, so mixing them up
    // would show at once.
    doc->recordMacroUse(macro, 20, 8, 10, 8, 2, {MacroArgumentRange(24, 3, 14, 3)});

    const Document::MacroUse *use = doc->macroUseAt(offset);
    QCOMPARE(use != nullptr, found);
    if (!use)
        return;
    QCOMPARE(use->bytesBegin(), 20u);
    QCOMPARE(use->bytesEnd(), 28u);
    // The end is one past the closing parenthesis: 10 + 8 = 18. It covers the whole call, unlike
    // the range that the lookup matches.
    QCOMPARE(use->utf16End(), 18u);
    QCOMPARE(use->beginLine(), 2u);
    QCOMPARE(use->arguments().size(), 1);
    QCOMPARE(use->arguments().first().utf16Begin(), 14u);
    QCOMPARE(use->arguments().first().utf16End(), 17u);
}

// Offsets come in pairs, and a begin of -1 means that the begin call is left out for that pair.
void tst_Document::skippedBlocks_data()
{
    QTest::addColumn<QList<int>>("offsets"); // begin, end, begin, end...
    QTest::addColumn<QList<int>>("expected"); // begin, end of each kept block

    QTest::newRow("one") << QList<int>{10, 20} << QList<int>{10, 20};
    // The end 5 lies before the begin 10, so the open block is thrown away. An end equal to its
    // begin, as in the next row, still leaves an empty block.
    QTest::newRow("end-below-begin-removes") << QList<int>{10, 5} << QList<int>{};
    QTest::newRow("empty-at-begin-kept") << QList<int>{10, 10} << QList<int>{10, 10};
    // Removing the bad block must not touch the closed one before it.
    QTest::newRow("only-the-last-removed") << QList<int>{1, 4, 10, 5} << QList<int>{1, 4};
    QTest::newRow("end-without-begin") << QList<int>{-1, 5} << QList<int>{};
    // The stray end at 9 must not reopen or stretch the block that was closed at 4.
    QTest::newRow("end-without-begin-after-a-closed-block")
        << QList<int>{1, 4, -1, 9} << QList<int>{1, 4};
}

void tst_Document::skippedBlocks()
{
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, expected);
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    for (int i = 0; i < offsets.size(); i += 2) {
        if (offsets.at(i) >= 0)
            doc->beginSkippedBlock(unsigned(offsets.at(i)));
        doc->endSkippedBlock(unsigned(offsets.at(i + 1)));
    }
    QList<int> kept;
    for (const Document::Block &block : doc->skippedBlocks()) {
        // Blocks are opened and closed with UTF-16 offsets alone, so their byte offsets stay 0 and
        // must not be used as positions.
        QCOMPARE(block.bytesBegin(), 0u);
        QCOMPARE(block.bytesEnd(), 0u);
        kept << int(block.utf16Begin()) << int(block.utf16End());
    }
    QCOMPARE(kept, expected);
}

void tst_Document::includes()
{
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    doc->recordInclude(Document::Include("h.h", "/p/h.h", 1, Client::QuotedInclude));
    // An empty resolved name is what makes an include unresolved.
    doc->recordInclude(Document::Include("missing.h", QString(), 2, Client::QuotedInclude));
    doc->recordInclude(Document::Include("g.h", "/p/g.h", 3, Client::AngleInclude));
    // The same file as the first include, spelled differently. It counts again among the resolved
    // includes, giving 3, but the list of included files names /p/h.h once, at its first place.
    doc->recordInclude(Document::Include("../p/h.h", "/p/h.h", 4, Client::QuotedInclude));

    QCOMPARE(doc->includedFiles(), (QStringList{"/p/h.h", "/p/g.h"}));
    QCOMPARE(doc->resolvedIncludes().size(), 3);
    QCOMPARE(doc->unresolvedIncludes().size(), 1);
    QCOMPARE(doc->unresolvedIncludes().first().unresolvedFileName(), QStringLiteral("missing.h"));
    // Index 1 is g.h and not missing.h, as the unresolved include is left out of this list without
    // leaving a gap.
    QCOMPARE(doc->resolvedIncludes().at(1).type(), Client::AngleInclude);
}

void tst_Document::undefinedMacroUseLength()
{
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    // Two bytes, one UTF-16 unit.
    doc->recordUndefinedMacroUse(QByteArray("X\xc3\xa9"), 30, 20);
    const Document::UndefinedMacroUse use = doc->undefinedMacroUses().first();
    // The name has 3 bytes but 2 UTF-16 units, so the ends are 30 + 3 = 33 and 20 + 2 = 22. Both
    // lengths are derived from the name, since the call passes only the two starts.
    QCOMPARE(use.bytesEnd(), 33u);
    QCOMPARE(use.utf16End(), 22u);
    QCOMPARE(use.name(), QByteArray("X\xc3\xa9"));
}

void tst_Document::checkOnce()
{
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    doc->setUtf8Source("namespace N { int f() { return 1; } }\n");
    // The first check fixes both the mode and the symbols. The later call with bodies changes
    // neither, so a caller who needs function bodies has to ask for them the first time.
    doc->check(Document::CheckWithoutBodies);
    QVERIFY(doc->isParsed());
    QCOMPARE(doc->checkMode(), Document::CheckWithoutBodies);
    Namespace *global = doc->globalNamespace();
    QVERIFY(global);
    QVERIFY(!global->name());
    QCOMPARE(doc->globalSymbolCount(), 1);
    QVERIFY(doc->globalSymbolAt(0)->asNamespace());
    QCOMPARE(doc->functionAt(0, 1), QString());

    doc->check(Document::CheckWithBodies);
    // The same address shows that the second call did not build a new namespace, which would have
    // left earlier symbol pointers behind.
    QCOMPARE(doc->globalNamespace(), global);
    QCOMPARE(doc->checkMode(), Document::CheckWithoutBodies);
}

// Lines and columns count from 1 as in the preprocessed text an editor sees.
static const char positionsSource[] = "namespace N {\n"      // 1
                                      "class C {\n"          // 2
                                      "    void f() {\n"     // 3
                                      "        int x = 0;\n" // 4
                                      "    }\n"              // 5
                                      "    void g();\n"      // 6
                                      "};\n"                 // 7
                                      "void C::g()\n"        // 8
                                      "{\n"                  // 9
                                      "}\n"                  // 10
                                      "}\n"                  // 11
                                      "int v;\n";            // 12

// The mode is passed through because a document is checked once only: the helper cannot check
// first and leave the choice to the test.
static Document::Ptr preprocessedDocument(const QByteArray &source, Document::CheckMode mode)
{
    Environment environment;
    Preprocessor preprocessor(nullptr, &environment);
    const Document::Ptr doc = Document::create(QStringLiteral("a.cpp"));
    doc->setUtf8Source(preprocessor.run(QStringLiteral("a.cpp"), source));
    doc->check(mode);
    return doc;
}

void tst_Document::functionAt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("startLine");
    QTest::addColumn<int>("endLine");

    // Both modes must agree on every row, so the line range of a function has to be known even if
    // its body was not parsed into statements.
    for (const int mode : {int(Document::CheckWithBodies), int(Document::CheckWithoutBodies)}) {
        const QByteArray tag = mode == Document::CheckWithBodies ? "full " : "fast ";
        QTest::newRow(tag + "member body") << mode << 4 << 9 << "N::C::f" << 3 << 5;
        QTest::newRow(tag + "out-of-line member") << mode << 9 << 1 << "N::C::g" << 8 << 10;
        QTest::newRow(tag + "line 0") << mode << 0 << 1 << QString() << -1 << -1;
        QTest::newRow(tag + "column 0") << mode << 4 << 0 << QString() << -1 << -1;
        QTest::newRow(tag + "class body") << mode << 7 << 1 << QString() << -1 << -1;
        QTest::newRow(tag + "after the namespace") << mode << 12 << 5 << QString() << -1 << -1;
    }
}

void tst_Document::functionAt()
{
    QFETCH(int, mode);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, function);
    QFETCH(int, startLine);
    QFETCH(int, endLine);

    const Document::Ptr doc = preprocessedDocument(positionsSource, Document::CheckMode(mode));
    // Both start at -1, the value that rows without a function expect to read after the call.
    int foundStart = -1;
    int foundEnd = -1;
    QCOMPARE(doc->functionAt(line, column, &foundStart, &foundEnd), function);
    QCOMPARE(foundStart, startLine);
    QCOMPARE(foundEnd, endLine);
}

// A scope as "kind name", the kind from the symbol's class.
static QString scopeText(Scope *scope)
{
    if (!scope)
        return QStringLiteral("null");
    QString kind = QStringLiteral("other");
    if (scope->asBlock())
        kind = QStringLiteral("block");
    else if (scope->asFunction())
        kind = QStringLiteral("function");
    else if (scope->asClass())
        kind = QStringLiteral("class");
    else if (scope->asNamespace())
        kind = QStringLiteral("namespace");
    // Blocks and the global namespace have no name, which leaves a trailing blank; trimming turns
    // "block " into "block".
    return (kind + QLatin1Char(' ') + Overview().prettyName(scope->name())).trimmed();
}

void tst_Document::scopeAt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("scope");
    QTest::addColumn<QString>("lastVisible");

    const int full = Document::CheckWithBodies;
    const int fast = Document::CheckWithoutBodies;
    // Column 9 is the start of "int"; x is declared further right, at column 13, so the last
    // symbol is still f.
    QTest::newRow("body block") << full << 4 << 9 << "block" << "f";
    // With bodies skipped there is no Block to find, and the innermost scope is the function
    // itself. A caller has to expect either kind.
    QTest::newRow("body without blocks") << fast << 4 << 9 << "function f" << "f";
    QTest::newRow("variable in body") << full << 4 << 20 << "block" << "x";
    QTest::newRow("class") << full << 6 << 5 << "class C" << "x";
    // The class scope does not begin with the keyword: at column 1 of its line the position is
    // still in N.
    QTest::newRow("before the class name") << full << 2 << 1 << "namespace N" << "N";
    QTest::newRow("out-of-line body") << full << 9 << 2 << "block" << "g";
    QTest::newRow("global") << full << 12 << 1 << "namespace" << "g";
    // Nothing is declared before the first character, so the scope is the global namespace but
    // there is no symbol.
    QTest::newRow("before everything") << full << 1 << 1 << "namespace" << "null";
}

void tst_Document::scopeAt()
{
    QFETCH(int, mode);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, scope);
    QFETCH(QString, lastVisible);

    const Document::Ptr doc = preprocessedDocument(positionsSource, Document::CheckMode(mode));
    QCOMPARE(scopeText(doc->scopeAt(line, column)), scope);
    Symbol *symbol = doc->lastVisibleSymbolAt(line, column);
    QCOMPARE(symbol ? Overview().prettyName(symbol->unqualifiedName()) : QStringLiteral("null"),
             lastVisible);
}

void tst_Document::dropSourceAndAst()
{
    const Document::Ptr doc = checkedDocument(QStringLiteral("a.cpp"), "int a;\n");
    QVERIFY(doc->translationUnit()->ast());
    // Holds are counted: two are taken here, so the first drop leaves everything in place and the
    // second one frees.
    doc->holdSourceAndAst();
    doc->holdSourceAndAst();
    doc->dropSourceAndAst();
    QVERIFY(doc->translationUnit()->ast());
    QCOMPARE(doc->utf8Source(), QByteArray("int a;\n"));
    doc->dropSourceAndAst();
    QVERIFY(!doc->translationUnit()->ast());
    // The tokens go together with the tree and the source; the symbols checked below remain
    // usable, so the document can still answer questions about its declarations.
    QCOMPARE(doc->translationUnit()->tokenCount(), 0u);
    QVERIFY(doc->utf8Source().isEmpty());
    QVERIFY(doc->globalNamespace());

    // A drop without a hold frees nothing.
    const Document::Ptr other = checkedDocument(QStringLiteral("b.cpp"), "int b;\n");
    other->dropSourceAndAst();
    QVERIFY(other->translationUnit()->ast());
}

// Expected lines are counted in the source as typed, the #define lines included. A macro's members
// must all report the line of its use, and members after it must not be shifted.
void tst_Document::expandedMembersOnTheUseLine_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("members"); // "name line", of every class in order

    // One use declares two members, tr and metaObject, so it also shows whether the second one
    // drifts away from the first.
    const QByteArray object = "#define OBJECT public: static int tr(const char *s); "
                              "virtual const int *metaObject() const;\n";
    QTest::newRow("own-line") << object + "class A {\n    OBJECT\n    int x;\n};\n"
                              << QStringList{"tr 3", "metaObject 3", "x 4"};
    QTest::newRow("after-other-tokens") << object + "class B { OBJECT int y; };\n"
                                        << QStringList{"tr 2", "metaObject 2", "y 2"};
    QTest::newRow("after-a-gap")
        << object + "class C {\n" + QByteArray(10, '\n') + "    OBJECT\n    int z;\n};\n"
        << QStringList{"tr 13", "metaObject 13", "z 14"};
    QTest::newRow("nested")
        << QByteArray("#define TR static int tr();\n#define OBJECT public: TR int meta();\n"
                      "class D\n{\n    OBJECT\n\n    int w;\n};\n")
        << QStringList{"tr 5", "meta 5", "w 7"};
    // The second use must find its own line, 7, instead of going on from the first one at 3.
    QTest::newRow("two-uses")
        << object + "class E {\n    OBJECT\n};\nclass F\n{\n    OBJECT\n};\n"
        << QStringList{"tr 3", "metaObject 3", "tr 7", "metaObject 7"};
}

// The members a macro declares are where the macro is used, as the editor
// reads a document.
void tst_Document::expandedMembersOnTheUseLine()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, members);
    // An empty snapshot is enough, as the macros are defined in the source itself. The document
    // comes back unchecked, hence the call below before any symbol is read.
    const Document::Ptr doc = Snapshot().preprocessedDocument(source, QStringLiteral("m.cpp"));
    doc->check();
    QStringList seen;
    const Overview overview;
    for (int i = 0; i < doc->globalSymbolCount(); ++i) {
        Class *klass = doc->globalSymbolAt(i)->asClass();
        // Each source declares nothing but classes at global level; any other symbol means that
        // the expansion was parsed wrongly.
        QVERIFY(klass);
        for (int m = 0; m < klass->memberCount(); ++m) {
            const Symbol *member = klass->memberAt(m);
            seen << overview.prettyName(member->name()) + ' ' + QString::number(member->line());
        }
    }
    QCOMPARE(seen, members);
}

QTEST_GUILESS_MAIN(tst_Document)

#include "tst_document.moc"
