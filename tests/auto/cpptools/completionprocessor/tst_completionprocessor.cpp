/*
 * Runs C++ completion requests end to end and checks what comes back. Each test hands source text
 * with a cursor mark to complete(), which saves it in a temporary folder, sets up a parser with
 * chosen header paths and language features, runs the completion processor on a worker thread and
 * flattens the proposal into an Answer. Most tests are table-driven: a _data function supplies
 * rows and the function of the same name checks each of them. State shared through the test object
 * is the temporary folder, the header paths and the last base mark, so helper files must be
 * written before complete() is called.
 */
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppassistproposalitem.h>
#include <cpptools/cppcompletionassistinterface.h>
#include <cpptools/cppmodelmanager.h>
#include <cpptools/documentationtags.h>
#include <cpptools/internalcppcompletionassistprocessor.h>
#include <cpptools/projectpart.h>

#include <texteditor/codeassist/assistproposalitem.h>
#include <texteditor/codeassist/genericproposalmodel.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/ifunctionhintproposalmodel.h>
#include <texteditor/codeassist/processorrunner.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThreadPool>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CPlusPlus::LanguageFeatures;
using TextEditor::AssistReason;

// QtTest keeps table cells as QVariant, so the enum has to be a known metatype before addColumn
// and QFETCH can use it as a column type.
Q_DECLARE_METATYPE(TextEditor::AssistReason)

namespace {

// The order counts: directives() compares this list with the proposal's texts unsorted, so a new
// directive has to be inserted at the position where the processor lists it.
const QStringList directiveNames = {
    "define", "error", "include", "line", "pragma", "pragma once", "pragma omp atomic",
    "pragma omp parallel", "pragma omp for", "pragma omp ordered", "pragma omp parallel for",
    "pragma omp section", "pragma omp sections", "pragma omp parallel sections",
    "pragma omp single", "pragma omp master", "pragma omp critical", "pragma omp barrier",
    "pragma omp flush", "pragma omp threadprivate", "undef", "if", "ifdef", "ifndef", "elif",
    "else", "endif"};

// What a request answered: nothing, or the texts of a list or a hint.
struct Answer
{
    // The defaults describe a request without a proposal. complete() returns them untouched in
    // that case, so a test can tell "nothing proposed" from "an empty list proposed" by this flag.
    bool proposed = false;
    bool isList = false;
    int basePosition = -1;
    QStringList texts;
    // Runs parallel to texts, as details does: index i in each belongs to the same item. The
    // overloaded list does not; it holds just the texts of the items flagged that way.
    QList<int> orders;
    int hintCount = 0;
    QStringList overloaded;
    QStringList details;

    // Gives the sort order of the first item with this text. A missing text yields -100, which
    // differs from the orders the tests expect (-2 and 2), so comparing the result also proves
    // that the item is there.
    int orderOf(const QString &text) const
    {
        const int index = texts.indexOf(text);
        return index == -1 ? -100 : orders.at(index);
    }
};

// Qt keywords are switched on for every request. The signals and slots sections in the dispatch
// rows need that, and it means the absence of Qt words in the keyword rows is not due to a
// disabled flag.
LanguageFeatures features(bool objectiveC, bool cxx11 = true)
{
    LanguageFeatures result;
    result.qtKeywords = true;
    result.qtMacros = true;
    result.cxx11 = cxx11;
    result.objectiveC = objectiveC;
    return result;
}

} // namespace

// The processor's textual sources (directives, include names, documentation
// tags) and the acceptance of typed requests, on the assist worker thread
// with a real parser over files in a temporary folder.
class tst_CompletionProcessor : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before the first test, and cleanup() after each row of each test, so
    // rows share neither files nor header paths.
    void initTestCase();
    void cleanup();

    // QtTest pairs a table with its test by the _data suffix; renaming one without the other
    // leaves the test without its rows.
    void directives_data();
    void directives();
    void includes_data();
    void includes();
    void documentationTags_data();
    void documentationTags();
    void refused_data();
    void refused();
    void keywords_data();
    void keywords();
    void macros();
    void dispatch_data();
    void dispatch();
    void sameTextOnce();
    void typeDetailShownAsWritten();

private:
    // Returns the path inside the temporary folder. A failure ends the whole test program, so
    // callers need no error check.
    QString write(const QString &name, const QByteArray &text);
    void writeHeaderTree();
    // The text holds '|' at the cursor.
    Answer complete(const QString &fileName, QByteArray text, AssistReason reason,
                    LanguageFeatures languageFeatures = features(false));

    // Empty until the first write() of a row, and empty again after cleanup(). Code that reads it
    // directly, as writeHeaderTree() does, must write a file first.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Stays empty except in rows that call writeHeaderTree(); complete() copies it into the
    // project part of each request.
    ProjectPart::HeaderPaths m_headerPaths;
    // Where a '^' in the last completed text stood, or -1.
    int m_basePosition = -1;
};

void tst_CompletionProcessor::initTestCase()
{
    // Points the standard locations at test folders, so that a run neither reads nor changes the
    // user's own settings. It comes first so that whatever looks up such a location later gets the
    // redirected one.
    QStandardPaths::setTestModeEnabled(true);
    // The result is dropped; the call is made here so that the manager is set up before the first
    // parser and request.
    CppModelManager::instance();
}

void tst_CompletionProcessor::cleanup()
{
    // Jobs still running in the global pool could be reading the row's files. Waiting has to come
    // before the reset below, which deletes the folder from disk.
    QThreadPool::globalInstance()->waitForDone();
    m_headerPaths.clear();
    m_dir.reset();
}

QString tst_CompletionProcessor::write(const QString &name, const QByteArray &text)
{
    // Created on demand, so several calls within one row land in the same folder and can include
    // each other.
    if (!m_dir)
        m_dir.reset(new QTemporaryDir);
    const QString path = m_dir->filePath(name);
    // Creates all parent folders of a name such as inc/QtCore/private/qstring_p.h, and succeeds
    // when they already exist.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Comparing the byte count catches a partial write as well as an error. Empty content passes,
    // as 0 bytes written equals size 0, which the header tree relies on. The file is closed when
    // the function returns, so the data is on disk before a parser opens it.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// inc/ is an include path, fw/ a framework path; src/ holds the edited file.
void tst_CompletionProcessor::writeHeaderTree()
{
    // The files are empty because include completion is checked by name alone. Some are there to
    // be left out: notes.txt and other.cpp appear in no expected list, while vector is expected
    // although it has no suffix.
    write("inc/vector", "");
    write("inc/config.h", "");
    write("inc/notes.txt", "");
    write("inc/QtCore/qstring.h", "");
    write("inc/QtCore/QString", "");
    write("inc/QtCore/private/qstring_p.h", "");
    write("inc/QtGui/qwindow.h", "");
    // The framework supplies a second source for QtCore: its folder is expected as the same
    // QtCore/ entry that inc/QtCore gives, and its headers are expected among those of inc/QtCore.
    write("fw/QtCore.framework/Headers/qobject.h", "");
    write("fw/QtCore.framework/Headers/QObject", "");
    write("src/local.h", "");
    write("src/other.cpp", "");
    // Has to follow the writes, since the first of them creates the folder these paths are built
    // from.
    m_headerPaths = {{m_dir->filePath("inc"), ProjectPart::HeaderPath::IncludePath},
                     {m_dir->filePath("fw"), ProjectPart::HeaderPath::FrameworkPath}};
}

Answer tst_CompletionProcessor::complete(const QString &fileName, QByteArray text,
                                         AssistReason reason, LanguageFeatures languageFeatures)
{
    // The '^' goes first, so that the cursor is then measured in text that no longer holds it. It
    // must stand before the '|': for "f(^1, |" the base is 2, and the cursor, at 6 with the mark,
    // becomes 5.
    m_basePosition = text.indexOf('^');
    if (m_basePosition != -1)
        text.remove(m_basePosition, 1);
    // The last '|' is the cursor, so earlier ones may belong to the code. Every text needs one.
    // The position counts bytes here but characters in the QTextDocument below, so the two agree
    // for ASCII text only.
    const int position = text.lastIndexOf('|');
    text.remove(position, 1);
    // The saved file has the same text as the document, without the marks. Its real location
    // matters too, because quoted includes and include completion look in the file's own folder.
    const QString path = write(fileName, text);

    BuiltinEditorDocumentParser::Ptr parser(new BuiltinEditorDocumentParser(path));
    // A project part made by hand takes the place of a real project: it carries just the header
    // paths and language features that this request should see.
    ProjectPart::Ptr part(new ProjectPart);
    part->headerPaths = m_headerPaths;
    part->languageFeatures = languageFeatures;
    // The configuration is held as a copy, so the change takes effect only once it is set back on
    // the parser.
    BaseEditorDocumentParser::Configuration configuration = parser->configuration();
    configuration.manualProjectPart = part;
    parser->setConfiguration(configuration);

    QTextDocument document(QString::fromUtf8(text));
    auto interface = new Internal::CppCompletionAssistInterface(path, &document, parser,
                                                                languageFeatures, position,
                                                                reason);
    // Has to come before the worker starts: the QTextDocument belongs to this function and this
    // thread, and the worker must not reach into it.
    interface->prepareForAsyncUse();

    // As the code assistant runs a request: the interface's copied text on
    // a thread of its own.
    TextEditor::Internal::ProcessorRunner runner;
    runner.setProcessor(new Internal::InternalCppCompletionAssistProcessor);
    runner.setAssistInterface(interface);
    runner.setReason(reason);
    runner.start();
    // The proposal may be read only after the thread has finished. After 60 seconds the test
    // program is aborted, so a hanging processor shows up as a failure and not as an endless run.
    if (!runner.wait(60000))
        qFatal("the completion worker did not finish");

    Answer answer;
    // This function takes over the proposal and, further down, its model, and deletes both on
    // return. The Answer therefore holds copies of the texts and no pointers into them.
    std::unique_ptr<TextEditor::IAssistProposal> proposal(runner.proposal());
    if (!proposal)
        return answer;
    answer.proposed = true;
    answer.basePosition = proposal->basePosition();
    std::unique_ptr<TextEditor::IAssistProposalModel> model(proposal->model());
    // The two casts tell the kinds of proposal apart. A function hint leaves the lists empty and
    // isList false; a completion list leaves hintCount at 0.
    if (auto hint = dynamic_cast<TextEditor::IFunctionHintProposalModel *>(model.get()))
        answer.hintCount = hint->size();
    if (auto list = dynamic_cast<TextEditor::GenericProposalModel *>(model.get())) {
        answer.isList = true;
        for (int i = 0; i < list->size(); ++i) {
            answer.texts << list->text(i);
            answer.orders << list->proposalItem(i)->order();
            auto item = dynamic_cast<Internal::CppAssistProposalItem *>(list->proposalItem(i));
            if (item && item->isOverloaded())
                answer.overloaded << item->text();
            // Items of another type add an empty detail, which keeps details aligned with texts by
            // index.
            answer.details << (item ? item->detail() : QString());
        }
    }
    return answer;
}

void tst_CompletionProcessor::directives_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AssistReason>("reason");
    QTest::addColumn<bool>("objectiveC");
    QTest::addColumn<QStringList>("expected"); // none: no proposal

    // The extra entry is expected at the very end of the list, after "endif".
    const QStringList withImport = QStringList(directiveNames) << "import";
    QTest::newRow("typed-at-line-start")
        << "main.cpp" << QByteArray("int a;\n#|") << TextEditor::ActivationSequence << false
        << directiveNames;
    // A typed '#' is answered only at the very start of a line; even indentation suppresses it.
    // The explicit request two rows further on is answered in the middle of a line.
    QTest::newRow("typed-after-indentation")
        << "main.cpp" << QByteArray("int a;\n  #|") << TextEditor::ActivationSequence << false
        << QStringList();
    QTest::newRow("typed-later-in-line")
        << "main.cpp" << QByteArray("int a; #|") << TextEditor::ActivationSequence << false
        << QStringList();
    QTest::newRow("invoked-later-in-line")
        << "main.cpp" << QByteArray("int a; #|") << TextEditor::Explicit << false << directiveNames;
    // The full list is expected although "inc" is typed: the processor does not narrow by prefix,
    // and merely places the base before the typed name.
    QTest::newRow("name-typed") << "main.cpp" << QByteArray("#inc|") << TextEditor::Explicit
                                << false << directiveNames;
    QTest::newRow("objective-c-file")
        << "main.m" << QByteArray("#|") << TextEditor::ActivationSequence << true << withImport;
    // The language flag alone does not bring in "import"; with the same flag, the file named
    // main.m gets it and main.cpp does not.
    QTest::newRow("objective-c-bit-in-cpp-file")
        << "main.cpp" << QByteArray("#|") << TextEditor::ActivationSequence << true
        << directiveNames;
}

void tst_CompletionProcessor::directives()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, text);
    QFETCH(AssistReason, reason);
    QFETCH(bool, objectiveC);
    QFETCH(QStringList, expected);

    // The base is expected right after the '#'. In "int a;\n#|" the '#' is at 7, so the name
    // starts at 8. Taking it from the marked text is fine, as the cursor mark comes later.
    const int nameStart = text.lastIndexOf('#') + 1;
    const Answer answer = complete("src/" + fileName, text, reason, features(objectiveC));
    QCOMPARE(answer.proposed, !expected.isEmpty());
    if (expected.isEmpty())
        return;
    QVERIFY(answer.isList);
    QCOMPARE(answer.texts, expected);
    QCOMPARE(answer.basePosition, nameStart);
}

void tst_CompletionProcessor::includes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AssistReason>("reason");
    QTest::addColumn<QStringList>("expected"); // sorted; none: no include items

    // Lists here must be in QString order, where capitals precede small letters, because
    // includes() sorts the answer but not the expectation.
    const QStringList topLevel = {"QtCore/", "QtGui/", "config.h", "local.h", "vector"};
    // A merge of two folders: QObject and qobject.h come from the framework's Headers, the rest
    // from inc/QtCore. The file qstring_p.h is missing because it lies one level deeper, behind
    // private/.
    const QStringList qtCore = {"QObject", "QString", "private/", "qobject.h", "qstring.h"};

    QTest::newRow("angle") << QByteArray("#include <|") << TextEditor::ActivationSequence
                           << topLevel;
    QTest::newRow("quote") << QByteArray("#include \"|") << TextEditor::ActivationSequence
                           << topLevel;
    QTest::newRow("include-next") << QByteArray("#include_next <|") << TextEditor::Explicit
                                  << topLevel;
    QTest::newRow("directory-step") << QByteArray("#include <QtCore/|")
                                    << TextEditor::ActivationSequence << qtCore;
    QTest::newRow("directory-step-quoted") << QByteArray("#include \"QtCore/|")
                                           << TextEditor::ActivationSequence << qtCore;
    QTest::newRow("name-in-directory") << QByteArray("#include <QtCore/qst|")
                                       << TextEditor::Explicit << qtCore;
    QTest::newRow("dot-of-file-name") << QByteArray("#include <QtCore/qstring.|")
                                      << TextEditor::ActivationSequence << qtCore;
    // An idle request needs three typed characters: "con" gets the list, while "co" in the next
    // row gets no include items.
    QTest::newRow("three-characters-typed") << QByteArray("#include <con|")
                                            << TextEditor::Idle << topLevel;
    QTest::newRow("two-characters-typed") << QByteArray("#include <co|") << TextEditor::Idle
                                          << QStringList();
    QTest::newRow("not-an-include") << QByteArray("#define X <|")
                                    << TextEditor::ActivationSequence << QStringList();
    QTest::newRow("second-string-on-line") << QByteArray("#include \"a.h\" \"|")
                                           << TextEditor::ActivationSequence << QStringList();
    QTest::newRow("slash-in-code") << QByteArray("int a = 4 /|")
                                   << TextEditor::ActivationSequence << QStringList();
}

// Only the one folder before the cursor is listed, in every header path and
// the file's own folder; a framework path lists its Headers folder.
void tst_CompletionProcessor::includes()
{
    QFETCH(QByteArray, text);
    QFETCH(AssistReason, reason);
    QFETCH(QStringList, expected);

    writeHeaderTree();
    const Answer answer = complete("src/main.cpp", text, reason);
    // These rows do not demand that there is no proposal, since another kind of completion may
    // still answer. They check that a top-level header, a folder and a header inside a folder are
    // all absent.
    if (expected.isEmpty()) {
        QVERIFY(!answer.texts.contains("config.h"));
        QVERIFY(!answer.texts.contains("QtCore/"));
        QVERIFY(!answer.texts.contains("qstring.h"));
        return;
    }
    QVERIFY(answer.proposed);
    // Sorting a copy makes the test independent of listing order, while duplicates survive and
    // would fail the comparison, so a folder found through two header paths must appear once.
    QStringList texts = answer.texts;
    texts.sort();
    QCOMPARE(texts.join(" "), expected.join(" "));

    // The replaced part begins after the last slash or, without one, after the opening delimiter.
    // In "#include <QtCore/qst|" the '<' is at 9 and the slash at 16, so the base is 17; in
    // "#include <con|" it is 10.
    const int delimiter = qMax(text.lastIndexOf('/'), qMax(text.indexOf('<'), text.indexOf('"')));
    QCOMPARE(answer.basePosition, delimiter + 1);
}

void tst_CompletionProcessor::documentationTags_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("expected");

    // A tag character counts only inside a documentation comment and not directly after a word
    // character; the three false rows each break one of these conditions.
    QTest::newRow("at-in-doxygen-block") << QByteArray("/** @|") << true;
    QTest::newRow("backslash-in-doxygen-line") << QByteArray("/// \\|") << true;
    QTest::newRow("at-in-plain-comment") << QByteArray("/* @|") << false;
    QTest::newRow("at-after-word") << QByteArray("/** x@|") << false;
    QTest::newRow("backslash-in-code") << QByteArray("int a; \\|") << false;
}

void tst_CompletionProcessor::documentationTags()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, expected);

    const Answer answer = complete("src/main.cpp", text, TextEditor::ActivationSequence);
    QCOMPARE(answer.proposed, expected);
    if (!expected)
        return;
    // The cast gives both sides the same type, as QCOMPARE requires. Tag numbers start at 1, so
    // the first item is tag 1 and the last has the number of the count itself.
    QCOMPARE(answer.texts.size(), int(DocumentationTagCount));
    QCOMPARE(answer.texts.first(), QString::fromLatin1(documentationTagText(1)));
    QCOMPARE(answer.texts.last(), QString::fromLatin1(documentationTagText(DocumentationTagCount)));
    QVERIFY(answer.texts.contains("param"));
    QVERIFY(answer.texts.contains("brief"));
}

void tst_CompletionProcessor::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<AssistReason>("reason");

    // The idle rows each miss one condition for automatic completion: at least three characters
    // before the cursor, no word character after it, a name that does not begin with a digit, and
    // a place outside comments and strings.
    QTest::newRow("two-characters") << QByteArray("int f() { return ab| }") << TextEditor::Idle;
    QTest::newRow("inside-word") << QByteArray("int f() { return abc|d }") << TextEditor::Idle;
    QTest::newRow("digit-first") << QByteArray("int f() { return 1abc| }") << TextEditor::Idle;
    QTest::newRow("in-comment") << QByteArray("// some words|") << TextEditor::Idle;
    QTest::newRow("in-doxygen-comment") << QByteArray("/// some words|") << TextEditor::Idle;
    QTest::newRow("in-string") << QByteArray("const char *s = \"some words|")
                               << TextEditor::Idle;
    QTest::newRow("dot-in-string") << QByteArray("const char *s = \"a.|")
                                   << TextEditor::ActivationSequence;
    QTest::newRow("dot-in-comment") << QByteArray("// a.|") << TextEditor::ActivationSequence;
    // After a pointer-to-member operator even an explicit request gets nothing, although the
    // object's type and its member are known.
    QTest::newRow("arrow-star") << QByteArray("struct A { int x; };\nvoid f(A *p) { p->*| }")
                                << TextEditor::Explicit;
    QTest::newRow("dot-star") << QByteArray("struct A { int x; };\nvoid f(A a) { a.*| }")
                              << TextEditor::Explicit;
    QTest::newRow("comma-outside-call") << QByteArray("int a,|") << TextEditor::ActivationSequence;
}

// Requests that give no proposal, whatever the symbols say.
void tst_CompletionProcessor::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(AssistReason, reason);

    const Answer answer = complete("src/main.cpp", text, reason);
    // On failure the message shows the unwanted texts, which tells which kind of completion
    // answered.
    QVERIFY2(!answer.proposed, qPrintable(answer.texts.join(' ')));
}

void tst_CompletionProcessor::keywords_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("objectiveC");
    QTest::addColumn<bool>("cxx11");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("notListed");

    // These are expected in every row, so alignas is listed with C++11 switched off as well,
    // unlike override and final.
    const QStringList common = {"alignas", "return", "__typeof__", "bool", "wchar_t"};
    const QStringList qtWords = {"emit", "signals", "slots", "SIGNAL", "Q_OBJECT", "foreach"};
    const QStringList objectiveC = {"@catch", "@try"};
    QTest::newRow("c++11") << "main.cpp" << false << true
                           << (QStringList(common) << "override" << "final")
                           << (QStringList(qtWords) << objectiveC);
    QTest::newRow("c++98") << "main.cpp" << false << false << common
                           << (QStringList(qtWords) << "override" << "final");
    QTest::newRow("objective-c-file") << "main.m" << true << false
                                      << (QStringList(common) << objectiveC) << qtWords;
    // As with directives, the flag without an Objective-C file name adds no '@' keywords.
    QTest::newRow("objective-c-bit-in-cpp-file") << "main.cpp" << true << false << common
                                                 << objectiveC;
}

// Keywords rank below every name, and Qt's words are none of them.
void tst_CompletionProcessor::keywords()
{
    QFETCH(QString, fileName);
    QFETCH(bool, objectiveC);
    QFETCH(bool, cxx11);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, notListed);

    // Only "re" is typed, yet words such as alignas are expected, because the list reaches the
    // test before any filtering by prefix.
    const Answer answer = complete("src/" + fileName, "int f(int arg) { re| }",
                                   TextEditor::Explicit, features(objectiveC, cxx11));
    QVERIFY(answer.proposed);
    for (const QString &keyword : listed) {
        QVERIFY2(answer.texts.contains(keyword), qPrintable(keyword));
        QCOMPARE(answer.orderOf(keyword), -2);
    }
    for (const QString &word : notListed)
        QVERIFY2(!answer.texts.contains(word), qPrintable(word));
    // The parameter's order of 2 lies above the -2 of the keywords. No separate presence check is
    // needed, since a missing name would give -100.
    QCOMPARE(answer.orderOf("arg"), 2);
}

// The macros of the file and all it includes; an #undef after an include
// removes the header's macro.
void tst_CompletionProcessor::macros()
{
    // Both headers must exist before complete() runs, because the parser reads them from disk. The
    // edited file includes inner.h only through defs.h, which tests that macros are collected
    // across nested includes.
    write("src/inner.h", "#define FROM_INNER 1\n");
    write("src/defs.h", "#include \"inner.h\"\n#define FROM_HEADER 1\n#define UNDONE 2\n");
    const Answer answer = complete("src/main.cpp",
                                   "#include \"defs.h\"\n#undef UNDONE\n#define OWN(x) x\n"
                                   "int f() { return FR| }",
                                   TextEditor::Explicit);
    QVERIFY(answer.proposed);
    for (const char *macro : {"FROM_INNER", "FROM_HEADER", "OWN"}) {
        QVERIFY2(answer.texts.contains(macro), macro);
        QCOMPARE(answer.orderOf(macro), -2);
    }
    QVERIFY(!answer.texts.contains("UNDONE"));
}

// Overloads and a macro of a member's name give one item.
void tst_CompletionProcessor::sameTextOnce()
{
    // The macro is defined after the struct on purpose: placed before it, the preprocessor would
    // replace the member names with 1 and there would be no overloads to merge.
    const Answer answer = complete("src/main.cpp",
                                   "struct S { void value(int); void value(double); void g(); };\n"
                                   "void S::g() { val| }\n"
                                   "#define value 1\n",
                                   TextEditor::Explicit);
    QVERIFY(answer.proposed);
    QCOMPARE(answer.texts.count("value"), 1);
    QCOMPARE(answer.texts.count("g"), 1);
    // The kept item stands for functions with arguments: accepting it
    // leaves the cursor inside the parentheses.
    QVERIFY(answer.overloaded.contains("value"));
    QVERIFY(!answer.overloaded.contains("g"));
}

// The popup reads details as rich text where they look like it: a type's
// template arguments must not turn into markup.
void tst_CompletionProcessor::typeDetailShownAsWritten()
{
    // The template argument is named b because that is also the rich-text tag for bold; left
    // unescaped, it would vanish from the popup and turn the text after it bold.
    const Answer answer = complete("src/main.cpp",
                                   "template <class T> struct L {};\nstruct b {};\n"
                                   "struct S { L<b> member; void g(); };\n"
                                   "void S::g() { mem| }\n",
                                   TextEditor::Explicit);
    QVERIFY(answer.proposed);
    const int index = answer.texts.indexOf("member");
    QVERIFY(index >= 0);
    QCOMPARE(answer.details.at(index), QString("L&lt;b&gt; member"));
}

void tst_CompletionProcessor::dispatch_data()
{
    QTest::addColumn<QByteArray>("text"); // '^' marks the base of the proposal
    QTest::addColumn<int>("hints");       // 0: a list
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("notListed");

    // Two functions share the name foo, so its calls expect two hints. The variable bar gives the
    // row with a partly typed argument something to list.
    const QByteArray functions = "int foo(int a);\nint foo(int a, int b);\nint bar;\n";
    QTest::newRow("call") << functions + "void g() { foo(^|"
                          << 2 << QStringList() << QStringList();
    // The base stays at the start of the arguments and does not move to the comma, so the hint
    // keeps its place while further arguments are typed.
    QTest::newRow("call-after-comma") << functions + "void g() { foo(^1, |"
                                      << 2 << QStringList() << QStringList();
    QTest::newRow("call-with-space") << functions + "void g() { foo (^|"
                                     << 2 << QStringList() << QStringList();
    QTest::newRow("call-space-after-parenthesis") << functions + "void g() { foo( ^|"
                                                  << 2 << QStringList() << QStringList();
    QTest::newRow("call-after-comma-without-space") << functions + "void g() { foo(^1,|"
                                                    << 2 << QStringList() << QStringList();
    // Once a name is begun inside the parentheses, the request is answered with a list based at
    // that name and not with the function hint.
    QTest::newRow("name-in-call") << functions + "void g() { foo(^ba|"
                                  << 0 << QStringList{"bar", "foo"} << QStringList();
    // Only the two declared constructors count; the implicit copy and move constructors add no
    // hints.
    QTest::newRow("constructor") << QByteArray("struct P { P(int); P(int, int); };\n"
                                               "void g() { P p(^|")
                                 << 2 << QStringList() << QStringList();

    const QByteArray templates = "template<class T> struct Box {};\n"
                                 "template<class T> T make(int a);\n"
                                 "template<class T> T make(int a, int b);\n";
    QTest::newRow("call-with-template-arguments") << templates + "void g() { make<int>(^|"
                                                  << 2 << QStringList() << QStringList();
    // Here a single ">>" closes both argument lists, so finding the function name means counting
    // it as two brackets. The next row has the spelling with a space, which must give the same
    // result.
    QTest::newRow("call-with-nested-template-arguments")
        << templates + "void g() { make<Box<int>>(^|" << 2 << QStringList() << QStringList();
    QTest::newRow("call-with-spaced-nested-template-arguments")
        << templates + "void g() { make<Box<int> >(^|" << 2 << QStringList() << QStringList();
    QTest::newRow("call-of-defined-template-with-template-arguments")
        << templates + "template<class T> T made(int a) { return T(); }\n"
                       "void g() { made<Box<int>>(^|"
        << 1 << QStringList() << QStringList();
    // A macro naming a nested template still qualifies.
    QTest::newRow("qualifier-macro-ending-in-nested-template")
        << QByteArray("template<class T> struct Box { int inner; };\n"
                      "struct S {};\n#define BOXES Box<Box<int>>\n"
                      "auto f(S *s) -> BOXES::^|")
        << 0 << QStringList{"inner"} << QStringList{"S"};

    // Sender has two signals and one slot, so the rows can tell a signal list from a slot list.
    // Plain is not a QObject and serves the row outside connect.
    const QByteArray qobject = "class QObject { public: template<class A, class B, class C, "
                               "class D> static void connect(A, B, C, D); };\n"
                               "class Sender : public QObject { signals: void sent(); "
                               "void other(int); public slots: void received(); };\n"
                               "class Plain { public: void member(); };\n";
    QTest::newRow("connect-sender-class")
        << qobject + "void g(Sender *sender) { QObject::connect(sender, &^|"
        << 0 << QStringList{"Sender"} << QStringList();
    QTest::newRow("connect-signal")
        << qobject + "void g(Sender *sender) { QObject::connect(sender, &Sender::^|"
        << 0 << QStringList{"sent", "other"} << QStringList{"received"};
    // In the receiver's position signals are expected next to slots, because Qt allows a signal to
    // be connected to another signal.
    QTest::newRow("connect-slot")
        << qobject + "void g(Sender *s) { QObject::connect(s, &Sender::sent, s, &Sender::^|"
        << 0 << QStringList{"received", "sent"} << QStringList();
    QTest::newRow("address-of-scope-outside-connect")
        << qobject + "void g() { auto m = &Plain::^|"
        << 0 << QStringList{"member"} << QStringList();
    QTest::newRow("address-of-name")
        << qobject + "void g(int value) { int *p = &^va|"
        << 0 << QStringList{"value"} << QStringList();
    // The sender is an undeclared name, so its class cannot be found; the signals expected are
    // those of Sender, the class whose member function holds the call.
    QTest::newRow("signal-of-untypeable-sender")
        << qobject + "void Sender::received() { connect(nothing, SIGNAL(^|"
        << 0 << QStringList{"sent()", "other(int)"} << QStringList{"received()"};
    QTest::newRow("slot")
        << qobject + "void Sender::received() { connect(this, SIGNAL(sent()), this, SLOT(^|"
        << 0 << QStringList{"received()"} << QStringList{"sent()"};
}

// Which completion a request reaches, and where its proposal is based.
void tst_CompletionProcessor::dispatch()
{
    QFETCH(QByteArray, text);
    QFETCH(int, hints);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, notListed);

    const Answer answer = complete("src/main.cpp", text, TextEditor::Explicit);
    QVERIFY(answer.proposed);
    // Read after complete(), which sets it from the row's '^'. Each row therefore needs that mark,
    // as without it the expected base would be -1.
    QCOMPARE(answer.basePosition, m_basePosition);
    QCOMPARE(answer.hintCount, hints);
    // A row with 0 hints must produce a list and any other row must not, so one number decides
    // which kind of proposal is accepted.
    QCOMPARE(answer.isList, hints == 0);
    for (const QString &text : listed)
        QVERIFY2(answer.texts.contains(text), qPrintable(answer.texts.join(' ')));
    for (const QString &text : notListed)
        QVERIFY2(!answer.texts.contains(text), qPrintable(text));
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_CompletionProcessor)

#include "tst_completionprocessor.moc"
