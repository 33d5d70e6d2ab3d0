/*
 * Tests what Enter does inside a comment of the C++ editor: continue the comment line, generate a
 * documentation block for the declaration below, or leave the key alone. Each case first writes
 * the global comment settings, then load() builds a new editor from text whose "@" gives the
 * cursor, and the result is read back as plain text. Two tests call handleDocumentationComment()
 * directly, while another sends key events through the widget. The editor relies on application
 * singletons, built once in initTestCase() and taken down after the editor and its document.
 */
#include <cppeditor/cppautocompleter.h>
#include <cppeditor/cppdocumentationcommenthelper.h>
#include <cppeditor/cppeditordocument.h>
#include <cppeditor/cppeditorwidget.h>

#include <core/actionmanager/actionmanager.h>
#include <core/progressmanager/progressmanager_p.h>
#include <cpptools/commentssettings.h>
#include <cpptools/cpptoolssettings.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/texteditorsettings.h>

#include <testlib/editorfixture.h>

#include <QAction>
#include <QtTest>

#include <memory>

using CppEditor::Internal::CppAutoCompleter;
using CppEditor::Internal::CppEditorDocument;
using CppEditor::Internal::CppEditorWidget;

namespace {

// Bit flags, so a data row can pass a combination through a plain int column; Both is 1 | 2 = 3.
enum Settings { None = 0, Doxygen = 1, Asterisks = 2, Both = Doxygen | Asterisks };

// Writes to the CppToolsSettings singleton, so initTestCase() must have created it. The settings
// stay in force after a case ends, which is why the tests set them again before acting.
void setCommentsSettings(int settings)
{
    CppTools::CommentsSettings comments;
    comments.enableDoxygen = settings & Doxygen;
    comments.leadingAsterisks = settings & Asterisks;
    // On in all cases: the blocks expected by generatedBlockIsOneUndoStep_data() contain a brief
    // line.
    comments.generateBrief = true;
    CppTools::CppToolsSettings::instance()->setCommentsSettings(comments);
}

} // namespace

class tst_DoxygenComments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void enter_data();
    void enter();
    void generatedBlockIsOneUndoStep_data();
    void generatedBlockIsOneUndoStep();
    void returnKeyReachesTheHelper();

private:
    // A C++ editor on the text; "@" is the cursor and is removed.
    void load(const QString &markedText);

    TestLib::SettingsEnvironment m_environment;
    std::unique_ptr<Core::Internal::ProgressManagerPrivate> m_progressManager;
    std::unique_ptr<ProjectExplorer::SessionManager> m_session;
    std::unique_ptr<Core::ActionManager> m_actionManager;
    std::unique_ptr<TextEditor::TextEditorSettings> m_textEditorSettings;
    std::unique_ptr<CppTools::CppToolsSettings> m_cppToolsSettings;
    // Declared before m_editor, so the widget is destroyed ahead of its document even without
    // cleanupTestCase().
    QSharedPointer<CppEditorDocument> m_document;
    std::unique_ptr<CppEditorWidget> m_editor;
};

void tst_DoxygenComments::initTestCase()
{
    // Set before the singletons are built, so code that reads the variable during their
    // construction finds it.
    qputenv("ORB_NO_CODE_INDEXER", "1");
    QVERIFY(m_environment.setUp());
    m_textEditorSettings = std::make_unique<TextEditor::TextEditorSettings>();
    m_cppToolsSettings = std::make_unique<CppTools::CppToolsSettings>();
    m_actionManager = std::make_unique<Core::ActionManager>();
    m_progressManager = std::make_unique<Core::Internal::ProgressManagerPrivate>();
    m_session = std::make_unique<ProjectExplorer::SessionManager>(nullptr);
    // The editor's tool bar looks this command up.
    Core::ActionManager::registerAction(new QAction(this), "CppEditor.OpenPreprocessorDialog");
}

// Releases the objects in the exact reverse of their creation in initTestCase(), with the editor
// and document ahead of them. Leaving this to the destructor would give another order, because the
// members are not declared in creation order.
void tst_DoxygenComments::cleanupTestCase()
{
    m_editor.reset();
    m_document.clear();
    m_session.reset();
    m_progressManager.reset();
    m_actionManager.reset();
    m_cppToolsSettings.reset();
    m_textEditorSettings.reset();
    ExtensionSystem::PluginManager::setSettings(nullptr);
}

void tst_DoxygenComments::load(const QString &markedText)
{
    // The old widget goes first, since the next line drops this object's reference to the document
    // it shows.
    m_editor.reset();
    m_document.reset(new CppEditorDocument);
    m_editor = std::make_unique<CppEditorWidget>();
    m_editor->setAutoCompleter(new CppAutoCompleter);
    m_editor->setTextDocument(m_document);
    m_editor->finalizeInitialization();
    const int at = markedText.indexOf(QLatin1Char('@'));
    QVERIFY(at >= 0);
    QString text = markedText;
    text.remove(at, 1);
    m_editor->setPlainText(text);
    // Placed only after setPlainText(), which replaces the content and would reset an earlier
    // position.
    QTextCursor cursor(m_editor->document());
    cursor.setPosition(at);
    m_editor->setTextCursor(cursor);
}

// Rows with handled set to false leave "expected" empty, because enter() then compares with the
// text before the call.
void tst_DoxygenComments::enter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("settings");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("expected");

    // Starts with a newline, so it also ends the marked line it is appended to.
    const QString declaration = QStringLiteral("\nint f(int a);\n");

    QTest::newRow("both settings off") << "/*\n * x@\n */" + declaration << int(None) << false
                                       << QString();
    QTest::newRow("not in a comment") << "int a;@" + declaration << int(Both) << false
                                      << QString();

    QTest::newRow("triple slash continued")
            << "    /// x@" + declaration << int(Doxygen) << true
            << "    /// x\n    /// " + declaration;
    QTest::newRow("slash bang continued")
            << "//! x@" + declaration << int(Both) << true << "//! x\n//! " + declaration;
    QTest::newRow("triple slash, asterisks only")
            << "/// x@" + declaration << int(Asterisks) << false << QString();
    QTest::newRow("triple slash ending the document")
            << QStringLiteral("int a;\n/// x@") << int(Both) << false << QString();
    // Doc lines stand above and below, but code precedes the marker on the cursor's own line, so
    // it does not count as one of them.
    QTest::newRow("marker after code between doc lines")
            << "///\nint f(); ///@\n///" + declaration << int(Both) << false << QString();
    // A bare "///" can also open a generated block, as in the "line style" row further down. The
    // doc line directly above makes it a continuation, so one "/// " line is added and no tags.
    QTest::newRow("opener next to a doc line continues")
            << "/// first\n///@" + declaration << int(Both) << true
            << "/// first\n///\n/// " + declaration;

    QTest::newRow("block line continued")
            << "/*\n * x@\n */" + declaration << int(Both) << true
            << "/*\n * x\n * \n */" + declaration;
    // Blanks take the place of the asterisk at equal width: " * " becomes three spaces, so the
    // text column stays the same.
    QTest::newRow("block line without asterisks")
            << "/*\n * x@\n */" + declaration << int(Doxygen) << true
            << "/*\n * x\n   \n */" + declaration;
    QTest::newRow("indented double asterisk")
            << "  /*\n  ** x@\n  */" + declaration << int(Both) << true
            << "  /*\n  ** x\n  ** \n  */" + declaration;
    QTest::newRow("after the opener")
            << "/*@\n*/" + declaration << int(Asterisks) << true << "/*\n * \n*/" + declaration;
    QTest::newRow("opener without asterisks")
            << "/*@\n*/" + declaration << int(Doxygen) << true << "/*\n   \n*/" + declaration;
    QTest::newRow("asterisk follows the cursor")
            << "/*\n * x@ * y\n */" + declaration << int(Both) << false << QString();
    // The cursor's line begins with an asterisk, but that is a multiplication carried over from
    // the line above, so a leading asterisk alone must not count as a comment line.
    QTest::newRow("code line starting with an asterisk")
            << "int x = 1\n* b; /* c@\n*/" + declaration << int(Both) << false << QString();

    QTest::newRow("plain line comment") << "// x@" + declaration << int(Both) << false
                                        << QString();
    QTest::newRow("line comment after code") << "int a; // x@" + declaration << int(Both)
                                             << false << QString();

    // Nothing to document below: the line where Enter was pressed is continued.
    QTest::newRow("opener without declaration")
            << QStringLiteral("/**@\n\n") << int(Both) << true << QStringLiteral("/**\n * \n\n");
}

void tst_DoxygenComments::enter()
{
    QFETCH(QString, text);
    QFETCH(int, settings);
    QFETCH(bool, handled);
    QFETCH(QString, expected);

    setCommentsSettings(settings);
    load(text);
    const QString before = m_editor->document()->toPlainText();
    // No key event is involved, so an unhandled case must leave the text untouched; the ordinary
    // line break would come from the widget.
    QCOMPARE(CppEditor::Internal::handleDocumentationComment(m_editor.get()), handled);
    QCOMPARE(m_editor->document()->toPlainText(), handled ? expected : before);
}

void tst_DoxygenComments::generatedBlockIsOneUndoStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    const QString declaration = QStringLiteral("\nint f(int a);\n");
    QTest::newRow("java style")
            << "/**@" + declaration
            << "/**\n * @brief f\n * @param a\n * @return \n */" + declaration;
    QTest::newRow("qt style")
            << "/*!@" + declaration
            << "/*!\n * \\brief f\n * \\param a\n * \\return \n */" + declaration;
    QTest::newRow("line style")
            << "///@" + declaration
            << "///\n/// \\brief f\n/// \\param a\n/// \\return \n///" + declaration;
    QTest::newRow("indented in a class")
            << QStringLiteral("struct S {\n    /**@\n    int f(int a);\n};\n")
            << QStringLiteral("struct S {\n    /**\n     * @brief f\n     * @param a\n"
                              "     * @return \n     */\n    int f(int a);\n};\n");
}

void tst_DoxygenComments::generatedBlockIsOneUndoStep()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    setCommentsSettings(Both);
    load(text);
    const QString original = m_editor->document()->toPlainText();
    QVERIFY(CppEditor::Internal::handleDocumentationComment(m_editor.get()));
    QCOMPARE(m_editor->document()->toPlainText(), expected);
    // A single undo() must bring back the text as loaded; a block inserted as several separate
    // edits would still be partly there.
    m_editor->document()->undo();
    QCOMPARE(m_editor->document()->toPlainText(), original);
}

// The editor asks the helper on Return and Enter; an unhandled key falls
// through to the ordinary line break, and a read-only editor stays as it is.
void tst_DoxygenComments::returnKeyReachesTheHelper()
{
    setCommentsSettings(Both);
    load(QStringLiteral("/*\n * x@\n */\n"));
    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    QCOMPARE(m_editor->document()->toPlainText(), QStringLiteral("/*\n * x\n * \n */\n"));
    // The cursor now stands on the line added by Return, so the keypad's Enter continues that one
    // and a second " * " line appears.
    QTest::keyClick(m_editor.get(), Qt::Key_Enter);
    QCOMPARE(m_editor->document()->toPlainText(),
             QStringLiteral("/*\n * x\n * \n * \n */\n"));

    load(QStringLiteral("/**@\nint f(int a);\n"));
    m_editor->setReadOnly(true);
    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    QCOMPARE(m_editor->document()->toPlainText(), QStringLiteral("/**\nint f(int a);\n"));

    setCommentsSettings(None);
    load(QStringLiteral("/*\n * x@\n */\n"));
    QTest::keyClick(m_editor.get(), Qt::Key_Return);
    QVERIFY(!m_editor->document()->toPlainText().contains(QLatin1String("\n * \n")));
    // The loaded text has four blocks, counting the empty one after the last newline, so five
    // means exactly one line break was inserted. The new line's indentation is left open.
    QCOMPARE(m_editor->document()->blockCount(), 5);
}

// The slots belong to a Q_OBJECT class defined in this source file, so the moc output has to be
// included below it.
QTEST_MAIN(tst_DoxygenComments)
#include "tst_doxygencomments.moc"
