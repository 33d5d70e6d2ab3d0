/*
 * Drives the code style selector and the code style editor through their real widgets: buttons are
 * found by object name and clicked, the dialogs that open are answered, and the pool, the
 * delegates and the files on disk are checked afterwards. Before each test a new temporary folder,
 * pool, set of styles and selector are built, and they are taken down again from user to used. A
 * modal dialog blocks the click that opens it, so a test arranges the answer first, clicks second
 * and checks what the answer noted once the click has returned.
 */
#include <testlib/modalbox.h>
#include <testlib/shownplaintext.h>

#include <texteditor/codestyleeditor.h>
#include <texteditor/codestylepool.h>
#include <texteditor/codestyleselectorwidget.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/normalindenter.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/snippets/isnippetprovider.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/textdocument.h>

#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fileutils.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;
using TestLib::withoutMnemonic;

// Notes which editors it was asked to decorate and gives each a NormalIndenter, so that the
// preview test can check both that the provider was used and how the text was indented afterwards.
class TestSnippetProvider : public ISnippetProvider
{
public:
    QString groupId() const override { return QStringLiteral("Test"); }
    QString displayName() const override { return QStringLiteral("Test"); }
    void decorateEditor(TextEditorWidget *editor) const override
    {
        decorated.append(editor);
        editor->textDocument()->setIndenter(new NormalIndenter);
    }

    // Mutable because decorateEditor() is const in the interface yet has to record its calls.
    mutable QList<TextEditorWidget *> decorated;
};

// Tab settings plus a value of its own, as a language's preferences have.
class ValueCodeStylePreferences : public SimpleCodeStylePreferences
{
public:
    QVariant value() const override { return m_value; }
    void setValue(const QVariant &value) override { m_value = value; }

private:
    QVariant m_value;
};

class TestFactory : public ICodeStylePreferencesFactory
{
public:
    Core::Id languageId() override { return "Test"; }
    QString displayName() override { return QStringLiteral("Test"); }
    ICodeStylePreferences *createCodeStyle() const override
    {
        // A kind that keeps its value, so that a style made here can be told apart by value() as
        // well as by its tab settings.
        return new ValueCodeStylePreferences;
    }
    // A form that edits the tab size of the preferences it was made for, and
    // marks their value as edited.
    QWidget *createEditor(ICodeStylePreferences *preferences, QWidget *parent) const override
    {
        auto tabSize = new QSpinBox(parent);
        // editWorksOnACopy() finds the form inside the dialog by this name.
        tabSize->setObjectName("tabSizeEditor");
        // Filled in before the connection is made. The other way round, showing the initial size
        // would already count as an edit and change the value.
        tabSize->setValue(preferences->tabSettings().tabSize);
        // The preferences are also the context object, so the connection ends with them and the
        // lambda never runs on a deleted pointer. QOverload picks the int version of a signal that
        // is overloaded in Qt 5.
        QObject::connect(tabSize, QOverload<int>::of(&QSpinBox::valueChanged), preferences,
                         [preferences](int size) {
                             TabSettings s = preferences->tabSettings();
                             s.tabSize = size;
                             preferences->setTabSettings(s);
                             // One '+' is added per change, so the value also tells how many edits
                             // arrived: a single change turns "language options" into "language
                             // options+".
                             preferences->setValue(preferences->value().toString() + '+');
                         });
        return tabSize;
    }
    Indenter *createIndenter() const override { return new NormalIndenter; }
    ISnippetProvider *snippetProvider() const override { return provider; }
    // The second line starts without indentation, so re-indenting it is visible in the preview's
    // text.
    QString previewText() const override { return QStringLiteral("    a\nb"); }

    // Not owned. It stays null for the selector tests; previewIndentsWithCurrentSettings() points
    // it at a local object and sets it back to null at its end.
    ISnippetProvider *provider = nullptr;
};

// Keeps the order of the box, so comparing the lists checks positions as well as texts.
static QStringList entryTexts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

static QAbstractButton *buttonWithText(QWidget *parent, const QString &text)
{
    // Texts are compared without their mnemonic marker, so callers pass the plain caption. The
    // first match wins, and null means that the dialog has no such button, which
    // editCustomChangesInPlace() relies on.
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
        if (withoutMnemonic(button->text()) == text)
            return button;
    }
    return nullptr;
}

// Picks a file in the next (non-native) file dialog, or cancels it when the
// path is empty; notes what the dialog proposed.
struct FileDialogSeen
{
    // Stays false unless a file dialog really came up, so callers check it before they trust the
    // other fields.
    bool shown = false;
    QString windowTitle;
    QString proposedName;
    QStringList filters;
};

static QSharedPointer<FileDialogSeen> answerNextFileDialog(const QString &path)
{
    // Shared between the caller and the handler, because the handler fills it in later, after this
    // function has returned.
    auto seen = QSharedPointer<FileDialogSeen>::create();
    TestLib::onNextModalDialog([seen, path](QDialog *dialog) {
        auto fileDialog = qobject_cast<QFileDialog *>(dialog);
        // Some other dialog is closed at once. Left open, it would keep the click that opened it
        // from returning; this way the test goes on and fails on the flag.
        if (!fileDialog)
            return dialog->reject();
        seen->shown = true;
        seen->windowTitle = fileDialog->windowTitle();
        // value(0) yields an empty string when nothing is selected, where at(0) would be out of
        // range. Only the name is kept, not the folder proposed with it.
        seen->proposedName = QFileInfo(fileDialog->selectedFiles().value(0)).fileName();
        seen->filters = fileDialog->nameFilters();
        if (path.isEmpty())
            return dialog->reject();
        TestLib::chooseFile(fileDialog, path);
        dialog->accept();
    });
    return seen;
}

class tst_CodeStyleWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once, but init() and cleanup() around every test function and again around
    // every data row, so no row sees styles or files left by another.
    void initTestCase();
    void init();
    void cleanup();

    void entriesMirrorPool();
    void entriesSkipEditedId();
    void entryTextFollowsDelegate();
    void namesShowAsText();
    void activatingEntrySetsDelegate();
    void removeEnabled_data();
    void removeEnabled();
    void switchingPreferencesStopsFollowing();

    void copy_data();
    void copy();
    void editBuiltInMakesCopy_data();
    void editBuiltInMakesCopy();
    void editCustomChangesInPlace();
    void editWorksOnACopy_data();
    void editWorksOnACopy();
    void remove_data();
    void remove();
    void importCodeStyle();
    void importFailureWarns();
    void exportProposesIdFileName();
    void withoutPoolNothingHappens();

    void previewIndentsWithCurrentSettings();

private:
    // Where the pool is expected to keep this language's styles, each as its id plus ".xml". The
    // last folder is the factory's languageId(), and init() checks the "vortane" part against the
    // user resource path.
    QString languageFolder() const { return m_dir->filePath("vortane/codestyles/Test"); }
    QString at(const QString &name) const { return m_dir->filePath(name); }
    // Looked up at each call instead of being stored, because init() replaces the selector and the
    // old child widgets go with it.
    QComboBox *combo() const { return m_selector->findChild<QComboBox *>("delegateComboBox"); }
    QPushButton *button(const char *name) const
    {
        return m_selector->findChild<QPushButton *>(QLatin1String(name));
    }
    QString fileContents(const QString &path) const
    {
        QFile file(path);
        // A file that cannot be opened reads as an empty string, so a check that it contains some
        // text fails as it should.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Declared first and therefore destroyed last, after the pool, the preferences and the
    // selector.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<QTemporaryDir> m_dir;
    TestFactory *m_factory = nullptr; // owned by the pool
    std::unique_ptr<CodeStylePool> m_pool;
    std::unique_ptr<SimpleCodeStylePreferences> m_project;
    std::unique_ptr<CodeStyleSelectorWidget> m_selector;
    // These four point at styles held by the pool. They are good only until the pool goes in
    // cleanup(), or until a test removes the style, and init() sets them anew.
    ICodeStylePreferences *m_qt = nullptr;
    ICodeStylePreferences *m_other = nullptr;
    ICodeStylePreferences *m_global = nullptr;
    ICodeStylePreferences *m_name = nullptr;
};

void tst_CodeStyleWidgets::initTestCase()
{
    // Redirects the standard locations to test folders, so that a run does not touch the user's
    // own files.
    QStandardPaths::setTestModeEnabled(true);
    // Only Qt's own dialogs are made of widgets that a test can find and fill in; a native file
    // dialog would be out of reach.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_pluginManager.reset(new PluginManager);
}

// A language's pool: a built-in "Qt", a custom "Other" with its file, the
// language-wide "Global" delegating to Qt and a built-in "Name" delegating
// to Other; a project's preferences delegate to Global.
void tst_CodeStyleWidgets::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // The resource path is derived from where the settings file lies: "user.ini" in the temporary
    // folder gives "vortane" beside it. The next line verifies this before a style is created,
    // since the pool writes its files below that path.
    PluginManager::setSettings(new QSettings(at("user.ini"), QSettings::IniFormat));
    QCOMPARE(Core::ICore::userResourcePath(), at("vortane"));

    m_factory = new TestFactory;
    m_pool.reset(new CodeStylePool(m_factory));
    // The order of adding fixes the entry numbers the tests use: Qt is 0, Other 1, Global 2 and
    // Name 3.
    m_qt = new ValueCodeStylePreferences;
    m_qt->setValue(QStringLiteral("qt options"));
    m_qt->setId("qt");
    m_qt->setDisplayName("Qt");
    m_qt->setReadOnly(true);
    m_pool->addCodeStyle(m_qt);
    m_other = m_pool->createCodeStyle("other", TabSettings(), QVariant(), "Other");
    QVERIFY(m_other);

    m_global = new SimpleCodeStylePreferences;
    m_global->setId("global");
    m_global->setDisplayName("Global");
    m_global->setPool(m_pool.get());
    m_pool->addCodeStyle(m_global);
    m_global->setCurrentDelegate(m_qt);

    m_name = new SimpleCodeStylePreferences;
    m_name->setId("name");
    m_name->setDisplayName("Name");
    m_name->setReadOnly(true);
    m_name->setPool(m_pool.get());
    m_pool->addCodeStyle(m_name);
    m_name->setCurrentDelegate(m_other);

    m_project.reset(new SimpleCodeStylePreferences);
    m_project->setId("project");
    m_project->setDisplayName("Project");
    m_project->setPool(m_pool.get());
    m_project->setCurrentDelegate(m_global);
    // Shows the difference between the two getters. The chain runs from Project over Global to Qt:
    // currentDelegate() is the next link, Global, while currentPreferences() is the end, Qt.
    QCOMPARE(m_project->currentPreferences(), m_qt);

    m_selector.reset(new CodeStyleSelectorWidget(m_factory));
    m_selector->setCodeStyle(m_project.get());
}

void tst_CodeStyleWidgets::cleanup()
{
    // Taken down from user to used: the selector shows the project's preferences, these delegate
    // into the pool, and the pool's files lie in the folder. Without this, init() would replace
    // the folder first, while the old selector and pool were still alive.
    m_selector.reset();
    m_project.reset();
    m_pool.reset();
    m_dir.reset();
}

void tst_CodeStyleWidgets::entriesMirrorPool()
{
    // The labels add "[proxy: ...]" with the delegate's name for a style that delegates, then
    // "[built-in]" for a read-only one. Name is both and carries both, in that order.
    const QStringList expected{"Qt [built-in]", "Other", "Global [proxy: Qt]",
                               "Name [proxy: Other] [built-in]"};
    QCOMPARE(entryTexts(combo()), expected);
    for (int i = 0; i < combo()->count(); ++i)
        QCOMPARE(combo()->itemData(i, Qt::ToolTipRole).toString(), expected.at(i));
    // The selected entry is the direct delegate, Global, and not Qt at the end of the chain.
    QCOMPARE(combo()->currentText(), "Global [proxy: Qt]");
    QCOMPARE(combo()->toolTip(), "Global [proxy: Qt]");
    QVERIFY(button("exportButton")->isEnabled());
    QVERIFY(button("importButton")->isEnabled());

    // A style added later shows up; a removed one goes.
    ICodeStylePreferences *added = m_pool->createCodeStyle("added", TabSettings(), QVariant(),
                                                           "Added");
    QCOMPARE(entryTexts(combo()).last(), "Added");
    m_pool->removeCodeStyle(added);
    QCOMPARE(entryTexts(combo()), expected);
}

void tst_CodeStyleWidgets::entriesSkipEditedId()
{
    // Preferences that share an id with a pool member never list it.
    SimpleCodeStylePreferences twin;
    // The same id as Other although it is a different object: the entry is left out by id, not by
    // pointer. Being declared before the selector, twin also outlives it.
    twin.setId("other");
    twin.setPool(m_pool.get());
    CodeStyleSelectorWidget selector(m_factory);
    selector.setCodeStyle(&twin);
    auto box = selector.findChild<QComboBox *>("delegateComboBox");
    QCOMPARE(entryTexts(box), QStringList({"Qt [built-in]", "Global [proxy: Qt]",
                                           "Name [proxy: Other] [built-in]"}));
    // No delegate was set on twin, so no entry is selected.
    QCOMPARE(box->currentIndex(), -1);
}

void tst_CodeStyleWidgets::entryTextFollowsDelegate()
{
    // Global stays the selected entry here. Only what it delegates to changes, and both its text
    // and the tool tip of the box have to follow.
    m_global->setCurrentDelegate(m_other);
    QCOMPARE(combo()->itemText(2), "Global [proxy: Other]");
    QCOMPARE(combo()->toolTip(), "Global [proxy: Other]");

    // A new name reaches the entry and the entries delegating to it.
    m_other->setDisplayName("Renamed");
    QCOMPARE(entryTexts(combo()), QStringList({"Qt [built-in]", "Renamed",
                                               "Global [proxy: Renamed]",
                                               "Name [proxy: Renamed] [built-in]"}));
    QCOMPARE(combo()->itemData(3, Qt::ToolTipRole).toString(), "Name [proxy: Renamed] [built-in]");
}

// Style names come from files: tool tips never take them for markup.
void tst_CodeStyleWidgets::namesShowAsText()
{
    // A name full of markup and entities. Taken as rich text it would lose its tags, and "&amp;"
    // would be shown as "&", so the comparison with the original name would fail.
    const QString name = "a<b>x</b>&amp;<img src=&#47;dev&#47;zero>";
    // Gives what a reader of the tool tip would see. A tip that brings in an image yields a fixed
    // text that differs from each name compared here, so it fails as well.
    const auto shown = [](const QVariant &toolTip) {
        const TestLib::ShownPlainText text = TestLib::shownPlainText(toolTip.toString());
        return text.images ? QString("<image>") : text.text;
    };
    ICodeStylePreferences *added = m_pool->createCodeStyle("added", TabSettings(), QVariant(),
                                                           name);
    QVERIFY(added);
    QCOMPARE(shown(combo()->itemData(combo()->count() - 1, Qt::ToolTipRole)), name);

    m_other->setDisplayName(name);
    m_global->setCurrentDelegate(m_other);
    QCOMPARE(shown(combo()->itemData(1, Qt::ToolTipRole)), name);
    QCOMPARE(shown(combo()->itemData(2, Qt::ToolTipRole)), "Global [proxy: " + name + ']');
    QCOMPARE(shown(combo()->toolTip()), "Global [proxy: " + name + ']');
    m_pool->removeCodeStyle(added);
}

void tst_CodeStyleWidgets::activatingEntrySetsDelegate()
{
    // Emitting the signal stands in for the user's choice and does not itself move the box. That
    // the current index becomes 1 therefore shows that the change came back from the preferences.
    emit combo()->activated(1);
    QCOMPARE(m_project->currentDelegate(), m_other);
    QCOMPARE(combo()->currentIndex(), 1);

    // There are only four entries, so 7 names none of them and the delegate has to stay.
    emit combo()->activated(7);
    QCOMPARE(m_project->currentDelegate(), m_other);

    // A delegate chosen elsewhere moves the selection.
    m_project->setCurrentDelegate(m_qt);
    QCOMPARE(combo()->currentIndex(), 0);
    QCOMPARE(combo()->toolTip(), "Qt [built-in]");
}

void tst_CodeStyleWidgets::removeEnabled_data()
{
    QTest::addColumn<QByteArray>("delegateId");
    QTest::addColumn<bool>("enabled");

    // Only a style that is neither read-only nor delegating can be removed; the last row is both.
    QTest::newRow("built-in") << QByteArray("qt") << false;
    QTest::newRow("custom") << QByteArray("other") << true;
    QTest::newRow("delegating") << QByteArray("global") << false;
    QTest::newRow("built-in-delegating") << QByteArray("name") << false;
}

void tst_CodeStyleWidgets::removeEnabled()
{
    QFETCH(QByteArray, delegateId);
    QFETCH(bool, enabled);

    // First moves to some other style, so that the next line is a real change. For "global", which
    // init() has already set, it would otherwise change nothing and the button's update would go
    // untested.
    m_project->setCurrentDelegate(m_other == m_pool->codeStyle(delegateId) ? m_qt : m_other);
    m_project->setCurrentDelegate(m_pool->codeStyle(delegateId));
    QCOMPARE(button("removeButton")->isEnabled(), enabled);
}

void tst_CodeStyleWidgets::switchingPreferencesStopsFollowing()
{
    SimpleCodeStylePreferences second;
    second.setId("second");
    second.setPool(m_pool.get());
    second.setCurrentDelegate(m_other);
    m_selector->setCodeStyle(&second);
    QCOMPARE(combo()->currentIndex(), 1);

    // The selector has moved on to the second preferences. If it still listened to the project,
    // this would take the box from entry 1 to entry 0.
    m_project->setCurrentDelegate(m_qt);
    QCOMPARE(combo()->currentIndex(), 1);

    // Also detaches the selector from the local object before that object goes out of scope.
    m_selector->setCodeStyle(nullptr);
    QCOMPARE(combo()->count(), 0);
    QVERIFY(!button("exportButton")->isEnabled());
    QVERIFY(!button("importButton")->isEnabled());
}

void tst_CodeStyleWidgets::copy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accept");

    QTest::newRow("accepted") << "Mine" << true;
    // An accepted empty name is not a cancel: a copy is still made, with an empty display name.
    QTest::newRow("empty-name") << "" << true;
    QTest::newRow("cancelled") << "Mine" << false;
}

void tst_CodeStyleWidgets::copy()
{
    QFETCH(QString, name);
    QFETCH(bool, accept);

    const int before = m_pool->codeStyles().size();
    auto seen = TestLib::answerNextInputDialog(name, accept);
    button("copyButton")->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, "Copy Code Style");
    QCOMPARE(seen->labelText, "Code style name:");
    // The end of the chain is copied, not the style delegated to.
    QCOMPARE(seen->textValue, "Qt (Copy)");

    if (!accept) {
        QCOMPARE(m_pool->codeStyles().size(), before);
        QCOMPARE(m_project->currentDelegate(), m_global);
        return;
    }
    QCOMPARE(m_pool->codeStyles().size(), before + 1);
    // New styles go to the end of the pool, so the last one is the copy. Its id is chosen
    // elsewhere, hence the file name below is built from the id it got.
    ICodeStylePreferences *copy = m_pool->codeStyles().last();
    QCOMPARE(copy->displayName(), name);
    QCOMPARE(copy->value(), m_qt->value());
    QVERIFY(!copy->isReadOnly());
    QCOMPARE(m_project->currentDelegate(), copy);
    QCOMPARE(combo()->currentText(), name);
    QVERIFY(QFile::exists(languageFolder() + "/" + QString::fromUtf8(copy->id()) + ".xml"));
}

void tst_CodeStyleWidgets::editBuiltInMakesCopy_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typedName"); // typed before the copy, empty: none
    QTest::addColumn<QString>("expectedName");

    QTest::newRow("copied-and-accepted") << true << QString() << "Qt (Copy)";
    QTest::newRow("cancelled") << false << QString() << "Qt (Copy)";
    // A name typed before the copy button is pressed wins over the proposed "Qt (Copy)".
    QTest::newRow("renamed-first") << true << "Mine" << "Mine";
}

void tst_CodeStyleWidgets::editBuiltInMakesCopy()
{
    QFETCH(bool, accept);
    QFETCH(QString, typedName);
    QFETCH(QString, expectedName);

    m_project->setCurrentDelegate(m_qt);
    const int before = m_pool->codeStyles().size();
    // Both flags start with the value that fails the checks below, so a handler that never runs or
    // returns early cannot pass.
    bool okEnabledAtFirst = true;
    bool okEnabledAfterCopy = false;
    QString title;
    QString nameAfterCopy;
    // Capturing by reference is fine because click() returns only after the dialog has closed,
    // while these locals are still alive.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        QPushButton *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        okEnabledAtFirst = ok->isEnabled();
        QAbstractButton *copyButton = buttonWithText(dialog, "Copy Built-in Code Style");
        if (!copyButton)
            return dialog->reject();
        if (!typedName.isEmpty())
            dialog->findChild<QLineEdit *>()->setText(typedName);
        copyButton->click();
        okEnabledAfterCopy = ok->isEnabled();
        nameAfterCopy = dialog->findChild<QLineEdit *>()->text();
        // Rejecting after the copy button was pressed must leave nothing behind: the copy belongs
        // to the dialog until it is accepted, and the pool keeps its size.
        accept ? ok->click() : dialog->reject();
    });
    button("editButton")->click();

    QCOMPARE(title, "Edit Code Style");
    QVERIFY(!okEnabledAtFirst);
    QVERIFY(okEnabledAfterCopy);
    QCOMPARE(nameAfterCopy, expectedName);
    if (!accept) {
        QCOMPARE(m_pool->codeStyles().size(), before);
        QCOMPARE(m_project->currentDelegate(), m_qt);
        return;
    }
    QCOMPARE(m_pool->codeStyles().size(), before + 1);
    ICodeStylePreferences *copy = m_pool->codeStyles().last();
    QCOMPARE(copy->displayName(), expectedName);
    QCOMPARE(copy->value(), m_qt->value());
    QVERIFY(!copy->isReadOnly());
    QCOMPARE(m_project->currentDelegate(), copy);
    // The name typed in the dialog went to the copy; the built-in style keeps its own.
    QCOMPARE(m_qt->displayName(), "Qt");
    QCOMPARE(combo()->currentText(), expectedName);
    QVERIFY(QFile::exists(languageFolder() + "/" + QString::fromUtf8(copy->id()) + ".xml"));
}

void tst_CodeStyleWidgets::editCustomChangesInPlace()
{
    m_project->setCurrentDelegate(m_other);
    const int before = m_pool->codeStyles().size();
    bool copyButtonShown = true;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        copyButtonShown = buttonWithText(dialog, "Copy Built-in Code Style");
        dialog->findChild<QLineEdit *>()->setText("Edited");
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    button("editButton")->click();

    QVERIFY(!copyButtonShown);
    QCOMPARE(m_pool->codeStyles().size(), before);
    QCOMPARE(m_other->displayName(), "Edited");
    QCOMPARE(m_project->currentDelegate(), m_other);
    QCOMPARE(combo()->currentText(), "Edited");
    // The change has to reach the style's file too, not just the object in the pool.
    QVERIFY(fileContents(languageFolder() + "/other.xml").contains("Edited"));
}

void tst_CodeStyleWidgets::editWorksOnACopy_data()
{
    QTest::addColumn<bool>("accept");

    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

// The form edits the dialog's copy; what it does not touch survives acceptance.
void tst_CodeStyleWidgets::editWorksOnACopy()
{
    QFETCH(bool, accept);

    // The form only touches the tab size. Accepted, sizes 3 and 2 become 6 and 2, which shows that
    // the indent size survives; cancelled, they stay 3 and 2 and the value gets no '+'.
    TabSettings original;
    original.tabSize = 3;
    original.indentSize = 2;
    m_other->setTabSettings(original);
    m_other->setValue(QStringLiteral("language options"));
    m_project->setCurrentDelegate(m_other);
    bool formShown = false;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        auto form = dialog->findChild<QSpinBox *>("tabSizeEditor");
        formShown = form;
        if (form)
            form->setValue(6);
        accept ? dialog->accept() : dialog->reject();
    });
    button("editButton")->click();

    QVERIFY(formShown);
    TabSettings expected = original;
    if (accept)
        expected.tabSize = 6;
    QCOMPARE(m_other->tabSettings(), expected);
    QCOMPARE(m_other->value().toString(),
             QString(accept ? "language options+" : "language options"));
    QCOMPARE(m_other->displayName(), "Other");
}

void tst_CodeStyleWidgets::remove_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("removed");

    QTest::newRow("delete") << "Delete" << true;
    QTest::newRow("cancel") << "Cancel" << false;
}

void tst_CodeStyleWidgets::remove()
{
    QFETCH(QString, answer);
    QFETCH(bool, removed);

    m_project->setCurrentDelegate(m_other);
    const QString file = languageFolder() + "/other.xml";
    // The file must exist beforehand, or its absence after deletion would prove nothing.
    QVERIFY(QFile::exists(file));
    auto seen = TestLib::pressOnNextModalBox({answer});
    button("removeButton")->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->missingButton, QString());
    QCOMPARE(seen->windowTitle, "Delete Code Style");
    QCOMPARE(seen->text, "Are you sure you want to delete this code style permanently?");

    // codeStyle() gives null for an id the pool does not hold, so the negation reads as "is gone".
    QCOMPARE(!m_pool->codeStyle("other"), removed);
    QCOMPARE(QFile::exists(file), !removed);
    QCOMPARE(entryTexts(combo()).contains("Other"), !removed);
    // After a removal only addresses are compared; m_other is not dereferenced any more.
    if (!removed)
        QCOMPARE(m_project->currentDelegate(), m_other);
    else
        QVERIFY(m_project->currentDelegate() != m_other);
}

void tst_CodeStyleWidgets::importCodeStyle()
{
    // The imported style takes its id from the file's name: Other is exported to "imported.xml"
    // and comes back as "imported", next to the original and with its own file in the language
    // folder.
    const QString path = at("imported.xml");
    m_pool->exportCodeStyle(Utils::FileName::fromString(path), m_other);
    QVERIFY(QFile::exists(path));

    auto seen = answerNextFileDialog(path);
    button("importButton")->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, "Import Code Style");
    QCOMPARE(seen->filters, QStringList({"Code styles (*.xml)", "All files (*)"}));

    ICodeStylePreferences *imported = m_pool->codeStyle("imported");
    QVERIFY(imported);
    QCOMPARE(m_project->currentDelegate(), imported);
    QVERIFY(QFile::exists(languageFolder() + "/imported.xml"));
}

void tst_CodeStyleWidgets::importFailureWarns()
{
    const QString path = at("notastyle.xml");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("just some text\n");
    file.close();
    const int before = m_pool->codeStyles().size();

    // Stays null if the file dialog never opens, which is why it is tested for null before use.
    QSharedPointer<TestLib::ModalBoxSeen> box;
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        // Prepared from inside the file dialog's handler, because the warning is the second
        // dialog. Prepared earlier, this answer would be waiting when the file dialog opens.
        box = TestLib::pressOnNextModalBox({"OK"});
        TestLib::chooseFile(static_cast<QFileDialog *>(dialog), path);
        dialog->accept();
    });
    button("importButton")->click();

    QVERIFY(box && box->shown);
    QCOMPARE(box->windowTitle, "Import Code Style");
    QCOMPARE(box->text, "Cannot import code style from " + QDir::toNativeSeparators(path));
    QCOMPARE(box->buttons, QStringList({"OK"}));
    QCOMPARE(m_pool->codeStyles().size(), before);
    QCOMPARE(m_project->currentDelegate(), m_global);
}

void tst_CodeStyleWidgets::exportProposesIdFileName()
{
    m_project->setCurrentDelegate(m_other);
    const QString path = at("out.xml");
    auto seen = answerNextFileDialog(path);
    button("exportButton")->click();
    QVERIFY(seen->shown);
    QCOMPARE(seen->windowTitle, "Export Code Style");
    // The proposal is built from the id, "other", not from the display name "Other".
    QCOMPARE(seen->proposedName, "other.xml");
    QVERIFY(fileContents(path).contains("Other"));

    // Cancelled: nothing is written.
    QFile::remove(path);
    // The first export's file has just been deleted, so one found below could only come from this
    // cancelled round.
    seen = answerNextFileDialog(QString());
    button("exportButton")->click();
    QVERIFY(seen->shown);
    QVERIFY(!QFile::exists(path));
}

void tst_CodeStyleWidgets::withoutPoolNothingHappens()
{
    SimpleCodeStylePreferences loose;
    CodeStyleSelectorWidget selector(m_factory);
    selector.setCodeStyle(&loose);
    QCOMPARE(selector.findChild<QComboBox *>("delegateComboBox")->count(), 0);
    QVERIFY(!selector.findChild<QPushButton *>("exportButton")->isEnabled());
    QVERIFY(!selector.findChild<QPushButton *>("importButton")->isEnabled());

    // No name is asked for: there is no pool to copy into.
    auto seen = TestLib::answerNextInputDialog("Lost", true, 300);
    selector.findChild<QPushButton *>("copyButton")->click();
    // Longer than the 300 passed to the helper, so the flag is read only after that time has run
    // out.
    QTest::qWait(400);
    QVERIFY(!seen->shown);
}

void tst_CodeStyleWidgets::previewIndentsWithCurrentSettings()
{
    TestSnippetProvider provider;
    // Has to be set before the editor is constructed, since the preview is expected to be
    // decorated as soon as the editor exists.
    m_factory->provider = &provider;
    m_project->setCurrentDelegate(m_other);

    CodeStyleEditor editor(m_factory, m_project.get());
    auto preview = editor.findChild<SnippetEditorWidget *>();
    QVERIFY(preview);
    QCOMPARE(provider.decorated, QList<TextEditorWidget *>{preview});
    QCOMPARE(preview->textDocument()->id(), Core::Id("TextEditor.SnippetEditor"));
    QCOMPARE(preview->frameStyle(), QFrame::StyledPanel | QFrame::Sunken);
    QVERIFY(preview->displaySettings().m_visualizeWhitespace);
    QVERIFY(preview->document()->defaultTextOption().flags() & QTextOption::ShowTabsAndSpaces);
    // Line two takes over the four columns of line one, as spaces under the default settings.
    QCOMPARE(preview->toPlainText(), "    a\n    b");

    TabSettings tabs;
    tabs.tabPolicy = TabSettings::TabsOnly;
    tabs.tabSize = 4;
    // Changes the delegate, not the project's own preferences, so the preview has to follow the
    // chain. Four columns at a tab size of 4 make one tab for the second line, while the first
    // line keeps its spaces.
    m_other->setTabSettings(tabs);
    QCOMPARE(preview->textDocument()->tabSettings(), tabs);
    QCOMPARE(preview->toPlainText(), "    a\n\tb");

    // Another delegate brings its settings.
    m_project->setCurrentDelegate(m_qt);
    QCOMPARE(preview->toPlainText(), "    a\n    b");
    m_factory->provider = nullptr;
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
QTEST_MAIN(tst_CodeStyleWidgets)

#include "tst_codestylewidgets.moc"
