#include <cpptools/builtineditordocumentparser.h>
#include <cpptools/cppcompletionassistinterface.h>
#include <cpptools/internalcompletionassistprovider.h>

#include <cplusplus/token.h>
#include <core/progressmanager/progressmanager_p.h>

#include <testlib/assistenvironment.h>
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
    QString result = typed.right(3);
    while (result.size() < 3)
        result.prepend(QChar());
    return result;
}

QChar at(const QString &text, int index)
{
    return index >= 0 ? text.at(index) : QChar();
}

} // namespace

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
    void interfaceFetchesParserDataOnFirstUse();

private:
    TestLib::AssistEnvironment m_environment;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    QTemporaryDir m_dir;
};

void tst_CompletionProvider::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_environment.setUp());
    m_progressManager.reset(new Core::Internal::ProgressManagerPrivate);
    QVERIFY(m_dir.isValid());
}

void tst_CompletionProvider::cleanupTestCase()
{
    m_progressManager.reset();
    m_environment.tearDown();
}

// What typing starts an automatic request, and the operator a request sees
// before the cursor (with calls and connect's '&' wanted).
void tst_CompletionProvider::activation_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("activates");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("kind");

    QTest::newRow("::") << "a::" << true << 2 << int(CPlusPlus::T_COLON_COLON);
    QTest::newRow(":: at the start") << "::" << true << 2 << int(CPlusPlus::T_COLON_COLON);
    QTest::newRow(":::") << ":::" << false << 0 << 0;
    QTest::newRow("lone :") << "a :" << false << 0 << 0;
    QTest::newRow("->") << "p->" << true << 2 << int(CPlusPlus::T_ARROW);
    QTest::newRow("lone -") << "p -" << false << 0 << 0;
    QTest::newRow(">") << "a >" << false << 0 << 0;
    QTest::newRow(".") << "obj." << true << 1 << int(CPlusPlus::T_DOT);
    QTest::newRow("second .") << "a.." << false << 0 << 0;
    QTest::newRow("third .") << "..." << false << 0 << 0;
    QTest::newRow(".*") << "a.*" << true << 2 << int(CPlusPlus::T_DOT_STAR);
    QTest::newRow("->*") << "->*" << true << 3 << int(CPlusPlus::T_ARROW_STAR);
    QTest::newRow("*") << "a *" << false << 0 << 0;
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
    QTest::newRow("non-Latin-1") << QString::fromUtf8("a\xe2\x80\xa4") << false << 0 << 0;
}

void tst_CompletionProvider::activation()
{
    QFETCH(QString, typed);
    QFETCH(bool, activates);
    QFETCH(int, length);
    QFETCH(int, kind);

    InternalCompletionAssistProvider provider;
    QCOMPARE(provider.activationCharSequenceLength(), 3);
    QCOMPARE(provider.isActivationCharSequence(sequence(typed)), activates);

    const int last = typed.size() - 1;
    unsigned found = 12345;
    QCOMPARE(CppCompletionAssistProvider::activationLength(at(typed, last), at(typed, last - 1),
                                                           at(typed, last - 2), &found,
                                                           true, true),
             length);
    QCOMPARE(int(found), kind);
    // Without the wishes '(' and '&' are no operators.
    if (kind == CPlusPlus::T_LPAREN || kind == CPlusPlus::T_AMPER) {
        QCOMPARE(CppCompletionAssistProvider::activationLength(at(typed, last),
                                                               at(typed, last - 1),
                                                               at(typed, last - 2), &found),
                 0);
        QCOMPARE(int(found), 0);
    }
}

void tst_CompletionProvider::continuation_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<bool>("continues");

    QTest::newRow("letter") << QChar('q') << true;
    QTest::newRow("underscore") << QChar('_') << true;
    QTest::newRow("digit") << QChar('7') << true;
    QTest::newRow("umlaut") << QChar(0xe4) << true;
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
    QCOMPARE(provider.runType(), TextEditor::IAssistProvider::Threaded);
    QVERIFY(provider.supportsEditor("CppEditor.C++Editor"));
    QVERIFY(!provider.supportsEditor("Core.PlainTextEditor"));
    QCOMPARE(provider.metaObject()->className(),
             "CppTools::Internal::InternalCompletionAssistProvider");
    QVERIFY(provider.inherits("CppTools::CppCompletionAssistProvider"));
}

void tst_CompletionProvider::interfaceWithoutWidget()
{
    InternalCompletionAssistProvider provider;
    TestLib::MessageLog log;
    QVERIFY(!provider.createAssistInterface(m_dir.filePath("a.cpp"), nullptr,
                                            CPlusPlus::LanguageFeatures(), 0,
                                            TextEditor::Explicit));
    QCOMPARE(log.softAssertions(), QStringList{"textEditorWidget"});
}

// The request made on the GUI thread holds no parse; its first use brings the
// editor's parser up to date and copies what it found.
void tst_CompletionProvider::interfaceFetchesParserDataOnFirstUse()
{
    QDir(m_dir.path()).mkpath("inc");
    {
        QFile header(m_dir.filePath("inc/lib.h"));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write("#pragma once\nstruct Lib { int member; };\n");
    }
    const QString mainFile = m_dir.filePath("main.cpp");
    const QString text = "#include <lib.h>\nint main() { Lib l; l. }\n";
    TextDocumentCppEditorHandle handle(mainFile, text);

    const BuiltinEditorDocumentParser::Ptr parser = BuiltinEditorDocumentParser::get(mainFile);
    QVERIFY(parser);
    const ProjectPart::HeaderPaths headerPaths{
        {m_dir.filePath("inc"), ProjectPart::HeaderPath::IncludePath}};
    ProjectPart::Ptr part(new ProjectPart);
    part->headerPaths = headerPaths;
    part->files.append(ProjectFile(mainFile, ProjectFile::CXXSource));
    BaseEditorDocumentParser::Configuration configuration = parser->configuration();
    configuration.manualProjectPart = part;
    parser->setConfiguration(configuration);

    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(TextEditor::TextDocumentPtr(handle.textDocument(),
                                                       [](TextEditor::TextDocument *) {}));
    CPlusPlus::LanguageFeatures features;
    features.cxx11 = true;
    InternalCompletionAssistProvider provider;
    const int position = text.indexOf("l. ") + 2;
    std::unique_ptr<TextEditor::AssistInterface> interface(provider.createAssistInterface(
            mainFile, &widget, features, position, TextEditor::Explicit));
    auto cppInterface = dynamic_cast<CppCompletionAssistInterface *>(interface.get());
    QVERIFY(cppInterface);
    QCOMPARE(cppInterface->position(), position);
    QCOMPARE(cppInterface->fileName(), mainFile);
    QCOMPARE(cppInterface->reason(), TextEditor::Explicit);
    QVERIFY2(parser->snapshot().isEmpty(), "parsed before the request was used");

    QCOMPARE(cppInterface->languageFeatures().flags, features.flags);
    const CPlusPlus::Snapshot snapshot = cppInterface->snapshot();
    QVERIFY(snapshot.contains(mainFile));
    QVERIFY(snapshot.contains(m_dir.filePath("inc/lib.h")));
    QCOMPARE(cppInterface->headerPaths(), headerPaths);
}

QTEST_MAIN(tst_CompletionProvider)

#include "tst_completionprovider.moc"
