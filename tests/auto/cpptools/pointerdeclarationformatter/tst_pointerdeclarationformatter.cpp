/*
 * Runs PointerDeclarationFormatter over small pieces of C++ and compares the resulting text with
 * what is expected. Each row of format_data gives a source, a star binding and a cursor mode;
 * format puts the source into an editor widget, has it parsed through CppRefactoringChanges, and
 * applies the returned change set to a separate copy of the text. Marker characters in the source
 * stand for the cursor or a selection and are taken out before parsing. callsAccumulate covers
 * repeated use of one formatter, whose change set carries over from call to call.
 */
#include <cpptools/cpppointerdeclarationformatter.h>
#include <cpptools/cpprefactoringchanges.h>

#include <cplusplus/overview.h>
#include <cplusplus/translationunit.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace CPlusPlus;
using CppTools::CppRefactoringChanges;
using CppTools::PointerDeclarationFormatter;

// Needed so that the enumeration can be a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(PointerDeclarationFormatter::CursorHandling)

class tst_PointerDeclarationFormatter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs this with format() by the _data suffix and runs format() once per row.
    void format_data();
    void format();
    void callsAccumulate();

private:
    std::unique_ptr<ExtensionSystem::PluginManager> m_pluginManager;
    QTemporaryDir m_dir;
};

void tst_PointerDeclarationFormatter::initTestCase()
{
    // Together with the settings file in m_dir this keeps the run apart from the user's own
    // configuration.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_pluginManager = std::make_unique<ExtensionSystem::PluginManager>();
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_PointerDeclarationFormatter::format_data()
{
    QTest::addColumn<QString>("source");
    // An int, because Overview::starBinding is assigned from one; a row that names an enumerator
    // directly has to cast it, as bind-to-type does.
    QTest::addColumn<int>("starBinding");
    QTest::addColumn<PointerDeclarationFormatter::CursorHandling>("cursorHandling");
    QTest::addColumn<QString>("expected");

    const int identifier = Overview::StarBindsToIdentifier;
    const auto ignore = PointerDeclarationFormatter::IgnoreCursorPosition;
    const auto require = PointerDeclarationFormatter::RequireCursorInChange;

    QTest::newRow("pointer") << "char* s;" << identifier << ignore << "char *s;";
    QTest::newRow("already-right") << "char *s;" << identifier << ignore << "char *s;";
    QTest::newRow("reference") << "int x; int& r = x;" << identifier << ignore
                               << "int x; int &r = x;";
    // The first declarator is already right and only the later one loses its space: "* b" becomes
    // "*b".
    QTest::newRow("later-declarator") << "int *a, * b;" << identifier << ignore << "int *a, *b;";
    QTest::newRow("both-declarators") << "int* a, * b;" << identifier << ignore << "int *a, *b;";
    // No star moves here; what changes is the double space in "unsigned  int", so the type's own
    // text is rewritten along with the declarator.
    QTest::newRow("later-declarator-spaced-type")
        << "unsigned  int *a, **b;" << identifier << ignore << "unsigned int *a, **b;";
    QTest::newRow("static-function") << "static int* f();" << identifier << ignore
                                     << "static int *f();";
    QTest::newRow("parameters") << "void f(char* s, int &r, int* p = 0);" << identifier << ignore
                                << "void f(char *s, int &r, int *p = 0);";
    QTest::newRow("definition") << "char* f(int* a) { return 0; }" << identifier << ignore
                                << "char *f(int *a) { return 0; }";
    // The parameter lies inside a declarator that is itself a pointer. Its change must appear
    // once, even though both the outer declaration and the parameter cover it.
    QTest::newRow("function-pointer-once")
        << "void (*foo)(char * s) = 0;" << identifier << ignore << "void (*foo)(char *s) = 0;";
    QTest::newRow("pointer-to-pointer") << "int main(int argc, char** argv);" << identifier
                                        << ignore << "int main(int argc, char **argv);";
    // Both stars move: the one inside the template argument gets a space before it, and the outer
    // one joins the name.
    QTest::newRow("template-argument") << "QList<int*>* l;" << identifier << ignore
                                       << "QList<int *> *l;";
    // The printer drops the array bound, so only the parameter changes.
    QTest::newRow("array-of-function-pointers")
        << "int (* fp[2])(int* x);" << identifier << ignore << "int (* fp[2])(int *x);";
    QTest::newRow("foreach") << "void g() { foreach (char* s, list) {} }" << identifier << ignore
                             << "void g() { foreach (char *s, list) {} }";
    // The printer would put const first; only '*' and '&' may move.
    QTest::newRow("specifier-order-kept") << "int const* p;" << identifier << ignore
                                          << "int const* p;";
    QTest::newRow("if-condition") << "void g() { if (char* s = 0) {} }" << identifier << ignore
                                  << "void g() { if (char *s = 0) {} }";
    QTest::newRow("while-condition") << "void g() { while (char* s = 0) {} }" << identifier
                                     << ignore << "void g() { while (char *s = 0) {} }";
    QTest::newRow("for-both") << "void g() { for (char* s = 0; char* t = 0;) {} }" << identifier
                              << ignore << "void g() { for (char *s = 0; char *t = 0;) {} }";
    QTest::newRow("operator") << "struct Foo { Foo& operator=(const Foo& o); };" << identifier
                              << ignore << "struct Foo { Foo &operator=(const Foo &o); };";
    // Expected equals source: with an attribute between the type and the star the declaration is
    // skipped as a whole. The next two rows do the same for an elaborated type and for a type that
    // comes from a macro.
    QTest::newRow("attribute-left-alone") << "int __attribute__((unused))* p;" << identifier
                                          << ignore << "int __attribute__((unused))* p;";
    QTest::newRow("class-keyword-left-alone") << "class Foo* p;" << identifier << ignore
                                              << "class Foo* p;";
    QTest::newRow("macro-left-alone") << "#define P char*\nP p;\n" << identifier << ignore
                                      << "#define P char*\nP p;\n";
    // The opposite binding, which also covers a reference returned by a function: "int &f()" turns
    // into "int& f()".
    QTest::newRow("bind-to-type") << "char *s; int &f();" << int(Overview::StarBindsToTypeName)
                                  << ignore << "char* s; int& f();";

    // '@' is the cursor, "$...$" a selection.
    QTest::newRow("cursor-in-second") << "char* a;\nchar* @b;\n" << identifier << require
                                      << "char* a;\nchar *b;\n";
    // The cursor is at offset 8, just behind the semicolon, and so touches neither declaration.
    // Nothing may change.
    QTest::newRow("cursor-at-end") << "char* a;@\nchar* b;\n" << identifier << require
                                   << "char* a;\nchar* b;\n";
    // One character earlier, at offset 7, the cursor stands at the end of "char* a". The end
    // position still counts as inside, so the first declaration is changed.
    QTest::newRow("cursor-at-declaration-end") << "char* a@;\nchar* b;\n" << identifier << require
                                               << "char *a;\nchar* b;\n";
    // With a selection the declaration has to lie wholly inside it. Here offsets 0 to 8 hold the
    // first one.
    QTest::newRow("selection-holds-first") << "$char* a;$\nchar* b;\n" << identifier << require
                                           << "char *a;\nchar* b;\n";
    // The selection ends at offset 14, between the star and the name of the second declaration,
    // which is therefore left alone although the selection overlaps it.
    QTest::newRow("selection-cuts-second") << "$char* a;\nchar*$ b;\n" << identifier << require
                                           << "char *a;\nchar* b;\n";
}

void tst_PointerDeclarationFormatter::format()
{
    QFETCH(QString, source);
    QFETCH(int, starBinding);
    QFETCH(PointerDeclarationFormatter::CursorHandling, cursorHandling);

    // A marker is removed as soon as its position is known, so that later positions refer to the
    // cleaned text. For "$char* a;$" the start is 0, and after the removal the second marker is
    // found at 8, not 9. Rows use either the cursor marker or the pair, not both.
    int cursorPosition = source.indexOf('@');
    if (cursorPosition >= 0)
        source.remove(cursorPosition, 1);
    const int selectionStart = source.indexOf('$');
    if (selectionStart >= 0)
        source.remove(selectionStart, 1);
    const int selectionEnd = source.indexOf('$');
    if (selectionEnd >= 0)
        source.remove(selectionEnd, 1);

    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(TextEditor::TextDocumentPtr::create());
    widget.setPlainText(source);
    QTextCursor cursor = widget.textCursor();
    if (selectionStart >= 0) {
        cursor.setPosition(selectionStart);
        // KeepAnchor leaves the anchor at the start, which makes this a selection and not a second
        // cursor move.
        cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
    } else {
        // Rows without a marker have position -1, which is raised to 0 because a cursor cannot
        // stand before the text.
        cursor.setPosition(qMax(cursorPosition, 0));
    }
    widget.setTextCursor(cursor);

    // A null document is passed in, so the parsed one has to come from the file object itself, by
    // way of cppDocument().
    const CppTools::CppRefactoringFilePtr file
        = CppRefactoringChanges::file(&widget, Document::Ptr());
    const Document::Ptr document = file->cppDocument();
    QVERIFY(document && document->translationUnit());

    Overview overview;
    overview.starBinding = starBinding;
    PointerDeclarationFormatter formatter(file, overview, cursorHandling);
    Utils::ChangeSet changes = formatter.format(document->translationUnit()->ast());

    // The changes are applied to a fresh document and not to the editor. Their offsets fit because
    // source is the same marker-free text that the widget was given.
    QTextDocument result(source);
    QTextCursor resultCursor(&result);
    changes.apply(&resultCursor);
    QTEST(result.toPlainText(), "expected");
}

void tst_PointerDeclarationFormatter::callsAccumulate()
{
    TextEditor::TextEditorWidget widget;
    widget.setTextDocument(TextEditor::TextDocumentPtr::create());
    widget.setPlainText("char* a;\nint& f();\n");
    const CppTools::CppRefactoringFilePtr file
        = CppRefactoringChanges::file(&widget, Document::Ptr());
    const Document::Ptr document = file->cppDocument();

    Overview overview;
    PointerDeclarationFormatter formatter(file, overview);
    // A null AST is allowed and yields an empty change set; it must not disturb the calls that
    // follow.
    QVERIFY(formatter.format(nullptr).isEmpty());
    AST *root = document->translationUnit()->ast();
    const int once = formatter.format(root).operationList().size();
    // One replacement for "char* a" and one for "int& f()".
    QCOMPARE(once, 2);
    // A second pass over the same nodes overlaps every replacement: dropped.
    QCOMPARE(formatter.format(root).operationList().size(), once);
}

// A QApplication is required, since the tests create a TextEditorWidget.
QTEST_MAIN(tst_PointerDeclarationFormatter)

#include "tst_pointerdeclarationformatter.moc"
