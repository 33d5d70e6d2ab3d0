/*
 * Works the resource editor through its own widgets, with buttons, keys and the Add menu, and
 * checks the model, the undo history and the message boxes that come up. init() gives each test a
 * new folder, model and editor; load() then writes the resource file, reloads the model and tells
 * the editor. Boxes and file dialogs would block the call that opens them, so a test installs its
 * answers before addFiles(). The document manager lives through all tests, and cleanup() takes the
 * file dialog function back out of it.
 */
#include <resourceeditor/qrceditor/qrceditor.h>
#include <resourceeditor/qrceditor/resourcefile.h>
#include <resourceeditor/qrceditor/resourceview.h>

#include <core/documentmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/hostilefiles.h>
#include <testlib/modalbox.h>
#include <testlib/unwritablefile.h>

#include "../resourcetest.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace ResourceEditor::Internal;
using namespace ResourceTest;
using Core::DocumentManager;

class tst_QrcEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void promptButtons_data();
    void promptButtons();
    void outsideFiles_data();
    void outsideFiles();
    void copyHostileFile_data();
    void copyHostileFile();
    void removing();
    void removeMissingIsAStep();
    void removeMissingGrowsLinearly();
    void typingIsOneStep();
    void propertiesFollowCurrent();

private:
    void load(const QByteArray &contents);
    // The names are files of the folder d, or of the folder beside it for "out/".
    QStringList paths(const QStringList &names) const;
    void click(const char *button);
    void addFiles();
    void removeMissingWork(int count, qint64 *work);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_d;
    std::unique_ptr<DocumentManager> m_documentManager;
    std::unique_ptr<RelativeResourceModel> m_model;
    // Works on the model by a plain pointer, so it is declared after the model and goes before it.
    std::unique_ptr<QrcEditor> m_editor;
    QStringList m_proposals;  // where the copy-location dialog started
};

void tst_QrcEditor::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_documentManager.reset(new DocumentManager(nullptr));
}

void tst_QrcEditor::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_d = m_dir->filePath("d");
    // The resource file belongs into d; out lies beside d, so its files count as outside.
    QVERIFY(QDir().mkpath(m_d) && QDir().mkpath(m_dir->filePath("out")));
    for (const QString &name : {"d/a.png", "d/b.png", "out/x.png", "out/y.png", "out/z.png"})
        QVERIFY(writeFile(m_dir->filePath(name), name.toUtf8()));
    m_model.reset(new RelativeResourceModel);
    // Only sets the name. The file itself does not exist until load() writes it.
    m_model->setFileName(m_d + "/r.qrc");
    m_editor.reset(new QrcEditor(m_model.get()));
    m_proposals.clear();
}

void tst_QrcEditor::cleanup()
{
    // Some tests install a function that refers to their local variables, which are gone by now,
    // so it must not stay for the next test.
    DocumentManager::setFileDialogFunction(nullptr);
    // The editor goes first because it still points to the model.
    m_editor.reset();
    m_model.reset();
}

// A failed check in here marks the test as failed but returns only from this helper, not from the
// test that called it.
void tst_QrcEditor::load(const QByteArray &contents)
{
    QVERIFY(writeFile(m_d + "/r.qrc", contents));
    QCOMPARE(m_model->reload(), Core::IDocument::OpenResult::Opened);
    // Done only after the reload, so that the editor finds the new contents in the model.
    m_editor->loaded(true);
}

QStringList tst_QrcEditor::paths(const QStringList &names) const
{
    QStringList result;
    for (const QString &name : names)
        result << (name.startsWith("out/") ? m_dir->filePath(name) : m_d + '/' + name);
    return result;
}

void tst_QrcEditor::click(const char *button)
{
    auto pushButton = m_editor->findChild<QPushButton *>(QLatin1String(button));
    QVERIFY(pushButton);
    pushButton->click();
}

// "Add Files" of the Add button's menu; the file dialog function answers.
void tst_QrcEditor::addFiles()
{
    // value(0) gives null for an empty menu, which the check below catches, where at(0) would
    // assert.
    QAction *addFiles = m_editor->findChild<QPushButton *>("addButton")->menu()->actions().value(0);
    QVERIFY(addFiles && addFiles->isEnabled());
    addFiles->trigger();
}

void tst_QrcEditor::promptButtons_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("one-outside") << QStringList{"out/x.png"} << QStringList{"Copy", "Abort"};
    // Skip is offered only here: with a single chosen file there would be nothing to go on with.
    QTest::newRow("one-of-two-outside") << QStringList{"a.png", "out/x.png"}
                                        << QStringList{"Copy", "Abort", "Skip"};
}

void tst_QrcEditor::promptButtons()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, buttons);
    load("<RCC><qresource/></RCC>");
    const QStringList chosen = paths(files);
    DocumentManager::setFileDialogFunction(
            [chosen](DocumentManager::FileDialogKind, QWidget *, const QString &, const QString &,
                     const QString &, QString *) { return chosen; });
    // Set up before addFiles(), which does not return until the box has been closed. The result is
    // shared because it is filled in while the box is open.
    const QSharedPointer<TestLib::ModalBoxSeen> seen = TestLib::pressOnNextModalBox({"Abort"});
    addFiles();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, QString("Invalid file location"));
    QCOMPARE(seen->textFormat, Qt::PlainText);
    QCOMPARE(seen->text, QString("The file %1 is not in a subdirectory of the resource file. You "
                                 "now have the option to copy this file to a valid location.")
                                 .arg(QDir::toNativeSeparators(m_dir->filePath("out/x.png"))));
    // The order of buttons in a box depends on the platform's style, so both lists are sorted
    // before they are compared.
    std::sort(buttons.begin(), buttons.end());
    std::sort(seen->buttons.begin(), seen->buttons.end());
    QCOMPARE(seen->buttons, buttons);
}

void tst_QrcEditor::outsideFiles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("answers");    // of the boxes, in turn
    QTest::addColumn<QStringList>("locations");  // of the copy-location dialog, below d
    QTest::addColumn<QStringList>("titles");     // of the boxes that came
    QTest::addColumn<QStringList>("listed");     // below d afterwards
    QTest::newRow("copy") << QStringList{"out/x.png"} << QStringList{"Copy"}
                          << QStringList{"c.png"} << QStringList{"Invalid file location"}
                          << QStringList{"c.png"};
    // The first location resolves to out/w.png, outside d again. The location dialog then comes a
    // second time, but the box does not, hence two locations and one title.
    QTest::newRow("above-reopens") << QStringList{"out/x.png"} << QStringList{"Copy"}
                                   << QStringList{"../out/w.png", "c.png"}
                                   << QStringList{"Invalid file location"}
                                   << QStringList{"c.png"};
    // The empty location stands for a cancelled dialog. That drops only x.png; a.png, which needed
    // no copy, is still added.
    QTest::newRow("cancelled-copy") << QStringList{"a.png", "out/x.png"} << QStringList{"Copy"}
                                    << QStringList{""} << QStringList{"Invalid file location"}
                                    << QStringList{"a.png"};
    // Abort on x.png also settles y.png and z.png without further boxes, yet b.png is added
    // although it was chosen after x.png.
    QTest::newRow("abort-keeps-inside")
        << QStringList{"a.png", "out/x.png", "b.png", "out/y.png", "out/z.png"}
        << QStringList{"Abort"} << QStringList() << QStringList{"Invalid file location"}
        << QStringList{"a.png", "b.png"};
    // Skip settles only the file it was pressed for, so y.png brings up a box of its own.
    QTest::newRow("skip-then-copy") << QStringList{"out/x.png", "a.png", "out/y.png"}
                                    << QStringList{"Skip", "Copy"} << QStringList{"y.png"}
                                    << QStringList{"Invalid file location",
                                                   "Invalid file location"}
                                    << QStringList{"a.png", "y.png"};
    // The target exists in a folder that cannot be written, so the question about overwriting
    // comes first and the failure after it.
    QTest::newRow("overwriting-failed")
        << QStringList{"out/x.png"} << QStringList{"Copy", "Yes", "OK"}
        << QStringList{"locked/x.png"}
        << QStringList{"Invalid file location", "Overwrite?", "Overwriting Failed"}
        << QStringList();
    // The folder "none" does not exist, so there is nothing to overwrite and the copy itself
    // fails.
    QTest::newRow("copying-failed")
        << QStringList{"out/x.png"} << QStringList{"Copy", "OK"} << QStringList{"none/x.png"}
        << QStringList{"Invalid file location", "Copying Failed"} << QStringList();
}

void tst_QrcEditor::outsideFiles()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, locations);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, listed);
    load("<RCC><qresource/></RCC>");
    QVERIFY(QDir().mkpath(m_d + "/locked"));
    QVERIFY(writeFile(m_d + "/locked/x.png", "old"));
    TestLib::UnwritableFile locked(m_d + "/locked");
    // Permissions do not bind every user, root for one. The overwriting would then succeed, so
    // this row cannot be tested there.
    if (QTest::currentDataTag() == QByteArray("overwriting-failed") && !locked.holds())
        QSKIP("the folder stays writable here");

    const QStringList chosen = paths(files);
    QStringList targets;
    // An empty location has to stay empty to mean "cancelled"; cleaned like the others it would
    // become the folder d itself.
    for (const QString &location : locations)
        targets << (location.isEmpty() ? QString() : QDir::cleanPath(m_d + '/' + location));
    QStringList proposals;
    DocumentManager::setFileDialogFunction(
            [&](DocumentManager::FileDialogKind kind, QWidget *, const QString &,
                const QString &path, const QString &, QString *) {
                // One function answers both dialogs: the one for opening files gets the chosen
                // files, any other call is taken for the copy location and uses up the next
                // target. With no target left it cancels, so a dialog that keeps reopening comes
                // to an end.
                if (kind == DocumentManager::OpenFilesDialog)
                    return chosen;
                proposals << path;
                const QString target = targets.isEmpty() ? QString() : targets.takeFirst();
                return target.isEmpty() ? QStringList() : QStringList(target);
            });
    {
        TestLib::DialogAnswerer answerer(answers);
        addFiles();
        QCOMPARE(answerer.titles, titles);
    }
    // Every prepared location must have been asked for. In "above-reopens" this shows that the
    // refused one led to a second dialog.
    QVERIFY(targets.isEmpty());
    // The location dialog has to start directly in the resource file's folder each time, also
    // after a refused location.
    for (const QString &proposal : qAsConst(proposals))
        QCOMPARE(QFileInfo(proposal).absolutePath(), m_d);

    QStringList names;
    const QModelIndex prefix = m_model->index(0, 0);
    for (int row = 0; row < m_model->rowCount(prefix); ++row)
        names << QDir(m_d).relativeFilePath(m_model->file(m_model->index(row, 0, prefix)));
    // Compares the order as well: files are listed in the order in which they were chosen.
    QCOMPARE(names, listed);
    for (const QString &name : qAsConst(names))
        QVERIFY(QFile::exists(m_d + '/' + name));
}

void tst_QrcEditor::copyHostileFile_data()
{
    TestLib::addHostileFileRows();
}

// A file to copy in that would block the copy or never end it is refused
// before the target is touched.
void tst_QrcEditor::copyHostileFile()
{
    using TestLib::HostileFile;
    QFETCH(HostileFile, kind);
    load("<RCC><qresource/></RCC>");
    const QString source = m_dir->filePath("out/hostile.png");
    // Past what a copy takes; a growing file stops at a few megabytes.
    const qint64 size = kind == HostileFile::Growing ? 8 * 1024 * 1024 : qint64(3) << 30;
    TestLib::HostileFileMaker maker(kind, source, size);
    QVERIFY(maker.ok());
    QVERIFY(writeFile(m_d + "/c.png", "old"));
    // The parameter named kind hides the test's own kind inside this function; here it tells the
    // two dialogs apart.
    DocumentManager::setFileDialogFunction(
            [&](DocumentManager::FileDialogKind kind, QWidget *, const QString &, const QString &,
                const QString &, QString *) {
                return kind == DocumentManager::OpenFilesDialog ? QStringList(source)
                                                                : QStringList(m_d + "/c.png");
            });
    // The "OK" is for the failure box, which does not come for a growing file.
    TestLib::DialogAnswerer answerer({"Copy", "Yes", "OK"});
    addFiles();
    const QString name = QDir::toNativeSeparators(source);
    const QModelIndex prefix = m_model->index(0, 0);
    if (kind == HostileFile::Growing) {
        // A regular file: copied as far as it had grown.
        QCOMPARE(answerer.titles, QStringList({"Invalid file location", "Overwrite?"}));
        QCOMPARE(m_model->rowCount(prefix), 1);
        QVERIFY(QFileInfo(m_d + "/c.png").size() <= size);
        return;
    }
    QCOMPARE(answerer.titles,
             QStringList({"Invalid file location", "Overwrite?", "Copying Failed"}));
    // value() gives an empty text if there was no third box, so the comparison fails instead of
    // reading past the list.
    const QString text = answerer.texts.value(2);
    if (kind == HostileFile::Sparse)
        QVERIFY2(text.startsWith(QString("Cannot read %1: it is larger than ").arg(name)),
                 qPrintable(text));
    else
        QCOMPARE(text, QString("Cannot open %1 for reading: it is not a regular file").arg(name));
    QCOMPARE(m_model->rowCount(prefix), 0);
    // "Yes" was answered to overwriting, and still the old contents are there: the source has to
    // be refused before the target is opened or removed.
    QCOMPARE(readFile(m_d + "/c.png"), QByteArray("old"));
}

// Delete on nothing does nothing; the last prefix gone, nothing is current.
void tst_QrcEditor::removing()
{
    load("<RCC><qresource><file>a.png</file></qresource></RCC>");
    ResourceView *view = m_editor->treeView();
    QSignalSpy history(m_editor.get(), &QrcEditor::undoStackChanged);
    // The prefix is current, not its file, so Delete takes both away, and in one step.
    view->setCurrentIndex(m_model->index(0, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!view->currentIndex().isValid());
    // The signal's two values say whether undo and redo are possible: true and false after a
    // change, the reverse once the only step is undone.
    QCOMPARE(history.last(), QVariantList({true, false}));
    QTest::keyClick(view, Qt::Key_Delete);
    // Still the one command from before: Delete without a current item must not add an empty step
    // to the history.
    QCOMPARE(m_editor->commandHistory()->count(), 1);
    QVERIFY(!m_editor->findChild<QPushButton *>("removeButton")->isEnabled());

    m_editor->onUndo();
    QCOMPARE(dump(*m_model), QStringList({"/", "  a.png"}));
    QCOMPARE(history.last(), QVariantList({false, true}));
    m_editor->onRedo();
    QCOMPARE(m_model->rowCount(), 0);
}

void tst_QrcEditor::removeMissingIsAStep()
{
    QVERIFY(writeFile(m_d + "/here.png", "h"));
    load("<RCC><qresource><file>here.png</file></qresource></RCC>");
    QSignalSpy history(m_editor.get(), &QrcEditor::undoStackChanged);
    // The only listed file exists, so the click removes nothing, and even so it leaves a step that
    // can be undone.
    click("removeNonExistingButton");
    QCOMPARE(dump(*m_model), QStringList({"/", "  here.png"}));
    QCOMPARE(history.last(), QVariantList({true, false}));
}

namespace {

// Counts what the tree asks of the model.
class CountingModel : public RelativeResourceModel
{
public:
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override
    {
        ++calls;
        return RelativeResourceModel::index(row, column, parent);
    }
    QModelIndex parent(const QModelIndex &index) const override
    {
        ++calls;
        return RelativeResourceModel::parent(index);
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        ++calls;
        return RelativeResourceModel::rowCount(parent);
    }

    // Mutable because the functions that count are const.
    mutable qint64 calls = 0;
};

} // namespace

// Removing the missing files of a shown file and taking that back.
void tst_QrcEditor::removeMissingWork(int count, qint64 *work)
{
    QByteArray text("<RCC><qresource>");
    // None of these files is ever created, so every entry is missing and one click has to remove
    // them all.
    for (int i = 0; i < count; ++i)
        text += "<file>missing" + QByteArray::number(i) + ".png</file>";
    QVERIFY(writeFile(m_d + "/many.qrc", text + "</qresource><qresource prefix=\"/b\"/></RCC>"));
    CountingModel model;
    model.setFileName(m_d + "/many.qrc");
    QrcEditor editor(&model);
    // Shown before the load, so that the tree really lays out its rows and asks the model for
    // them.
    editor.show();
    QCOMPARE(model.reload(), Core::IDocument::OpenResult::Opened);
    editor.loaded(true);
    const QModelIndex prefix = model.index(0, 0);
    // Leaves out the cost of loading; only the removal, its undo and the few checks between them
    // count.
    model.calls = 0;
    auto removeMissing = editor.findChild<QPushButton *>("removeNonExistingButton");
    QVERIFY(removeMissing);
    removeMissing->click();
    QCOMPARE(model.rowCount(prefix), 0);
    editor.onUndo();
    QCOMPARE(model.rowCount(prefix), count);
    // After the undo the last file brought back is current, row 299 for a count of 300.
    QCOMPARE(editor.treeView()->currentIndex(), model.index(count - 1, 0, prefix));
    *work = model.calls;
}

void tst_QrcEditor::removeMissingGrowsLinearly()
{
    qint64 small = 0;
    qint64 large = 0;
    removeMissingWork(300, &small);
    removeMissingWork(600, &large);
    // Twice the files should cost about twice the calls, while quadratic work would cost about
    // four times as many. The limit of three lies between the two and leaves room for fixed costs.
    QVERIFY2(large < 3 * small, qPrintable(QString("%1 and %2").arg(small).arg(large)));
}

// One step for the keystrokes of one field until editing it finishes.
void tst_QrcEditor::typingIsOneStep()
{
    load("<RCC><qresource><file>a.png</file></qresource></RCC>");
    // The alias field can be edited only while a file is current, so the file in the first prefix
    // is selected.
    m_editor->treeView()->setCurrentIndex(m_model->index(0, 0, m_model->index(0, 0)));
    auto alias = m_editor->findChild<QLineEdit *>("aliasText");
    QVERIFY(alias && alias->isEnabled());
    QTest::keyClicks(alias, "abc");
    // The model follows each key at once, although the three keys make up a single command.
    QCOMPARE(m_model->alias(m_editor->treeView()->currentIndex()), QString("abc"));
    QCOMPARE(m_editor->commandHistory()->count(), 1);
    // Return finishes the editing, so the "d" that follows starts a second command. The first undo
    // therefore goes from "abcd" to "abc" and the second to the empty alias.
    QTest::keyClick(alias, Qt::Key_Return);
    QTest::keyClicks(alias, "d");
    QCOMPARE(m_editor->commandHistory()->count(), 2);
    m_editor->onUndo();
    QCOMPARE(alias->text(), QString("abc"));
    m_editor->onUndo();
    QCOMPARE(alias->text(), QString());
    QCOMPARE(dump(*m_model), QStringList({"/", "  a.png"}));
}

void tst_QrcEditor::propertiesFollowCurrent()
{
    load("<RCC><qresource prefix=\"/p\" lang=\"de\"><file alias=\"k\">a.png</file></qresource>"
         "</RCC>");
    ResourceView *view = m_editor->treeView();
    // Loading makes the first prefix current and opens it, without any selection by the test.
    QCOMPARE(view->currentIndex(), m_model->index(0, 0));
    QVERIFY(view->isExpanded(m_model->index(0, 0)));
    // Reads the three fields in a fixed order and marks a disabled one with " off", so that one
    // comparison covers both text and state.
    const auto fields = [this] {
        QStringList result;
        for (const char *name : {"aliasText", "prefixText", "languageText"}) {
            auto edit = m_editor->findChild<QLineEdit *>(QLatin1String(name));
            result << edit->text() + (edit->isEnabled() ? "" : " off");
        }
        return result;
    };
    QCOMPARE(fields(), QStringList({" off", "/p", "de"}));
    view->setCurrentIndex(m_model->index(0, 0, m_model->index(0, 0)));
    // With a file current, the prefix and language fields still show the values of its prefix, but
    // cannot be edited.
    QCOMPARE(fields(), QStringList({"k", "/p off", "de off"}));
    // The alias takes the place of the file name in the path: prefix "/p" and alias "k" give
    // ":/p/k", without a.png.
    QCOMPARE(m_editor->currentResourcePath(), QString(":/p/k"));
}

QTEST_MAIN(tst_QrcEditor)

#include "tst_qrceditor.moc"
