/*
 * Drives the dialog for additional preprocessor directives and checks what it shows, what it saves
 * in the session and how an open editor reacts. The session is the state shared by the tests: the
 * key made of project file, space, display name, comma and source file holds directives, and
 * CppPreprocessorProject- plus the source file holds the chosen part. Different source files keep
 * the keys of the tests apart. For a modal run the handler that fills in the dialog is registered
 * first, because exec() returns only once the dialog is closed.
 */
#include <cppeditor/cppeditordocument.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cpphighlighter.h>
#include <cppeditor/cpppreprocessordialog.h>

#include <testlib/followsymbolproject.h>
#include <testlib/modalbox.h>

#include <cplusplus/document.h>
#include <cpptools/projectpart.h>
#include <projectexplorer/sessionmanager.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/textdocument.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::CppPreProcessorDialog;
using CppTools::ProjectPart;
using ProjectExplorer::SessionManager;

namespace {

const int WaitMs = 30000;

// Parts built with the default project file differ only in displayName, so their session ids are
// told apart by the name alone, as in "/src/app.pro A" and "/src/app.pro B".
ProjectPart::Ptr part(const QString &displayName, const QString &projectFile = "/src/app.pro")
{
    ProjectPart::Ptr result(new ProjectPart);
    result->displayName = displayName;
    result->projectFile = projectFile;
    return result;
}

QString sessionText(const QString &key)
{
    return SessionManager::value(key).toString();
}

QComboBox *combo(QDialog *dialog)
{
    return dialog->findChild<QComboBox *>("projectComboBox");
}

TextEditor::SnippetEditorWidget *editWidget(QDialog *dialog)
{
    return dialog->findChild<TextEditor::SnippetEditorWidget *>("editWidget");
}

QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// The click is handled before this returns. The box has to contain the given button, since
// button() returns null for one it lacks.
void press(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto box = dialog->findChild<QDialogButtonBox *>("buttonBox");
    box->button(which)->click();
}

// Types into the directives field as a user would, replacing its text.
void typeDirectives(QDialog *dialog, const QString &text)
{
    TextEditor::SnippetEditorWidget *edit = editWidget(dialog);
    edit->selectAll();
    // Deleting the selection first matters for an empty text: typing nothing would leave the old
    // directives in place.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

class tst_PreProcessorDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void formOfOnePart();
    void partsSortByCodeUnits();
    void storesOnlyWhenAccepted_data();
    void storesOnlyWhenAccepted();
    void reopeningRestoresChoiceAndTexts();
    void unknownLastChoiceSelectsTheFirstPart();
    void editorTakesTheAcceptedDirectives();

private:
    TestLib::FollowSymbolProject m_project;
};

void tst_PreProcessorDialog::initTestCase()
{
    QString error;
    QVERIFY2(m_project.setUp(&error), qPrintable(error));
    // Without WITH_EXTRA the file declares one global symbol, always; with it, extra is the
    // second. The editor test tells from this count whether a directive reached the parser.
    QVERIFY(m_project.write("lone.cpp", "#ifdef WITH_EXTRA\n"
                                        "int extra;\n"
                                        "#endif\n"
                                        "int always;\n"));
    QVERIFY(m_project.index({"lone.cpp"}));
}

void tst_PreProcessorDialog::cleanupTestCase()
{
    m_project.tearDown();
}

void tst_PreProcessorDialog::formOfOnePart()
{
    // The tag is part of the file name: a label that took its text as rich text would not show it
    // literally.
    const QString file = "/src/one/<i>main.cpp";
    // Has to be stored before the dialog is constructed, which is enough to load it; exec() is not
    // called here.
    SessionManager::setValue("/src/app.pro Core," + file, "#define ONE 1\n");
    CppPreProcessorDialog dialog(nullptr, file, {part("Core")});

    QCOMPARE(dialog.objectName(), QString("CppEditor__Internal__CppPreProcessorDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Additional C++ Preprocessor Directives"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.findChild<QLabel *>("projectLabel")->text(), QString("Project:"));
    auto editorLabel = dialog.findChild<QLabel *>("editorLabel");
    QCOMPARE(editorLabel->text(),
             QString("Additional C++ Preprocessor Directives for <i>main.cpp:"));
    QCOMPARE(editorLabel->textFormat(), Qt::PlainText);
    QCOMPARE(items(combo(&dialog)), QStringList{"Core"});
    QVERIFY(!combo(&dialog)->isEnabled());
    QCOMPARE(editWidget(&dialog)->toPlainText(), QString("#define ONE 1\n"));
    QCOMPARE(dialog.additionalPreProcessorDirectives(), QString("#define ONE 1\n"));
    QCOMPARE(dialog.projectPart()->displayName, QString("Core"));
    QVERIFY(qobject_cast<CppEditor::Internal::CppHighlighter *>(
                editWidget(&dialog)->textDocument()->syntaxHighlighter()));
}

void tst_PreProcessorDialog::partsSortByCodeUnits()
{
    CppPreProcessorDialog dialog(nullptr, "/src/sort/main.cpp",
                                 {part("alpha", "/src/a.pro"), part("Beta", "/src/b.pro"),
                                  part("Beta", "/src/c.pro")});
    // Upper-case B is code unit 66 and lower-case a is 97, so Beta comes before alpha. An order
    // that ignored case would put alpha first.
    QCOMPARE(items(combo(&dialog)), QStringList({"Beta", "Beta", "alpha"}));
    QVERIFY(combo(&dialog)->isEnabled());
    // Equal names keep their order.
    QCOMPARE(dialog.projectPart()->projectFile, QString("/src/b.pro"));
}

void tst_PreProcessorDialog::storesOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("file");

    // Each row has its own file, as the cancel row would otherwise find the values that the ok row
    // saved.
    QTest::newRow("ok") << true << "/src/ok/main.cpp";
    QTest::newRow("cancel") << false << "/src/cancel/main.cpp";
}

void tst_PreProcessorDialog::storesOnlyWhenAccepted()
{
    QFETCH(bool, accept);
    QFETCH(QString, file);

    CppPreProcessorDialog dialog(nullptr, file, {part("A"), part("B")});
    // Starts with a text the handler must replace, so the comparison with an empty string fails if
    // the handler never ran.
    QString shownForB = "not shown";
    TestLib::onNextModalDialog([accept, &shownForB](QDialog *shown) {
        typeDirectives(shown, "#define IN_A 1");
        // Index 1 is B. The switch must keep what was typed for A and show the still empty text of
        // B.
        combo(shown)->setCurrentIndex(1);
        shownForB = editWidget(shown)->toPlainText();
        typeDirectives(shown, "#define IN_B 2");
        press(shown, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
    });
    const int result = dialog.exec();

    QCOMPARE(result, accept ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(shownForB, QString());
    QCOMPARE(sessionText("CppPreprocessorProject-" + file),
             accept ? QString("/src/app.pro B") : QString());
    QCOMPARE(sessionText("/src/app.pro A," + file), accept ? QString("#define IN_A 1") : QString());
    QCOMPARE(sessionText("/src/app.pro B," + file), accept ? QString("#define IN_B 2") : QString());
    // Both rows expect the same here: cancelling holds back the session values but does not reset
    // what the dialog itself reports.
    QCOMPARE(dialog.additionalPreProcessorDirectives(), QString("#define IN_B 2"));
    QCOMPARE(dialog.projectPart()->displayName, QString("B"));
}

void tst_PreProcessorDialog::reopeningRestoresChoiceAndTexts()
{
    const QString file = "/src/reopen/main.cpp";
    const QList<ProjectPart::Ptr> parts = {part("A"), part("B")};
    {
        // This dialog is destroyed at the end of the block, so the texts shown by the second one
        // come from the session.
        CppPreProcessorDialog dialog(nullptr, file, parts);
        TestLib::onNextModalDialog([](QDialog *shown) {
            typeDirectives(shown, "#define FIRST");
            combo(shown)->setCurrentIndex(1);
            typeDirectives(shown, "#define SECOND");
            press(shown, QDialogButtonBox::Ok);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    CppPreProcessorDialog dialog(nullptr, file, parts);
    QCOMPARE(combo(&dialog)->currentIndex(), 1);
    QCOMPARE(editWidget(&dialog)->toPlainText(), QString("#define SECOND"));
    // Switching back shows that the directives of A were saved too, although B was the choice on
    // acceptance.
    combo(&dialog)->setCurrentIndex(0);
    QCOMPARE(editWidget(&dialog)->toPlainText(), QString("#define FIRST"));
}

void tst_PreProcessorDialog::unknownLastChoiceSelectsTheFirstPart()
{
    const QString file = "/src/stale/main.cpp";
    SessionManager::setValue("CppPreprocessorProject-" + file, "/src/gone.pro Gone");
    // The index counts in the sorted list, where First precedes Second although it is passed last.
    CppPreProcessorDialog dialog(nullptr, file, {part("Second"), part("First")});
    QCOMPARE(combo(&dialog)->currentIndex(), 0);
    QCOMPARE(dialog.projectPart()->displayName, QString("First"));
}

void tst_PreProcessorDialog::editorTakesTheAcceptedDirectives()
{
    CppEditorWidget *widget = m_project.open("lone.cpp");
    QVERIFY(widget);
    const QString file = m_project.path("lone.cpp");
    const auto symbolCount = [widget] {
        // Asks the widget anew on each call, so that polling sees a newer document. The -1 keeps a
        // missing document apart from one without symbols.
        const CPlusPlus::Document::Ptr doc = widget->semanticInfo().doc;
        return doc ? int(doc->globalSymbolCount()) : -1;
    };
    QCOMPARE(symbolCount(), 1);
    QSignalSpy changes(widget->cppEditorDocument(),
                       &CppEditor::Internal::CppEditorDocument::preprocessorSettingsChanged);

    QString shownPart;
    TestLib::onNextModalDialog([&shownPart](QDialog *shown) {
        shownPart = combo(shown)->currentText();
        typeDirectives(shown, "#define WITH_EXTRA");
        press(shown, QDialogButtonBox::Ok);
    });
    widget->showPreProcessorWidget();

    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toBool(), true);
    // The part id comes from the real project here, so it is read back from the session and then
    // used as the start of the directives key.
    const QString partId = sessionText("CppPreprocessorProject-" + file);
    QCOMPARE(sessionText(partId + ',' + file), QString("#define WITH_EXTRA"));
    // The next parse sees the define.
    QTRY_COMPARE_WITH_TIMEOUT(symbolCount(), 2, WaitMs);
}

QTEST_MAIN(tst_PreProcessorDialog)

#include "tst_preprocessordialog.moc"
