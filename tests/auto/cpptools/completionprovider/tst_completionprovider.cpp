/*
 * Checks when the C++ completion provider starts a request, what the request object carries and
 * which items come back. The simpler tests pass strings and characters straight to the provider;
 * the others put a widget on a file in a temporary directory, let the provider create the request
 * and, where results matter, run the processor on it. initTestCase() sets up the environment, the
 * progress manager and the snippet groups before them. The temporary directory is shared, and
 * requests() relies on a subdirectory that an earlier test created, so the order of the slots
 * matters.
 */
#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppcompletionassistinterface.h>
#include <cpptools/internalcompletionassistprovider.h>


#include <cplusplus/token.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/codeassist/iassistprocessor.h>
#include <texteditor/codeassist/iassistproposal.h>
#include <texteditor/codeassist/iassistproposalmodel.h>
#include <texteditor/codeassist/processorrunner.h>
#include <texteditor/snippets/plaintextsnippetprovider.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/snippets/snippetscollection.h>
#include <core/progressmanager/progressmanager_p.h>

#include <testlib/assistenvironment.h>
#include <testlib/cppcompletionrequest.h>
#include <testlib/markedtext.h>
#include <testlib/messagelog.h>
#include <testlib/textdocumentcppeditorhandle.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace CppTools;
using CppTools::Internal::CppCompletionAssistInterface;
using CppTools::Internal::InternalCompletionAssistProvider;
using TestLib::TextDocumentCppEditorHandle;

namespace {

// The framework's sequence: the last three characters before the cursor,
// padded with nulls at the front.
QString sequence(const QString &typed)
{
    // right(3) returns the whole string if it is shorter, so "#" becomes two null characters
    // followed by '#', and "obj." becomes "bj.".
    QString result = typed.right(3);
    while (result.size() < 3)
        result.prepend(QChar());
    return result;
}

// Lets a caller step back past the start of a short string: a negative index gives a null
// character, which stands for "nothing before". There is no upper check, so the index has to be
// below the size.
QChar at(const QString &text, int index)
{
    return index >= 0 ? text.at(index) : QChar();
}

// Stands in the item list for a missing proposal. It counts as one item, which is why the rows
// that expect no answer have a count of 1.
const char NoProposal[] = "<no proposal>";

// The 27 distinct directives. Rows that expect all of them together with a count of 27 therefore
// allow no further item.
const QStringList Directives = {
    "define", "error", "include", "line", "pragma", "pragma once", "pragma omp atomic",
    "pragma omp parallel", "pragma omp for", "pragma omp ordered", "pragma omp parallel for",
    "pragma omp section", "pragma omp sections", "pragma omp parallel sections",
    "pragma omp single", "pragma omp master", "pragma omp critical", "pragma omp barrier",
    "pragma omp flush", "pragma omp threadprivate", "undef", "if", "ifdef", "ifndef", "elif",
    "else", "endif"};

// The items of a request at the widget's cursor, or NoProposal.
QStringList requestTexts(TextEditor::TextEditorWidget *widget, const QString &filePath,
                         TextEditor::AssistReason reason)
{
    // Runs the request through a helper and reduces the outcome to a list of strings, so that the
    // table can describe failures and results alike.
    const TestLib::CppCompletionResult result
            = TestLib::runCppCompletionRequest(widget, filePath, reason);
    // Kept apart from NoProposal: a request that did not finish must not pass in a row that
    // expects no answer.
    if (!result.finished)
        return {"<still running>"};
    return result.proposal ? result.texts : QStringList(NoProposal);
}

// The C++ editor's snippet group, which this plugin does not provide.
class CppGroup : public TextEditor::ISnippetProvider
{
public:
    // The id ties this provider to the snippets stored under the same group name.
    QString groupId() const override { return QLatin1String("C++"); }
    QString displayName() const override { return QLatin1String("C++"); }
    void decorateEditor(TextEditor::TextEditorWidget *) const override {}
};

} // namespace

// The members are set up in initTestCase() and taken down in cleanupTestCase(), while handles,
// widgets and requests are local to each test.
class tst_CompletionProvider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void activation_data();
    void activation();
    void continuation_data();
    void continuation();
    void providerIdentity();
    void interfaceWithoutWidget();
    void interfaceFromAnyEditorWidget();
    void interfaceFetchesParserDataOnFirstUse();
    void interfaceObjectiveCFollowsFileType_data();
    void interfaceObjectiveCFollowsFileType();
    void requests_data();
    void requests();

private:
    TestLib::AssistEnvironment m_environment;
    // Registered in the global plugin manager by address, like the next member, so both have to be
    // removed from it before this object is destroyed.
    TextEditor::Internal::PlainTextSnippetProvider m_textSnippets;
    CppGroup m_cppSnippets;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    // Deleted with its contents at the end of the run. Files written by one test stay visible to
    // those after it.
    QTemporaryDir m_dir;
};

// The order counts: test paths first, then the environment, then the objects that build on it.
void tst_CompletionProvider::initTestCase()
{
    // Redirects the standard locations to test directories, so neither the user's settings nor
    // their snippets influence the results. It precedes the code that may look those paths up.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_environment.setUp());
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    QVERIFY(m_dir.isValid());
    // The built-in snippets of both groups.
    ExtensionSystem::PluginManager::addObject(&m_textSnippets);
    ExtensionSystem::PluginManager::addObject(&m_cppSnippets);
    // Runs after both providers are registered, so that the collection finds both groups.
    TextEditor::Internal::SnippetsCollection::instance()->identifyGroups();
}

// The reverse of initTestCase(): the snippet providers leave the plugin manager while they still
// exist, and the progress manager goes before the environment.
void tst_CompletionProvider::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(&m_cppSnippets);
    ExtensionSystem::PluginManager::removeObject(&m_textSnippets);
    m_progressManager.reset();
    m_environment.tearDown();
}

// What typing starts an automatic request, and the operator a request sees
// before the cursor (with calls and connect's '&' wanted).
void tst_CompletionProvider::activation_data()
{
    // "activates" is about typing alone, whereas "length" and "kind" describe what is recognised
    // inside a request. The two can differ, as the '&' row shows.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("activates");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kind");

    QTest::newRow("::") << "a::" << true << 2 << int(CPlusPlus::T_COLON_COLON);
    // With nothing in front, the third character is null and the operator is still recognised.
    QTest::newRow(":: at the start") << "::" << true << 2 << int(CPlusPlus::T_COLON_COLON);
    // The character before "::" decides here: a third colon means that this is no scope operator.
    QTest::newRow(":::") << ":::" << false << 0 << 0;
    QTest::newRow("lone :") << "a :" << false << 0 << 0;
    QTest::newRow("->") << "p->" << true << 2 << int(CPlusPlus::T_ARROW);
    QTest::newRow("lone -") << "p -" << false << 0 << 0;
    // The '>' counts only directly after a '-', so a comparison starts no request.
    QTest::newRow(">") << "a >" << false << 0 << 0;
    QTest::newRow(".") << "obj." << true << 1 << int(CPlusPlus::T_DOT);
    // A dot that follows another dot is taken for part of an ellipsis, not for member access.
    QTest::newRow("second .") << "a.." << false << 0 << 0;
    QTest::newRow("third .") << "..." << false << 0 << 0;
    QTest::newRow(".*") << "a.*" << true << 2 << int(CPlusPlus::T_DOT_STAR);
    // The longest operator. It uses up all three characters of the sequence.
    QTest::newRow("->*") << "->*" << true << 3 << int(CPlusPlus::T_ARROW_STAR);
    QTest::newRow("*") << "a *" << false << 0 << 0;
    // '@' and the backslash start a documentation command only after a blank, a tab or nothing at
    // all; after a letter, as in "a@", they are ordinary text.
    QTest::newRow("@ after blank") << "  @" << true << 1 << int(CPlusPlus::T_DOXY_COMMENT);
    QTest::newRow("@ at the start") << "@" << true << 1 << int(CPlusPlus::T_DOXY_COMMENT);
    QTest::newRow("@ after tab") << "\t@" << true << 1 << int(CPlusPlus::T_DOXY_COMMENT);
    QTest::newRow("@ after a letter") << "a@" << false << 0 << 0;
    QTest::newRow("\\ after blank") << "* \\" << true << 1 << int(CPlusPlus::T_DOXY_COMMENT);
    QTest::newRow("\\ after a letter") << "x\\" << false << 0 << 0;
    QTest::newRow(",") << "f(a," << true << 1 << int(CPlusPlus::T_COMMA);
    QTest::newRow("(") << "f(" << true << 1 << int(CPlusPlus::T_LPAREN);
    QTest::newRow("<") << "e <" << true << 1 << int(CPlusPlus::T_ANGLE_STRING_LITERAL);
    QTest::newRow("quote") << "e \"" << true << 1 << int(CPlusPlus::T_STRING_LITERAL);
    QTest::newRow("/") << "Qt/" << true << 1 << int(CPlusPlus::T_SLASH);
    QTest::newRow("#") << "#" << true << 1 << int(CPlusPlus::T_POUND);
    // Recognised inside a request only, never typed into one.
    QTest::newRow("&") << "(a&" << false << 1 << int(CPlusPlus::T_AMPER);
    QTest::newRow("letter") << "abc" << false << 0 << 0;
    // The three UTF-8 bytes form a single character outside Latin-1, which must not be mistaken
    // for an operator.
    QTest::newRow("non-Latin-1") << QString::fromUtf8("a\xe2\x80\xa4") << false << 0 << 0;
}

void tst_CompletionProvider::activation()
{
    QFETCH(QString, typed);
    QFETCH(bool, activates);
    QFETCH(int, length);
    QFETCH(int, kind);

    InternalCompletionAssistProvider provider;
    // sequence() pads to this length, so the two have to change together.
    QCOMPARE(provider.activationCharSequenceLength(), 3);
    QCOMPARE(provider.isActivationCharSequence(sequence(typed)), activates);

    const int last = typed.size() - 1;
    // A start value that no row expects. It shows that the kind is written, as 0, even if no
    // operator is found.
    unsigned found = 12345;
    // The characters are passed from the last one backwards: for "p->" they are '>', '-' and 'p',
    // giving length 2 and the arrow.
    QCOMPARE(CppCompletionAssistProvider::activationLength(at(typed, last), at(typed, last - 1),
                                                           at(typed, last - 2), &found,
                                                           true, true),
             length);
    QCOMPARE(int(found), kind);
    // Without the wishes '(' and '&' are no operators.
    if (kind == CPlusPlus::T_LPAREN || kind == CPlusPlus::T_AMPER) {
        // The same call with the two trailing flags left at their defaults, under which these two
        // characters must give length 0 and kind 0.
        QCOMPARE(CppCompletionAssistProvider::activationLength(at(typed, last),
                                                               at(typed, last - 1),
                                                               at(typed, last - 2), &found),
                 0);
        QCOMPARE(int(found), 0);
    }
}

void tst_CompletionProvider::continuation_data()
{
    // Tells which characters typed during a completion extend the name instead of ending it.
    QTest::addColumn<QChar>("character");
    QTest::addColumn<bool>("continues");

    QTest::newRow("letter") << QChar('q') << true;
    QTest::newRow("underscore") << QChar('_') << true;
    QTest::newRow("digit") << QChar('7') << true;
    QTest::newRow("umlaut") << QChar(0xe4) << true;
    // A character beyond 16 bits arrives as two QChars, so each half has to be accepted by itself
    // or the completion would end in the middle of a letter.
    QTest::newRow("high surrogate") << QChar(0xd83d) << true;
    QTest::newRow("low surrogate") << QChar(0xde00) << true;
    QTest::newRow("dot") << QChar('.') << false;
    QTest::newRow("blank") << QChar(' ') << false;
    QTest::newRow("paren") << QChar('(') << false;
}

void tst_CompletionProvider::continuation()
{
    QFETCH(QChar, character);
    QFETCH(bool, continues);
    InternalCompletionAssistProvider provider;
    QCOMPARE(provider.isContinuationChar(character), continues);
}

void tst_CompletionProvider::providerIdentity()
{
    InternalCompletionAssistProvider provider;
    // Threaded means that the processor runs outside the GUI thread, so whatever the request needs
    // from the editor has to be detached beforehand.
    QCOMPARE(provider.runType(), TextEditor::IAssistProvider::Threaded);
    QVERIFY(provider.supportsEditor("CppEditor.C++Editor"));
    QVERIFY(!provider.supportsEditor("Core.PlainTextEditor"));
    // The class name and the base class are checked through the meta object, which works only if
    // both classes declare Q_OBJECT.
    QCOMPARE(provider.metaObject()->className(),
             "CppTools::Internal::InternalCompletionAssistProvider");
    QVERIFY(provider.inherits("CppTools::CppCompletionAssistProvider"));
}

void tst_CompletionProvider::interfaceWithoutWidget()
{
    InternalCompletionAssistProvider provider;
    // Has to exist before the call below in order to record the messages that it causes.
    TestLib::MessageLog log;
    QVERIFY(!provider.createAssistInterface(m_dir.filePath("a.cpp"), nullptr,
                                            CPlusPlus::LanguageFeatures(), 0,
                                            TextEditor::Explicit));
    // The call is refused with a null result and exactly one soft assertion, whose text is the
    // failed condition.
    QCOMPARE(log.softAssertions(), QStringList{"textEditorWidget"});
}

// A plain editor widget on a C++ file gets the C++ request through its
// provider; a request of another kind reaches the processor to no effect.
void tst_CompletionProvider::interfaceFromAnyEditorWidget()
{
    InternalCompletionAssistProvider provider;
    // Here the widget is the only source of document and position, so without one there is no
    // request.
    QVERIFY(!provider.createInterface(nullptr, TextEditor::Explicit));

    const QString file = m_dir.filePath("plain.cpp");
    TestLib::TextDocumentCppEditorHandle handle(file, "struct S { int m; };\nint x = 1;\n", false);
    TextEditor::TextEditorWidget widget;
    // The deleter does nothing, so the widget's pointer never frees the document obtained from the
    // handle. The handle is declared first and thus outlives the widget.
    widget.setTextDocument(TextEditor::TextDocumentPtr(handle.textDocument(),
                                                       [](TextEditor::TextDocument *) {}));
    QTextCursor cursor = widget.textCursor();
    // A position other than 0, so that the check further down proves the cursor was read.
    cursor.setPosition(12);
    widget.setTextCursor(cursor);
    std::unique_ptr<TextEditor::AssistInterface> interface(
                provider.createInterface(&widget, TextEditor::ActivationSequence));
    auto request = dynamic_cast<CppCompletionAssistInterface *>(interface.get());
    QVERIFY(request);
    QCOMPARE(request->fileName(), file);
    QCOMPARE(request->position(), 12);
    QCOMPARE(request->reason(), TextEditor::ActivationSequence);

    std::unique_ptr<TextEditor::IAssistProcessor> processor(provider.createProcessor());
    // This request has the base type, not the C++ one, so the processor has nothing to work on and
    // answers null.
    QVERIFY(!processor->perform(new TextEditor::AssistInterface(widget.document(), 12, file,
                                                                TextEditor::Explicit)));
}

// The request made on the GUI thread holds no parse; its first use brings the
// editor's parser up to date and copies what it found.
void tst_CompletionProvider::interfaceFetchesParserDataOnFirstUse()
{
    QDir(m_dir.path()).mkpath("inc");
    {
        // The inner block closes the file, which writes its contents out before the parser reads
        // it.
        QFile header(m_dir.filePath("inc/lib.h"));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write("#pragma once\nstruct Lib { int member; };\n");
    }
    const QString mainFile = m_dir.filePath("main.cpp");
    const QString text = "#include <lib.h>\nint main() { Lib l; l. }\n";
    TextDocumentCppEditorHandle handle(mainFile, text);

    // The parser is looked up by file path; it can be found because the handle for that file
    // exists.
    const BuiltinEditorDocumentParser::Ptr parser = BuiltinEditorDocumentParser::get(mainFile);
    QVERIFY(parser);
    // Makes <lib.h> resolvable. Without this path the snapshot would lack the header that is
    // checked at the end.
    const ProjectPart::HeaderPaths headerPaths{
        {m_dir.filePath("inc"), ProjectPart::HeaderPath::IncludePath}};
    ProjectPart::Ptr part(new ProjectPart);
    part->headerPaths = headerPaths;
    part->files.append(ProjectFile(mainFile, ProjectFile::CXXSource));
    // Works on a copy and replaces only the project part, so the parser's other configuration
    // values are kept.
    BaseEditorDocumentParser::Configuration configuration = parser->configuration();
    configuration.manualProjectPart = part;
    parser->setConfiguration(configuration);

    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(TextEditor::TextDocumentPtr(handle.textDocument(),
                                                       [](TextEditor::TextDocument *) {}));
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = true;
    InternalCompletionAssistProvider provider;
    // "l. " occurs once, in main(). Adding 2 puts the position directly behind the dot.
    const int position = text.indexOf("l. ") + 2;
    std::unique_ptr<TextEditor::AssistInterface> interface(provider.createAssistInterface(
            mainFile, &widget, features, position, TextEditor::Explicit));
    auto cppInterface = dynamic_cast<CppCompletionAssistInterface *>(interface.get());
    QVERIFY(cppInterface);
    QCOMPARE(cppInterface->position(), position);
    QCOMPARE(cppInterface->fileName(), mainFile);
    QCOMPARE(cppInterface->reason(), TextEditor::Explicit);
    // Must stay above the calls that follow, since they use the request and so trigger the parse
    // whose absence is checked here.
    QVERIFY2(parser->snapshot().isEmpty(), "parsed before the request was used");

    QCOMPARE(cppInterface->languageFeatures().flags, features.flags);
    const CPlusPlus::Snapshot snapshot = cppInterface->snapshot();
    QVERIFY(snapshot.contains(mainFile));
    // The header's presence shows that the include was resolved through the project part set on
    // the parser.
    QVERIFY(snapshot.contains(m_dir.filePath("inc/lib.h")));
    QCOMPARE(cppInterface->headerPaths(), headerPaths);
}

// The request the code assistant asks the provider for takes the Objective-C
// bit from the file's type, as the C++ editor does, not from the project part
// (all extensions without a project): on a C++ file a '.' on a pointer lists
// the members and offers the "->" correction.
void tst_CompletionProvider::interfaceObjectiveCFollowsFileType_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("mimeType"); // empty: the document has none
    QTest::addColumn<bool>("objectiveC");

    QTest::newRow("c++ source") << "pointer.cpp" << "text/x-c++src" << false;
    QTest::newRow("c++ header") << "pointer.h" << "text/x-c++hdr" << false;
    // With no type on the document the file name has to decide, and the result is the same as for
    // the first row.
    QTest::newRow("c++ file, no type on the document") << "pointer.cpp" << "" << false;
    QTest::newRow("objective-c source") << "pointer.m" << "text/x-objcsrc" << true;
    QTest::newRow("objective-c++ source") << "pointer.mm" << "text/x-objc++src" << true;
}

void tst_CompletionProvider::interfaceObjectiveCFollowsFileType()
{
    QFETCH(QString, fileName);
    QFETCH(QString, mimeType);
    QFETCH(bool, objectiveC);

    const QString file = m_dir.filePath(fileName);
    const QString text = "struct Point { int member; };\nvoid f(Point *p) { p. }\n";
    TestLib::TextDocumentCppEditorHandle handle(file, text);
    // Set before the request is created, since that is when the Objective-C bit is determined.
    handle.textDocument()->setMimeType(mimeType);
    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(TextEditor::TextDocumentPtr(handle.textDocument(),
                                                       [](TextEditor::TextDocument *) {}));
    QTextCursor cursor = widget.textCursor();
    // Behind the dot in "p. ", where p is a pointer, so that "->" is the fitting operator.
    cursor.setPosition(text.indexOf("p. ") + 2);
    widget.setTextCursor(cursor);

    InternalCompletionAssistProvider provider;
    std::unique_ptr<TextEditor::AssistInterface> interface(
                provider.createInterface(&widget, TextEditor::ActivationSequence));
    auto request = dynamic_cast<CppCompletionAssistInterface *>(interface.get());
    QVERIFY(request);
    QCOMPARE(bool(request->languageFeatures().objectiveC), objectiveC);
    // The Objective-C rows end here; the member list and the correction are checked for C++ files
    // only.
    if (objectiveC)
        return;

    // Detaches the request from the GUI thread's document before the runner uses it in its own
    // thread.
    interface->prepareForAsyncUse();
    TextEditor::Internal::ProcessorRunner runner;
    runner.setProcessor(provider.createProcessor());
    // release() gives up this test's ownership, so the request is not deleted here while the
    // runner works with it.
    runner.setAssistInterface(interface.release());
    runner.setReason(TextEditor::ActivationSequence);
    runner.start();
    // Waits at most two minutes, so a processor that hangs fails the test instead of blocking it.
    QVERIFY(runner.wait(120000));
    std::unique_ptr<TextEditor::IAssistProposal> proposal(runner.proposal());
    QVERIFY(proposal);
    // The proposal does not free its model, so the test does. Declared later, the model is
    // destroyed before the proposal.
    std::unique_ptr<TextEditor::IAssistProposalModel> model(proposal->model());
    QVERIFY(proposal->isCorrective());
    QStringList texts;
    for (int i = 0; i < model->size(); ++i)
        texts << model->text(i);
    QVERIFY2(texts.contains("member"), qPrintable(texts.join(' ')));
}

// Typed and invoked requests through the provider's processor: what is
// answered at all, and the textual items.
void tst_CompletionProvider::requests_data()
{
    // The '|' marks the cursor and is not part of the document text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("editorDocument");
    QTest::addColumn<QStringList>("expected"); // all of them among the items
    QTest::addColumn<int>("count");            // -1: any

    const int typed = TextEditor::ActivationSequence;
    const int idle = TextEditor::Idle;
    const int invoked = TextEditor::Explicit;
    // Ends inside a function body, so the rows that append a prefix ask for an expression and can
    // find the global abcdef.
    const QString globals = "int abcdef;\nint f()\n{\n    return ";

    QTest::newRow("# at column 0, no editor document")
            << "int a;\n#|" << typed << false << Directives << 27;
    // Typed after blanks, a '#' gives no answer, but the same text answers an explicit request in
    // the next row.
    QTest::newRow("# after blanks, typed") << "  #|" << typed << false
                                            << QStringList(NoProposal) << 1;
    QTest::newRow("# after blanks, invoked") << "  #|" << invoked << false << Directives << 27;
    // While typing, a name needs three characters before anything is offered. An explicit request,
    // two rows on, is answered for "ab" as well.
    QTest::newRow("2 characters typed") << globals + "ab|;\n}\n" << idle << true
                                        << QStringList(NoProposal) << 1;
    // Other names and snippets may match too, so the number of items is left open with -1.
    QTest::newRow("3 characters typed") << globals + "abc|;\n}\n" << idle << true
                                        << QStringList("abcdef") << -1;
    QTest::newRow("2 characters invoked") << globals + "ab|;\n}\n" << invoked << true
                                          << QStringList("abcdef") << -1;
    // Both loops survive the removal of repeated texts: they carry text data.
    QTest::newRow("snippets") << globals + "fo|;\n}\n" << invoked << true
                              << QStringList({"for index loop", "for range loop", "todo "})
                              << -1;
    // The cursor stands inside "abcd", and completing there while typing would interfere with
    // editing an existing name.
    QTest::newRow("identifier character after the cursor")
            << globals + "abc|d;\n}\n" << idle << true << QStringList(NoProposal) << 1;
    QTest::newRow("line comment") << "int abcdef;\n// abc|\n" << idle << true
                                  << QStringList(NoProposal) << 1;
    QTest::newRow("block comment") << "int abcdef;\n/* abc|\n" << idle << true
                                   << QStringList(NoProposal) << 1;
    // Three characters would suffice elsewhere, but within a string or a comment they start
    // nothing. The include rows below are the exception, as their quoted text is a file name.
    QTest::newRow("string") << "int abcdef;\nconst char *s = \"abc|" << idle << true
                            << QStringList(NoProposal) << 1;
    QTest::newRow("include name") << "#include \"abc|" << idle << false
                                  << QStringList("abcheader.hpp") << -1;
    // The directory was made by interfaceFetchesParserDataOnFirstUse(), which runs earlier because
    // Qt Test follows the order of declaration. The slash in the expected text marks it as a
    // directory.
    QTest::newRow("include directory") << "#include \"inc|" << idle << false
                                       << QStringList("inc/") << -1;
    QTest::newRow("include_next name") << "#include_next \"abc|" << idle << false
                                       << QStringList("abcheader.hpp") << -1;
}

void tst_CompletionProvider::requests()
{
    QFETCH(QString, text);
    QFETCH(int, reason);
    QFETCH(bool, editorDocument);
    QFETCH(QStringList, expected);
    QFETCH(int, count);

    {
        // An empty file is enough, since only its name is completed. Opening it again for each row
        // changes nothing.
        QFile header(m_dir.filePath("abcheader.hpp"));
        QVERIFY(header.open(QIODevice::WriteOnly));
    }
    // Two names keep the rows with a registered editor document apart from those with a plain one.
    const QString filePath = m_dir.filePath(editorDocument ? "open.cpp" : "plain.cpp");
    // Declared before the document pointer and the widget, so the handle is destroyed last, after
    // both users of its text document.
    std::unique_ptr<TextDocumentCppEditorHandle> handle;
    TextEditor::TextDocumentPtr document;
    if (editorDocument) {
        handle.reset(new TextDocumentCppEditorHandle(filePath, QString()));
        document = TextEditor::TextDocumentPtr(handle->textDocument(),
                                               [](TextEditor::TextDocument *) {});
    } else {
        document.reset(new TextEditor::TextDocument);
        // A plain document has no handle to give it a path, so it is set here.
        document->setFilePath(Utils::FileName::fromString(filePath));
    }
    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(document);
    // setMarkedText() fills the document and returns the cursor for the mark; the widget needs it
    // because the request starts at the widget's cursor.
    widget.setTextCursor(TestLib::setMarkedText(document->document(), text));

    const QStringList items = requestTexts(&widget, filePath, TextEditor::AssistReason(reason));
    for (const QString &item : expected)
        QVERIFY2(items.contains(item), qPrintable(item + " not in " + items.join(", ")));
    // The loop above only proves that the expected items are present. The count rules out extra
    // ones, so with NoProposal and 1 the list is exact.
    if (count >= 0)
        QCOMPARE(items.size(), count);
}

// The application object it creates is needed for the widgets. The .moc include below belongs to
// the Q_OBJECT class defined in this source file.
QTEST_MAIN(tst_CompletionProvider)

#include "tst_completionprovider.moc"
