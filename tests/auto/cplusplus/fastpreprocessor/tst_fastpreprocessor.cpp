/*
 * Tests the preprocessing of an edited text with macros that a Snapshot's documents already hold,
 * instead of reading headers again. A helper builds such documents from a few definitions, the
 * tests insert them, and preprocessedDocument() returns a new document whose text and recorded
 * macro uses are flattened to strings for comparison. The previous document of the same name, if
 * the snapshot has one, supplies includes, revisions and language features. Opened files are
 * counted through Linux inotify to show that the disk is left alone.
 */
#include <cplusplus/fastpreprocessor.h>
#include <cplusplus/snapshot.h>

#include <QTemporaryDir>
#include <QtTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace CPlusPlus;

namespace {

// Counts the files opened in one folder, as the kernel reports them.
class OpenCounter
{
public:
    // Non-blocking, because take() reads until the queue is empty; on a blocking descriptor its
    // last read would wait for an event that never comes.
    explicit OpenCounter(const QString &dir)
        : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), IN_OPEN);
    }
    ~OpenCounter()
    {
        // The descriptor is owned here, and closing it also ends the watch.
        if (m_fd >= 0)
            close(m_fd);
    }

    // Both steps can fail on their own; m_watch keeps its -1 if there was no descriptor to add it
    // to.
    bool isValid() const { return m_fd >= 0 && m_watch >= 0; }

    // The opens since the last call; the kernel queues them as they happen.
    int take()
    {
        int count = 0;
        // The buffer is read as inotify_event structures, so it needs their alignment and not just
        // that of char.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = read(m_fd, buffer, sizeof buffer);
            // An empty queue shows up as an error from the non-blocking read, so this is the
            // normal way out and not only the failure case.
            if (size <= 0)
                return count;
            // One read can bring several events, so they are walked one after the other.
            for (ssize_t at = 0; at < size;) {
                const auto event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->mask & IN_OPEN)
                    ++count;
                // Events vary in size: the name of the file follows the structure and takes
                // event->len bytes. Stepping by the structure alone would land inside a name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
    int m_watch = -1;
};

// A header as the code model keeps it: the includes it resolved and the
// macros its text defines.
Document::Ptr defining(const QString &fileName, const QByteArray &definitions,
                       const QStringList &includes = {}, unsigned revision = 0)
{
    const Document::Ptr doc = Document::create(fileName);
    unsigned line = 0;
    // The name serves as both the written and the resolved one, and the lines simply count up from
    // 1.
    for (const QString &include : includes)
        doc->recordInclude(Document::Include(include, include, ++line, Client::QuotedInclude));
    // An empty snapshot keeps other documents out: the only macros recorded in doc are those of
    // the given text.
    FastPreprocessor(Snapshot()).run(doc, definitions);
    doc->setRevision(revision);
    return doc;
}

// Tokens of the output with the markers dropped and blanks collapsed.
QByteArray textOf(const QByteArray &output)
{
    QByteArray text;
    // Any line that starts with "#" is dropped, and the rest is joined with blanks, so expected
    // texts do not depend on how the output is spread over lines.
    for (const QByteArray &line : output.split('\n')) {
        if (!line.startsWith('#'))
            text += line + ' ';
    }
    return text.simplified();
}

QStringList usesOf(const Document::Ptr &doc)
{
    QStringList uses;
    for (const Document::MacroUse &use : doc->macroUses()) {
        // Written as name@offset+length/arguments, in bytes: "HX@23+2/0" is a two-letter name at
        // byte 23 used without arguments.
        uses << QStringLiteral("%1@%2+%3/%4").arg(use.macro().decodedName())
                    .arg(use.bytesBegin()).arg(use.bytesEnd() - use.bytesBegin())
                    .arg(use.arguments().size());
    }
    return uses;
}

} // namespace

class tst_FastPreprocessor : public QObject
{
    Q_OBJECT

private slots:
    void knownMacrosWithoutOpeningFiles();
    void uses_data();
    void uses();
    void includesRecordedOnce();
    void twiceIncludedHeaderMergesOnce();
    void macroRevisionFromSnapshot();
    void expansionBudget();
    void digitSeparatorsFollowTheDocument_data();
    void digitSeparatorsFollowTheDocument();
    void hasIncludeAsksTheResolverLast_data();
    void hasIncludeAsksTheResolverLast();
};

void tst_FastPreprocessor::knownMacrosWithoutOpeningFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + '/';
    // On disk the files say otherwise: reading them would show.
    for (const char *name : {"a.cpp", "h.h", "g.h", "other.h"}) {
        QFile f(root + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#define HX disk\n#define GX disk\n#define OX disk\n");
    }
    // Created after the files were written, so those opens are not counted.
    OpenCounter opens(dir.path());
    QVERIFY(opens.isValid());
    // One deliberate open proves that the counter works in this folder; without it the 0 expected
    // below could also mean a dead watch. Reading the count empties it for the real check.
    QFile probe(root + "h.h");
    QVERIFY(probe.open(QIODevice::ReadOnly));
    probe.close();
    QCOMPARE(opens.take(), 1);

    Snapshot snapshot;
    // a.cpp includes h.h, which includes g.h, so GX is known only through the chain. Nobody
    // includes other.h, and OX therefore stays unexpanded. CONF is known from "<configuration>"
    // without any include.
    snapshot.insert(defining(root + "a.cpp", "", {root + "h.h"}));
    snapshot.insert(defining(root + "h.h", "#define HX 1\n", {root + "g.h"}));
    snapshot.insert(defining(root + "g.h", "#define GX 2\n"));
    snapshot.insert(defining(root + "other.h", "#define OX 3\n"));
    snapshot.insert(defining("<configuration>", "#define CONF 4\n"));

    const Document::Ptr doc = snapshot.preprocessedDocument(
        "#include \"h.h\"\nint a = HX + GX + CONF + OX;\n", root + "a.cpp");
    QCOMPARE(opens.take(), 0);
    QCOMPARE(textOf(doc->utf8Source()), QByteArray("int a = 1 + 2 + 4 + OX;"));
    // The include line takes 15 bytes and "int a = " another 8, so HX is at 23. OX is no macro
    // here and leaves no use.
    QCOMPARE(usesOf(doc), (QStringList{"HX@23+2/0", "GX@28+2/0", "CONF@33+4/0"}));
    // The result is handed to the caller only; the snapshot still has the earlier document under
    // this name, or none.
    QVERIFY(!snapshot.contains(doc->fileName()) || snapshot.document(doc->fileName()) != doc);
    // Preprocessing stops at the text. Tokenizing is left to whoever goes on with the document.
    QVERIFY(!doc->isTokenized());
}

void tst_FastPreprocessor::uses_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("uses");
    QTest::addColumn<QStringList>("undefined");

    // An ordinary function-like call is recorded but left as typed, and its arguments are not
    // collected, hence "/0". Calls that do expand record their count, as in "L@22+1/1".
    QTest::newRow("function-like-call-kept")
            << QByteArray("int a = F(2, 3);\n") << QByteArray("int a = F(2, 3);")
            << QStringList{"F@8+1/0"} << QStringList();
    // A call that expands to nothing would read as code if it stayed.
    QTest::newRow("empty-function-like-call-dropped")
            << QByteArray("#define L(x)\nvoid f() L(m);\n") << QByteArray("void f() ;")
            << QStringList{"L@22+1/1"} << QStringList();
    // A call whose expansion is a declaration would read as a declaration of
    // a function named by the macro.
    QTest::newRow("declaring-function-like-call-expanded")
            << QByteArray("#define P(T) template<class U> class C<T *, U> {}\nP(char);\n")
            << QByteArray("template<class U> class C<char *, U> {} ;")
            << QStringList{"P@50+1/1"} << QStringList();
    // A directive's line is not kept: a call there expands.
    QTest::newRow("call-in-condition-expanded")
            << QByteArray("#if F(1, -1)\nint no;\n#elif F(1, 1) == 2\nint yes;\n#endif\n")
            << QByteArray("int yes;") << QStringList{"F@4+1/2", "F@27+1/2"} << QStringList();
    QTest::newRow("object-like-expanded")
            << QByteArray("int a = O;\n") << QByteArray("int a = 7 ;")
            << QStringList{"O@8+1/0"} << QStringList();
    QTest::newRow("comments-kept")
            << QByteArray("int a; // note\n") << QByteArray("int a; // note")
            << QStringList() << QStringList();
    // Testing a macro counts as using it: O is recorded as a use, and NOPE as an undefined one at
    // byte 16 + 7 = 23.
    QTest::newRow("defined-checks")
            << QByteArray("#ifdef O\n#endif\n#ifdef NOPE\n#endif\n") << QByteArray()
            << QStringList{"O@7+1/0"} << QStringList{"NOPE@23"};
    // Definitions in the edited text itself take effect too, not just those of the snapshot.
    QTest::newRow("own-definition-used")
            << QByteArray("#define L 5\nint a = L;\n") << QByteArray("int a = 5 ;")
            << QStringList{"L@20+1/0"} << QStringList();
    // The editor's document has no _Pragma operators left, as the compiler
    // reads the text; comments around them stay.
    QTest::newRow("pragma-operators-dropped")
            << QByteArray("#define DO(t) _Pragma(#t)\n#define PUSH DO(GCC diagnostic push)\n"
                          "class A { PUSH /* c */ int a; _Pragma(\"x\") };\n")
            << QByteArray("class A { /* c */ int a; };")
            << QStringList{"DO@39+2/0", "PUSH@73+4/0"} << QStringList();
}

void tst_FastPreprocessor::uses()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, uses);
    QFETCH(QStringList, undefined);

    Snapshot snapshot;
    // F adds its arguments, which decides the condition row: F(1, -1) is 0 and skips the first
    // branch, F(1, 1) is 2 and takes the second.
    Document::Ptr configuration
            = defining("<configuration>", "#define O 7\n#define F(x, y) ((x)+(y))\n");
    snapshot.insert(configuration);
    snapshot.insert(defining("/p/a.cpp", ""));

    const Document::Ptr doc = snapshot.preprocessedDocument(source, QStringLiteral("/p/a.cpp"));
    QCOMPARE(textOf(doc->utf8Source()), text);
    QCOMPARE(usesOf(doc), uses);
    QStringList names;
    for (const Document::UndefinedMacroUse &use : doc->undefinedMacroUses())
        names << QStringLiteral("%1@%2").arg(QString::fromUtf8(use.name())).arg(use.bytesBegin());
    QCOMPARE(names, undefined);
}

void tst_FastPreprocessor::includesRecordedOnce()
{
    Snapshot snapshot;
    // The first path contains a detour, so its recorded name shows the cleaning: "./sub/../h.h"
    // becomes "h.h", while the written form is kept beside it.
    const QByteArray source = "#include \"./sub/../h.h\"\n#include <g.h>\n";
    // A new file records what it includes, cleaned.
    Document::Ptr doc = snapshot.preprocessedDocument(source, QStringLiteral("/p/a.cpp"));
    QStringList seen;
    for (const Document::Include &include : doc->resolvedIncludes()) {
        seen << QStringLiteral("%1|%2|%3|%4").arg(include.unresolvedFileName(),
                                                  include.resolvedFileName())
                    .arg(include.line()).arg(include.type());
    }
    QCOMPARE(seen, (QStringList{"./sub/../h.h|h.h|1|0", "g.h|g.h|2|1"}));

    // Its next version keeps the includes it had and adds none.
    Document::Ptr previous = defining("/p/a.cpp", "", {"/p/h.h"}, 5);
    // The editor's revision is separate from the document's own, so the two get different values,
    // 9 and 5, to catch a swap.
    previous->setEditorRevision(9);
    LanguageFeatures features;
    features.cxx11 = 1;
    previous->setLanguageFeatures(features);
    snapshot.insert(previous);
    doc = snapshot.preprocessedDocument(source, QStringLiteral("/p/a.cpp"));
    // The source names two headers, but only the include that the previous version had is there.
    // Had new ones been added, the count would be 3.
    QCOMPARE(doc->resolvedIncludes().size(), 1);
    QCOMPARE(doc->includedFiles(), QStringList{"/p/h.h"});
    QCOMPARE(doc->revision(), 5u);
    QCOMPARE(doc->editorRevision(), 9u);
    // The features are taken over as a whole from the previous document, not reset to those of a
    // newly created one.
    QCOMPARE(doc->languageFeatures().flags, features.flags);
}

void tst_FastPreprocessor::twiceIncludedHeaderMergesOnce()
{
    Snapshot snapshot;
    snapshot.insert(defining("/p/h.h", "#define X 1\n"));
    // A second merge would bring X back after the #undef.
    const Document::Ptr doc = snapshot.preprocessedDocument(
        "#include \"/p/h.h\"\nint a = X;\n#undef X\n#include \"/p/h.h\"\nint b = X;\n",
        QStringLiteral("/p/a.cpp"));
    // The first use gives 1. After the #undef the second include brings nothing back, so the last
    // X stays a plain name.
    QCOMPARE(textOf(doc->utf8Source()), QByteArray("int a = 1 ; int b = X;"));
    QCOMPARE(doc->includedFiles(), QStringList{"/p/h.h"});
    // Both include lines are recorded although the macros were merged once and the file is listed
    // once.
    QCOMPARE(doc->resolvedIncludes().size(), 2);
}

void tst_FastPreprocessor::macroRevisionFromSnapshot()
{
    Snapshot snapshot;
    snapshot.insert(defining("/p/h.h", "#define X 1\n", {}, 42));
    snapshot.insert(defining("/p/a.cpp", "", {"/p/h.h"}, 7));
    // A macro whose file has no document.
    Macro stray = defining("/p/unknown.h", "#define S 3\n")->definedMacros().first();
    // Given by hand, so that the value can be told apart from the revisions 42 and 7 in the
    // snapshot.
    stray.setFileRevision(11);
    Document::Ptr configuration = Document::create(QStringLiteral("<configuration>"));
    // Through the configuration the macro is known everywhere, although its own file has no
    // document to take a revision from.
    configuration->recordMacro(stray);
    snapshot.insert(configuration);

    FastPreprocessor preprocessor(snapshot);
    // The preprocessor is run directly on a document made here, which has no includes yet; the
    // line below supplies the one that leads to X.
    const Document::Ptr doc = Document::create(QStringLiteral("/p/a.cpp"));
    doc->recordInclude(Document::Include("h.h", "/p/h.h", 1, Client::QuotedInclude));
    preprocessor.run(doc, "#define Y 2\nint a = X + Y + S;\n");
    QCOMPARE(usesOf(doc), (QStringList{"X@20+1/0", "Y@24+1/0", "S@28+1/0"}));
    QCOMPARE(doc->macroUses().at(0).macro().fileRevision(), 42u);
    // The snapshot's a.cpp has revision 7, while the document being processed was only just
    // created. Y is defined in this text and still gets 7, from the snapshot.
    QCOMPARE(doc->macroUses().at(1).macro().fileRevision(), 7u);
    // No document for the macro's file: the record is kept as it is.
    QCOMPARE(doc->macroUses().at(2).macro().fileRevision(), 11u);
    // Only Y: macros that come from headers are used but not copied into the document's own
    // definitions.
    QCOMPARE(doc->definedMacros().size(), 1);
    QCOMPARE(doc->resolvedIncludes().size(), 1);
}

// A header's macro that doubles 39 times, used in the edited text: the
// document gets one message and keeps what follows.
void tst_FastPreprocessor::expansionBudget()
{
    // A0 is one token and each further macro repeats the one before it twice, so A39 would come to
    // 2 to the power of 39 tokens, far too many to produce.
    QByteArray definitions = "#define A0 x\n";
    for (int i = 1; i < 40; ++i)
        definitions += QStringLiteral("#define A%1 A%2 A%2\n").arg(i).arg(i - 1).toUtf8();
    Snapshot snapshot;
    snapshot.insert(defining("/p/h.h", definitions));
    const Document::Ptr doc = snapshot.preprocessedDocument(
        "#include \"/p/h.h\"\nint y = A39;\nint after = 1;\n#define B 2\nint b = B;\n",
        QStringLiteral("/p/a.cpp"));

    QStringList messages;
    for (const Document::DiagnosticMessage &message : doc->diagnosticMessages()) {
        messages << QStringLiteral("%1 %2:%3: %4").arg(message.level()).arg(message.fileName())
                        .arg(message.line()).arg(message.text());
    }
    // One message for the whole run, placed on the line of the use in a.cpp and not in the header
    // that defines the macros.
    QCOMPARE(messages, QStringList{"0 /p/a.cpp:2: Macro expansion exceeds the limit for this "
                                   "file; rest of the expansion skipped"});
    const QByteArray text = textOf(doc->utf8Source());
    // Only the end is compared, as the length of the partial expansion is not the point. On
    // failure the last 200 bytes are printed, not the whole text.
    QVERIFY2(text.endsWith("; int after = 1; int b = B;"), text.right(200).constData());
    QCOMPARE(doc->definedMacros().size(), 1);
}

void tst_FastPreprocessor::digitSeparatorsFollowTheDocument_data()
{
    QTest::addColumn<bool>("cxx14");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("uses");
    // With separators 1'000 is one number, the call ends at its parenthesis, and O at byte 8 + 11
    // + 3 = 22 is seen and expanded.
    QTest::newRow("cxx14") << true << QByteArray("int a = F(1'000, 2) + 7 ;")
                           << QStringList{"F@8+1/0", "O@22+1/0"};
    // Before C++14 the quote opens a character literal up to the line's end.
    QTest::newRow("cxx11") << false << QByteArray("int a = F(1'000, 2) + O;")
                           << QStringList{"F@8+1/0"};
}

void tst_FastPreprocessor::digitSeparatorsFollowTheDocument()
{
    QFETCH(bool, cxx14);
    QFETCH(QByteArray, text);
    QFETCH(QStringList, uses);
    Snapshot snapshot;
    snapshot.insert(defining("<configuration>", "#define O 7\n#define F(x, y) ((x)+(y))\n"));
    // This empty earlier version is there only to carry the language features, which the new
    // document of the same name takes over.
    const Document::Ptr previous = defining("/p/a.cpp", "");
    LanguageFeatures features;
    features.cxx11 = 1;
    // C++11 is on in both rows, so the outcome hangs on this one flag.
    features.cxx14 = cxx14;
    previous->setLanguageFeatures(features);
    snapshot.insert(previous);

    const Document::Ptr doc = snapshot.preprocessedDocument("int a = F(1'000, 2) + O;\n",
                                                            QStringLiteral("/p/a.cpp"));
    QCOMPARE(textOf(doc->utf8Source()), text);
    QCOMPARE(usesOf(doc), uses);
}

// A question to the resolver is logged as "name|type|asking file". The types seen here are 0 for
// quoted, 1 for angle brackets and 2 for the "next" operator.
void tst_FastPreprocessor::hasIncludeAsksTheResolverLast_data()
{
    QTest::addColumn<QByteArray>("test");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QStringList>("asked");
    // Resolved when the document was last processed, or a document of the
    // snapshot: the resolver is not asked.
    QTest::newRow("resolved-before") << QByteArray("<known.h>") << true << QStringList();
    QTest::newRow("in-snapshot") << QByteArray("\"/p/other.h\"") << true << QStringList();
    QTest::newRow("angle") << QByteArray("<disk.h>") << true
                           << QStringList{"disk.h|1|/p/a.cpp"};
    QTest::newRow("quoted") << QByteArray("\"disk.h\"") << true
                            << QStringList{"disk.h|0|/p/a.cpp"};
    // Written like the angle row; the operator alone makes the difference, and the test picks it
    // by this row's name.
    QTest::newRow("next") << QByteArray("<disk.h>") << true << QStringList{"disk.h|2|/p/a.cpp"};
    QTest::newRow("not-found") << QByteArray("<missing.h>") << false
                               << QStringList{"missing.h|1|/p/a.cpp"};
}

void tst_FastPreprocessor::hasIncludeAsksTheResolverLast()
{
    QFETCH(QByteArray, test);
    QFETCH(bool, found);
    QFETCH(QStringList, asked);
    Snapshot snapshot;
    const Document::Ptr previous = Document::create(QStringLiteral("/p/a.cpp"));
    // Known through the include recorded by the previous version; the snapshot has no document for
    // /p/known.h.
    previous->recordInclude(Document::Include("known.h", "/p/known.h", 1, Client::AngleInclude));
    snapshot.insert(previous);
    snapshot.insert(defining("/p/other.h", ""));

    QStringList calls;
    const Snapshot::IncludeResolver resolver
            = [&calls](const QString &fileName, Client::IncludeType type, const QString &from) {
        // Logged before answering, so an unnecessary question shows up even if the answer would
        // have been right.
        calls << QStringLiteral("%1|%2|%3").arg(fileName).arg(type).arg(from);
        return fileName == "disk.h";
    };
    // The tag is a plain C string; comparing it with a QByteArray compares the characters and not
    // two addresses.
    const QByteArray op = QTest::currentDataTag() == QByteArray("next") ? "__has_include_next"
                                                                       : "__has_include";
    const Document::Ptr doc = snapshot.preprocessedDocument(
        "#if " + op + "(" + test + ")\nint yes;\n#else\nint no;\n#endif\n",
        QStringLiteral("/p/a.cpp"), resolver);
    QCOMPARE(textOf(doc->utf8Source()), QByteArray(found ? "int yes;" : "int no;"));
    // The log is compared as a whole, so a second question about the same header would fail as
    // well.
    QCOMPARE(calls, asked);
    // Without a resolver only the snapshot answers.
    const Document::Ptr alone = snapshot.preprocessedDocument(
        "#if " + op + "(" + test + ")\nint yes;\n#else\nint no;\n#endif\n",
        QStringLiteral("/p/a.cpp"));
    // An empty expected log means that the snapshot could answer by itself. In every other row,
    // disk.h included, the header now counts as not found.
    QCOMPARE(textOf(alone->utf8Source()), QByteArray(asked.isEmpty() ? "int yes;" : "int no;"));
}

QTEST_GUILESS_MAIN(tst_FastPreprocessor)

#include "tst_fastpreprocessor.moc"
