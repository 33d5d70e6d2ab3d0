/*
 * Edits function signatures in a live C++ editor widget and checks the link that carries such an
 * edit over to the matching declaration or definition. A typical test loads sources through the
 * shared m_case, with "@" giving the cursor position, waits for the link, edits the text and waits
 * for the marker before applying. Link search and marker updates need the event loop, so results
 * are polled for rather than read at once. Outcomes are checked through the file contents m_case
 * expects, the markers, the tooltips and the current editor.
 */
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppfunctiondecldeflink.h>

#include <testlib/fakeproject.h>
#include <testlib/quickfixtestcase.h>
#include <testlib/tooltiptext.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <cpptools/projectinfo.h>
#include <cpptools/projectpartbuilder.h>
#include <texteditor/refactoroverlay.h>
#include <utils/proxyaction.h>

#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

using CppEditor::Internal::CppEditorWidget;
using CppEditor::Internal::FunctionDeclDefLink;
using CppEditor::Internal::FunctionDeclDefLinkFinder;
using TestLib::quickFixFile;

namespace {

// Edits the first occurrence of the text through a cursor of its own, without setting the widget's
// cursor. In "void f(int a);" the text "int a" selects 7 to 12, and insertText replaces that
// selection. Callers must pass text whose first match is the intended one.
void replaceText(CppEditorWidget *widget, const QString &from, const QString &to)
{
    QTextCursor edit(widget->document());
    const int at = widget->document()->toPlainText().indexOf(from);
    // On a failed match QVERIFY returns from this helper alone: the test is marked failed, but the
    // caller still runs on with the document unedited.
    QVERIFY(at >= 0);
    edit.setPosition(at);
    edit.setPosition(at + from.size(), QTextCursor::KeepAnchor);
    edit.insertText(to);
}

// The widget's marker list is shared with other features, so markers are told apart by the type
// stored in their data. Counting the whole list would make the size checks depend on unrelated
// markers.
QList<TextEditor::RefactorMarker> linkMarkers(CppEditorWidget *widget)
{
    QList<TextEditor::RefactorMarker> markers;
    for (const TextEditor::RefactorMarker &marker : widget->refactorMarkers()) {
        if (marker.data.userType() == qMetaTypeId<FunctionDeclDefLink::Marker>())
            markers << marker;
    }
    return markers;
}

// Builds the expected tooltip from the key sequence currently bound to the command, so the
// comparisons hold for whatever shortcut is set, and for none when the command isn't registered.
QString withShortcut(const QString &text)
{
    if (Core::Command *command = Core::ActionManager::command("TextEditor.QuickFix"))
        return Utils::ProxyAction::stringWithAppendedShortcut(text, command->keySequence());
    return text;
}

} // namespace

// The link between an edited function signature and its counterpart, driven
// by the C++ editor's timer on the real code model and files on disk.
class tst_DeclDefLink : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots in declaration order, apart from initTestCase, which comes first,
    // and cleanupTestCase, which comes last. A slot ending in _data supplies the rows for its
    // namesake and isn't run as a test itself.
    void initTestCase();
    void cleanupTestCase();

    void markerAndClickFromDeclaration();
    void markerFromDefinition();
    void nonLatin1ParameterName();
    void noLinkOutsideSignature_data();
    void noLinkOutsideSignature();
    void nameEditEndsLink();
    void qualifierKeepsLink();
    void undoHidesMarker();
    void targetChangedOnDisk_data();
    void targetChangedOnDisk();
    void sameFileLineAddedAboveFails();
    void counterpartEditEndsLink();
    void linkWithoutCounterpartLeftAlone();

private:
    // These helpers are plain methods, not slots; as slots without parameters they would be run as
    // tests.
    QSharedPointer<FunctionDeclDefLink> waitForLink();
    bool addToProject(const QStringList &names);

    TestLib::QuickFixTestCase m_case;
    // Owns the projects for the whole run, because the model manager is given raw pointers to them
    // and is told of their removal only in cleanupTestCase.
    std::vector<std::unique_ptr<TestLib::FakeProject>> m_projects;
};

void tst_DeclDefLink::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

void tst_DeclDefLink::cleanupTestCase()
{
    // The model manager hears of each removal while the project still exists. The objects
    // themselves are freed later, when m_projects is destroyed along with the test object.
    for (const std::unique_ptr<TestLib::FakeProject> &project : m_projects) {
        QMetaObject::invokeMethod(CppTools::CppModelManager::instance(), "onAboutToRemoveProject",
                                  Q_ARG(ProjectExplorer::Project *, project.get()));
    }
    m_case.tearDown();
}

// Polls while running the event loop, which lets the widget's timer and the search make progress.
// The returned shared pointer keeps the link object alive even after the widget drops it, so tests
// can go on comparing against it.
QSharedPointer<FunctionDeclDefLink> tst_DeclDefLink::waitForLink()
{
    CppEditorWidget *widget = m_case.editorWidget();
    // A null link on time-out fails the caller's check.
    if (!QTest::qWaitFor([widget] { return !widget->declDefLink().isNull(); }, 30000))
        return {};
    return widget->declDefLink();
}

// A file open in no editor stays in the code model as a project's file: the
// collection that closing the last case's editors scheduled drops it
// otherwise, and a link searched for after that finds no counterpart.
bool tst_DeclDefLink::addToProject(const QStringList &names)
{
    // Needs files already loaded into m_case, since both the paths and the editor widget come from
    // there. A true result means the files are in the snapshot and a link exists or a search was
    // started; callers still have to wait for the link.
    QStringList paths;
    for (const QString &name : names)
        paths << m_case.path(name);
    // Stored in the member before its raw pointer is handed out, so an early return below can't
    // leave the model manager with a dangling project.
    m_projects.emplace_back(new TestLib::FakeProject("decldeflink"));
    m_projects.back()->ownsTree = true;
    CppTools::ProjectInfo info(m_projects.back().get());
    CppTools::ProjectPartBuilder builder(info);
    builder.createProjectPartsForFiles(paths);
    info.finish();
    CppTools::CppModelManager *manager = CppTools::CppModelManager::instance();
    manager->updateProjectInfo(info).waitForFinished();
    // The part's files are indexed again if the collection came first.
    if (!QTest::qWaitFor([&] {
            // Fetched anew on each poll: a snapshot is a copy, and one taken before the loop would
            // never show files indexed later.
            const CPlusPlus::Snapshot snapshot = manager->snapshot();
            return std::all_of(paths.begin(), paths.end(),
                               [&](const QString &path) { return snapshot.contains(path); });
        }, TestLib::QuickFixTestCase::TimeoutMs)) {
        return false;
    }
    // A search that ran meanwhile without the counterpart found nothing, and
    // only an edit or a move would start another: start it now.
    CppEditorWidget *widget = m_case.editorWidget();
    // The finder is looked up by type among the widget's children. A null scanned selection is
    // taken to mean that no search is under way.
    auto finder = widget->findChild<FunctionDeclDefLinkFinder *>();
    if (!finder || !QTest::qWaitFor([finder] { return finder->scannedSelection().isNull(); },
                                    TestLib::QuickFixTestCase::TimeoutMs)) {
        return false;
    }
    // An existing link is kept. Otherwise the slot is called by name, and the result tells whether
    // the call could be made, not whether a counterpart was found.
    if (!widget->declDefLink())
        return QMetaObject::invokeMethod(widget, "updateFunctionDeclDefLinkNow");
    return true;
}

void tst_DeclDefLink::markerAndClickFromDeclaration()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", "void @f(int a);\n", "void f(int b);\n"),
                          quickFixFile("a.cpp", "#include \"a.h\"\nvoid f(int a) { a = 1; }\n",
                                       "#include \"a.h\"\nvoid f(int b) { b = 1; }\n")},
                         &error), qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);
    QCOMPARE(link->initialName, QString("f"));
    // Declaration and definition still agree, so a link exists without a marker; the marker has to
    // wait for a difference.
    QVERIFY(!link->isMarkerShown());

    replaceText(widget, "int a", "int b");
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);

    const QList<TextEditor::RefactorMarker> markers = linkMarkers(widget);
    QCOMPARE(markers.size(), 1);
    // The marker keeps the ";" selected, so it shows after it.
    const QString text = widget->document()->toPlainText();
    // In "void f(int b);" the closing parenthesis is at 12 and the semicolon at 13, so the
    // selection runs from 13 to 14.
    QCOMPARE(markers.first().cursor.selectionStart(), text.indexOf(')') + 1);
    QCOMPARE(markers.first().cursor.selectionEnd(), text.indexOf(';') + 1);
    QCOMPARE(markers.first().tooltip, withShortcut("Apply changes to definition"));

    widget->refactorMarkerClicked(markers.first());
    QVERIFY(linkMarkers(widget).isEmpty());
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
    // The click moves to the counterpart's function.
    Core::IEditor *current = Core::EditorManager::currentEditor();
    QVERIFY(current);
    QCOMPARE(current->document()->filePath().toString(), m_case.path("a.cpp"));
    auto target = qobject_cast<TextEditor::TextEditorWidget *>(current->widget());
    QVERIFY(target);
    // Block numbers start at zero, so 1 is the second line, the one below the include.
    QCOMPARE(target->textCursor().blockNumber(), 1);
}

// Names outside Latin-1 reach the counterpart as typed.
void tst_DeclDefLink::nonLatin1ParameterName()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", "void @f(int a);\n",
                                       "void f(int \xd0\xb4\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xb0);\n"),
                          quickFixFile("a.cpp", "#include \"a.h\"\nvoid f(int a) { a = 1; }\n",
                                       "#include \"a.h\"\nvoid f(int \xd0\xb4\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xb0)"
                                       " { \xd0\xb4\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xb0 = 1; }\n")},
                         &error), qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);
    // The name is five characters but ten bytes in UTF-8, while QString and document positions
    // count it as five. The body uses the parameter too, so the expected text covers the renamed
    // use as well as the signature.
    replaceText(widget, "int a", QString::fromUtf8("int \xd0\xb4\xd0\xbb\xd0\xb8\xd0\xbd\xd0\xb0"));
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);
    widget->applyDeclDefLinkChanges(false);
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

void tst_DeclDefLink::markerFromDefinition()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.cpp", "#include \"a.h\"\nvoid @f(int a) { }\n",
                                       "#include \"a.h\"\nvoid f(int b) { }\n"),
                          quickFixFile("a.h", "void f(int a);\n", "void f(int b);\n")}, &error),
             qPrintable(error));
    // Nothing has been edited yet, so there is no signature change to offer.
    QVERIFY(!m_case.offers().contains("Apply Function Signature Changes"));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);

    replaceText(widget, "int a", "int b");
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);
    const QList<TextEditor::RefactorMarker> markers = linkMarkers(widget);
    QCOMPARE(markers.size(), 1);
    const QString text = widget->document()->toPlainText();
    // A brace follows this signature instead of a semicolon, so the marker is a bare position
    // after the parenthesis: the include line takes 15 characters, the parenthesis is at 27 and
    // the marker at 28.
    QVERIFY(!markers.first().cursor.hasSelection());
    QCOMPARE(markers.first().cursor.position(), text.indexOf(')') + 1);
    QCOMPARE(markers.first().tooltip, withShortcut("Apply changes to declaration"));

    // The quick fix applies without moving to the counterpart.
    QVERIFY2(m_case.perform("Apply Function Signature Changes", &error), qPrintable(error));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
    QCOMPARE(Core::EditorManager::currentEditor()->widget(), widget);
}

void tst_DeclDefLink::noLinkOutsideSignature_data()
{
    QTest::addColumn<QByteArray>("source");

    // Both rows put the cursor within the function's definition but past its parameter list, where
    // edits don't alter the signature.
    QTest::newRow("function body")
            << QByteArray("#include \"a.h\"\nvoid f(int a)\n{\n    a = @1;\n}\n");
    QTest::newRow("member initializers")
            << QByteArray("#include \"a.h\"\nC::C(int a) : m(@a) {}\n");
}

void tst_DeclDefLink::noLinkOutsideSignature()
{
    QFETCH(QByteArray, source);

    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.cpp", source),
                          quickFixFile("a.h", "void f(int a);\nstruct C\n{\n    C(int a);\n    int m;\n};\n")},
                         &error), qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    // Run the timer's work now: no search may start from here.
    QVERIFY(QMetaObject::invokeMethod(widget, "updateFunctionDeclDefLinkNow"));
    // Gives already queued events a chance to be handled, so that a link delivered by one of them
    // would be caught by the check below.
    QTest::qWait(0);
    QVERIFY(!widget->declDefLink());

    // The same files with the cursor on the signature do link.
    QTextCursor cursor = widget->textCursor();
    // Guards against a test that passes because these sources could never link. The position is
    // just before the opening parenthesis, and it must be set on the widget, since textCursor()
    // returns a copy.
    cursor.setPosition(widget->document()->find(QString("(int a)")).selectionStart());
    widget->setTextCursor(cursor);
    QVERIFY(waitForLink());
}

void tst_DeclDefLink::nameEditEndsLink()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", "void @f(int a);\n"),
                          quickFixFile("a.cpp", "#include \"a.h\"\nvoid f(int a) {}\n")}, &error),
             qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    QVERIFY(waitForLink());

    replaceText(widget, "f(", "fx(");
    // Checked without waiting: the edit itself has to drop the link, not a later timer.
    QVERIFY(!widget->declDefLink());
}

void tst_DeclDefLink::qualifierKeepsLink()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.cpp", "#include \"a.h\"\nvoid @f(int a) {}\n"),
                          quickFixFile("a.h", "void f(int a);\nstruct C\n{\n    void f(int a);\n};\n")},
                         &error), qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);

    // The replaced text includes the function's name, yet the name still ends up as "f" with a
    // qualifier in front. The comparison below is by pointer, so a newly created link for the same
    // function would fail it.
    replaceText(widget, "void f", "void C::f");
    QCOMPARE(widget->declDefLink(), link);
}

void tst_DeclDefLink::undoHidesMarker()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", "void @f(int a);\n"),
                          quickFixFile("a.cpp", "#include \"a.h\"\nvoid f(int a) {}\n")}, &error),
             qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);

    replaceText(widget, "int a", "long a");
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);
    // Types the old text back instead of calling undo, so the marker must go because the
    // signatures agree again. The link stays, ready for a further edit.
    replaceText(widget, "long a", "int a");
    QTRY_VERIFY_WITH_TIMEOUT(!link->isMarkerShown(), 30000);
    QCOMPARE(widget->declDefLink(), link);
}

// Rows pair the a.cpp content the link is built from with the content later written to disk. In
// "body-changed" the use of the parameter moves from column 16 to 27, so a rename at the old
// column would hit the "int" of the new statement.
void tst_DeclDefLink::targetChangedOnDisk_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("changed");

    QTest::newRow("line-added-above")
            << QByteArray("#include \"a.h\"\nvoid f(int a) {}\n")
            << QByteArray("#include \"a.h\"\n\nvoid f(int a) {}\n");
    // The renamed parameter's uses in the body would be rewritten at their
    // old places.
    QTest::newRow("body-changed")
            << QByteArray("#include \"a.h\"\nvoid f(int a) { a = 2; }\n")
            << QByteArray("#include \"a.h\"\nvoid f(int a) { int q = 2; a = q; }\n");
    // Signature and first statement are the same in both versions, so only a comparison reaching
    // the end of the body notices the change.
    QTest::newRow("body-end-changed")
            << QByteArray("#include \"a.h\"\nvoid f(int a)\n{\n    a = 2;\n}\n")
            << QByteArray("#include \"a.h\"\nvoid f(int a)\n{\n    a = 2;\n    a = 3;\n}\n");
}

void tst_DeclDefLink::targetChangedOnDisk()
{
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, changed);

    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", "void @f(int a);\n", "void f(int b);\n"),
                          quickFixFile("a.cpp", target, changed, false)},
                         &error), qPrintable(error));
    // a.cpp is open in no editor here, so it has to belong to a project to remain available as a
    // counterpart.
    QVERIFY(addToProject({"a.h", "a.cpp"}));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);

    // Written only after the link was found, so the link still describes the old content. Closing
    // the file flushes it before the changes are applied.
    QFile disk(m_case.path("a.cpp"));
    QVERIFY(disk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(disk.write(changed), qint64(changed.size()));
    disk.close();

    replaceText(widget, "int a", "int b");
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);
    widget->applyDeclDefLinkChanges(false);
    QCOMPARE(TestLib::visibleToolTipText(),
             QString("Target file was changed, could not apply changes"));
    QVERIFY(!widget->declDefLink());
    // The refused change must leave a.cpp exactly as written to disk, while a.h keeps the user's
    // edit.
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

void tst_DeclDefLink::sameFileLineAddedAboveFails()
{
    // The counterpart is looked for at its recorded line and column.
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.cpp", "void @f(int a);\nvoid f(int a) {}\n",
                                       "void f(int a,\n       int b);\nvoid f(int a) {}\n")}, &error),
             qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);

    replaceText(widget, "int a", "int a,\n       int b");
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);
    widget->applyDeclDefLinkChanges(false);
    QCOMPARE(TestLib::visibleToolTipText(),
             QString("Target file was changed, could not apply changes"));
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

void tst_DeclDefLink::counterpartEditEndsLink()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.h", "void @f(int a);\n", "void f(int b);\n"),
                          quickFixFile("a.cpp", "#include \"a.h\"\nvoid f(int a) {}\n",
                                       "#include \"a.h\"\nvoid f(int a) {}\n// x\n")},
                         &error), qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();
    const QSharedPointer<FunctionDeclDefLink> link = waitForLink();
    QVERIFY(link);
    replaceText(widget, "int a", "int b");
    QTRY_VERIFY_WITH_TIMEOUT(link->isMarkerShown(), 30000);

    // Here the counterpart is open as a document, so the edit goes through its text document and
    // not through the disk.
    auto target = qobject_cast<TextEditor::TextDocument *>(
                Core::DocumentModel::documentForFilePath(m_case.path("a.cpp")));
    QVERIFY(target);
    QTextCursor edit(target->document());
    edit.movePosition(QTextCursor::End);
    edit.insertText("// x\n");
    // No waiting here either: link and marker must both be gone as soon as the counterpart is
    // edited, even though the edit is a comment after the function.
    QVERIFY(!widget->declDefLink());
    QVERIFY(linkMarkers(widget).isEmpty());

    // With the link gone, applying leaves the counterpart as it was edited.
    widget->applyDeclDefLinkChanges(false);
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

void tst_DeclDefLink::linkWithoutCounterpartLeftAlone()
{
    QString error;
    QVERIFY2(m_case.load({quickFixFile("a.cpp", "void @f(int a);\n", "void f(int a);\n")}, &error),
             qPrintable(error));
    CppEditorWidget *widget = m_case.editorWidget();

    // A link as the finder starts it, before a counterpart was found.
    FunctionDeclDefLink link;
    // Covers the signature from the start of the text through the closing parenthesis, positions 0
    // to 13.
    link.sourceRange = QTextCursor(widget->document());
    link.sourceRange.setPosition(0);
    link.sourceRange.setPosition(widget->document()->toPlainText().indexOf(')') + 1,
                                 QTextCursor::KeepAnchor);
    link.initialName = "f";

    link.showMarker(widget);
    const QList<TextEditor::RefactorMarker> markers = linkMarkers(widget);
    QCOMPARE(markers.size(), 1);
    QCOMPARE(markers.first().tooltip, withShortcut("Apply changes to declaration"));
    // With no counterpart there is nothing to compare the signature with, so the change set has to
    // be empty instead of the call failing.
    QVERIFY(link.changes(widget->semanticInfo().snapshot).isEmpty());

    // Even with true passed, the current editor must stay the same and the text unchanged, as
    // there is no target to go to.
    link.apply(widget, true);
    QCOMPARE(Core::EditorManager::currentEditor()->widget(), widget);
    link.hideMarker(widget);
    QVERIFY(linkMarkers(widget).isEmpty());
    QVERIFY2(m_case.matchesExpected(&error), qPrintable(error));
}

QTEST_MAIN(tst_DeclDefLink)

#include "tst_decldeflink.moc"
