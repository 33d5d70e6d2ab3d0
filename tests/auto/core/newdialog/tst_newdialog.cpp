/*
 * Opens the dialog that offers wizard templates by kind, category and platform, and compares its
 * rows, its description text and what it hands to the chosen factory. initTestCase() sets up the
 * plugin manager, settings, core and action manager once. These and the four fake factories are
 * shared by the tests, so remembered state, run counts and changed descriptions outlast a single
 * test unless it resets them. openDialog() fills and shows a dialog, whose views are then found by
 * object name. cleanup() closes a dialog that is still open and waits until it is gone.
 */
#include <core/actionmanager/actionmanager.h>
#include <core/dialogs/newdialog.h>
#include <core/icore.h>
#include <core/iwizardfactory.h>

#include <extensionsystem/pluginmanager.h>
#include <utils/wizard.h>

#include <QComboBox>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core;
using Core::Internal::NewDialog;
using ExtensionSystem::PluginManager;

// Records how it was run instead of opening a wizard, so a test can check the call without further
// windows.
class FakeFactory : public IWizardFactory
{
public:
    FakeFactory(const char *id, WizardKind kind, const QString &category,
                const QSet<Id> &features = {})
    {
        setId(id);
        setWizardKind(kind);
        setDisplayName(QString::fromLatin1(id));
        setCategory(category);
        // Drops the two-character prefix that orders the categories: "A.General" is displayed as
        // "General".
        setDisplayCategory(category.mid(2));
        setRequiredFeatures(features);
        setDescription("Makes a file.\nNothing more.");
    }

    int runCount = 0;
    QString runArguments; // "path|platform|extra values" of the last run

protected:
    Utils::Wizard *runWizardImpl(const QString &path, QWidget *, const QString &platform,
                                 const QVariantMap &extraValues) override
    {
        // The count is never reset, so tests compare it with an earlier reading. Of the extra
        // values just the keys are recorded, in the sorted order of the map, and null is returned
        // because no wizard is made.
        ++runCount;
        runArguments = path + '|' + platform + '|' + QStringList(extraValues.keys()).join(',');
        return nullptr;
    }
};

// "desk" offers the feature F.Desk, "tiny" nothing.
class FakeFeatureProvider : public IFeatureProvider
{
public:
    QSet<Id> availableFeatures(const QString &platform) const override
    {
        return platform == "desk" ? QSet<Id>{Id("F.Desk")} : QSet<Id>();
    }
    QStringList availablePlatforms() const override { return {"desk", "tiny"}; }
    QString displayNameForPlatform(const QString &platform) const override
    {
        return platform == "desk" ? QString("Desktop") : platform == "tiny" ? "Tiny" : QString();
    }
};

// Reads one level only: the direct children of the parent, or the top level by default. For the
// template list the view's root index has to be passed, as it shows a single branch of its model.
static QStringList rowTexts(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(parent); ++row)
        texts.append(model->index(row, 0, parent).data().toString());
    return texts;
}

class tst_NewDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void kindsAndCategories_data();
    void kindsAndCategories();
    void platformHidesUnavailableTemplates();
    void stateComesBackOnReopening_data();
    void stateComesBackOnReopening();
    void description();
    void chooseHandsOverLocationPlatformAndValues();
    void templateWithoutIconShowsPlaceholder();
    void escapeIsNotTakenByShortcuts();
    void secondFactoryListReplacesTheFirst();
    void screenshot();

private:
    NewDialog *openDialog(const QList<IWizardFactory *> &factories);

    QTemporaryDir m_dir;
    // Declared in the order in which initTestCase() creates them, so destruction runs the other
    // way round and the plugin manager goes last.
    std::unique_ptr<PluginManager> m_pluginManager;
    std::unique_ptr<ICore> m_core;
    std::unique_ptr<ActionManager> m_actionManager;
    FakeFactory m_plain{"A.Plain", IWizardFactory::FileWizard, "A.General"};
    // The one template with a required feature; "desk" offers it and "tiny" does not, so it is the
    // one that vanishes when the platform changes.
    FakeFactory m_desk{"B.Desk", IWizardFactory::FileWizard, "A.General", {Id("F.Desk")}};
    FakeFactory m_other{"C.Other", IWizardFactory::FileWizard, "B.Other"};
    FakeFactory m_project{"D.Project", IWizardFactory::ProjectWizard, "A.General"};
    // Becomes null when the dialog is deleted, which is how the tests notice that closing has
    // finished.
    QPointer<NewDialog> m_dialog;
};

void tst_NewDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // Keeps the settings in the temporary directory, away from those of the user who runs the
    // test.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
    m_core.reset(new ICore(nullptr));
    m_actionManager.reset(new ActionManager);
    IWizardFactory::registerFeatureProvider(new FakeFeatureProvider);
}

void tst_NewDialog::cleanup()
{
    if (m_dialog)
        m_dialog->close();
    // Deletion may need the event loop, so this waits for it; the next test then does not start
    // beside an old dialog.
    QTRY_VERIFY(!m_dialog);
}

NewDialog *tst_NewDialog::openDialog(const QList<IWizardFactory *> &factories)
{
    m_dialog = new NewDialog(nullptr);
    m_dialog->setWizardFactories(factories, m_dir.path(), {});
    m_dialog->showDialog();
    return m_dialog;
}

void tst_NewDialog::kindsAndCategories_data()
{
    QTest::addColumn<bool>("withProject");
    QTest::addColumn<QStringList>("kinds");

    // Even without a template the kind "Files and Classes" remains as an empty heading, while
    // "Projects" appears only when there is a project template.
    QTest::newRow("no-factories") << false << QStringList{"Files and Classes"};
    QTest::newRow("files-only") << false << QStringList{"Files and Classes"};
    QTest::newRow("files-and-projects") << true << QStringList{"Projects", "Files and Classes"};
}

void tst_NewDialog::kindsAndCategories()
{
    QFETCH(bool, withProject);
    QFETCH(QStringList, kinds);

    QList<IWizardFactory *> factories;
    // The list is handed over in reverse, so the sorted rows expected below cannot come from the
    // order of insertion.
    if (QTest::currentDataTag() != QByteArray("no-factories"))
        factories = {&m_other, &m_desk, &m_plain};
    if (withProject)
        factories.append(&m_project);
    NewDialog *dialog = openDialog(factories);
    auto tree = dialog->findChild<QTreeView *>("templateCategoryView");
    QVERIFY(tree);
    const QAbstractItemModel *model = tree->model();
    QCOMPARE(rowTexts(model), kinds);
    if (factories.isEmpty()) {
        QVERIFY(!tree->currentIndex().isValid());
        QVERIFY(!dialog->findChild<QPushButton *>()->isEnabled());
        return;
    }
    // Files form the last kind: row 0 when alone, row 1 when "Projects" stands above them.
    const QModelIndex files = model->index(kinds.size() - 1, 0);
    QCOMPARE(rowTexts(model, files), QStringList({"  General", "  Other"}));
    if (withProject) // a shared category string makes one category under each kind
        QCOMPARE(rowTexts(model, model->index(0, 0)), QStringList{"  General"});

    // The first category of the first kind is current, its templates sorted by id.
    auto templates = dialog->findChild<QListView *>("templatesView");
    QCOMPARE(rowTexts(templates->model(), templates->rootIndex()),
             withProject ? QStringList{"D.Project"} : QStringList({"A.Plain", "B.Desk"}));
    QVERIFY(dialog->findChild<QPushButton *>()->isEnabled());
}

void tst_NewDialog::platformHidesUnavailableTemplates()
{
    NewDialog *dialog = openDialog({&m_plain, &m_desk, &m_other});
    auto combo = dialog->findChild<QComboBox *>("comboBox");
    QVERIFY(combo->isEnabled());
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries.append(combo->itemText(i));
    QCOMPARE(entries, QStringList({"All Templates", "Desktop Templates", "Tiny Templates"}));

    auto templates = dialog->findChild<QListView *>("templatesView");
    // Entry 2 is "Tiny Templates". That platform lacks F.Desk, so "B.Desk" disappears and
    // "A.Plain", which requires nothing, stays.
    combo->setCurrentIndex(2);
    QCOMPARE(dialog->selectedPlatform(), QString("tiny"));
    QCOMPARE(rowTexts(templates->model(), templates->rootIndex()), QStringList{"A.Plain"});
    // Categories stay, even when a platform empties them.
    auto tree = dialog->findChild<QTreeView *>("templateCategoryView");
    QCOMPARE(rowTexts(tree->model(), tree->model()->index(0, 0)),
             QStringList({"  General", "  Other"}));

    combo->setCurrentIndex(1);
    QCOMPARE(rowTexts(templates->model(), templates->rootIndex()),
             QStringList({"A.Plain", "B.Desk"}));
}

void tst_NewDialog::stateComesBackOnReopening_data()
{
    QTest::addColumn<QString>("closing");

    QTest::newRow("cancel") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("choose") << "choose";
}

void tst_NewDialog::stateComesBackOnReopening()
{
    QFETCH(QString, closing);

    // Earlier tests may have left a category and platform behind; removing the group makes this
    // test start from the defaults.
    ICore::settings()->remove("Core/NewDialog");
    NewDialog *dialog = openDialog({&m_plain, &m_desk, &m_other});
    auto tree = dialog->findChild<QTreeView *>("templateCategoryView");
    // Row 1 below the first kind is "Other", which differs from the default category, so finding
    // it again proves that it was remembered.
    tree->setCurrentIndex(tree->model()->index(1, 0, tree->model()->index(0, 0)));
    dialog->findChild<QComboBox *>("comboBox")->setCurrentIndex(2);
    // The factory is shared by the three rows, so the difference counts: one more run for
    // "choose", none for "cancel" and "escape".
    const int runsBefore = m_other.runCount;
    if (closing == "cancel")
        QMetaObject::invokeMethod(dialog, "reject");
    else if (closing == "escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        QMetaObject::invokeMethod(dialog, "accept");
    QTRY_VERIFY(!m_dialog);
    QCOMPARE(m_other.runCount, runsBefore + (closing == "choose" ? 1 : 0));
    // The category is stored with its prefix, "B.Other", and not as the text shown in the tree.
    QCOMPARE(ICore::settings()->value("Core/NewDialog/LastCategory").toString(),
             QString("B.Other"));
    QCOMPARE(ICore::settings()->value("Core/NewDialog/LastPlatform").toString(),
             QString("tiny"));

    dialog = openDialog({&m_plain, &m_desk, &m_other});
    tree = dialog->findChild<QTreeView *>("templateCategoryView");
    QCOMPARE(tree->currentIndex().data().toString(), QString("  Other"));
    QCOMPARE(dialog->findChild<QComboBox *>("comboBox")->currentText(),
             QString("Tiny Templates"));
    auto templates = dialog->findChild<QListView *>("templatesView");
    QCOMPARE(rowTexts(templates->model(), templates->rootIndex()), QStringList{"C.Other"});
}

void tst_NewDialog::description()
{
    ICore::settings()->remove("Core/NewDialog");
    // Both factories are changed before the dialog opens and put back at the end, because they are
    // shared with the other tests.
    m_desk.setFlags(IWizardFactory::PlatformIndependent);
    m_plain.setDescription("<p>Rich</p>\nText");
    NewDialog *dialog = openDialog({&m_plain, &m_desk});
    auto browser = dialog->findChild<QTextBrowser *>("templateDescription");
    auto templates = dialog->findChild<QListView *>("templatesView");

    // Rich text keeps its line feed; the supported platforms follow.
    QCOMPARE(browser->toPlainText(), QString("Rich\nText\n\nSupported Platforms: Desktop Tiny"));
    // Templates are sorted by id, so row 1 is "B.Desk", whose flag replaces the list of platforms
    // with "Platform independent".
    templates->setCurrentIndex(templates->model()->index(1, 0, templates->rootIndex()));
    QCOMPARE(browser->toPlainText(), QString("Makes a file.\nNothing more.\n\nPlatform independent"));
    m_desk.setFlags({});
    m_plain.setDescription("Makes a file.\nNothing more.");
}

void tst_NewDialog::chooseHandsOverLocationPlatformAndValues()
{
    ICore::settings()->remove("Core/NewDialog");
    // Not made through openDialog(), which passes no extra values and always the directory itself
    // as location.
    m_dialog = new NewDialog(nullptr);
    m_dialog->setWizardFactories({&m_plain}, m_dir.filePath("target"), {{"Extra", 1}});
    m_dialog->showDialog();
    m_dialog->findChild<QComboBox *>("comboBox")->setCurrentIndex(2);
    QMetaObject::invokeMethod(m_dialog, "accept");
    // Compared without waiting, so the factory has to be run within accept(). The last part holds
    // the key "Extra" and not its value 1.
    QCOMPARE(m_plain.runArguments, m_dir.filePath("target") + "|tiny|Extra");
    QTRY_VERIFY(!m_dialog);
}

void tst_NewDialog::templateWithoutIconShowsPlaceholder()
{
    NewDialog *dialog = openDialog({&m_plain});
    auto templates = dialog->findChild<QListView *>("templatesView");
    const QIcon icon = templates->model()
                           ->index(0, 0, templates->rootIndex())
                           .data(Qt::DecorationRole)
                           .value<QIcon>();
    // Checked before the pixels, since two null images would compare equal if the placeholder
    // resource were missing.
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(16).toImage(), QIcon(":/core/images/filenew.png").pixmap(16).toImage());
}

void tst_NewDialog::escapeIsNotTakenByShortcuts()
{
    NewDialog *dialog = openDialog({&m_plain});
    // Qt sends this event before it looks for shortcuts; accepting it means the key arrives as an
    // ordinary key press. The dialog thus gets Escape even if a shortcut uses the same key.
    QKeyEvent escape(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // Key events start out accepted, so the flag is cleared first; otherwise the check would pass
    // without the dialog doing anything.
    escape.ignore();
    QVERIFY(QCoreApplication::sendEvent(dialog, &escape));
    QVERIFY(escape.isAccepted());
    // Escape with Shift has to stay unaccepted, so that shortcuts with a modifier still work.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::ShiftModifier);
    other.ignore();
    QCoreApplication::sendEvent(dialog, &other);
    QVERIFY(!other.isAccepted());
}

// The remembered category is looked up among the items of the list now shown.
void tst_NewDialog::secondFactoryListReplacesTheFirst()
{
    // Stored before the dialog exists, in place of a first visit that would have chosen the
    // category.
    ICore::settings()->setValue("Core/NewDialog/LastCategory", "B.Other");
    m_dialog = new NewDialog(nullptr);
    m_dialog->setWizardFactories({&m_plain, &m_other}, m_dir.path(), {});
    // "Other" is in both lists, but its item from the first call is out of date. Selecting that
    // one would leave the templates without "C.Other".
    m_dialog->setWizardFactories({&m_other, &m_desk}, m_dir.path(), {});
    m_dialog->showDialog();
    auto tree = m_dialog->findChild<QTreeView *>("templateCategoryView");
    QCOMPARE(tree->currentIndex().data().toString(), QString("  Other"));
    auto templates = m_dialog->findChild<QListView *>("templatesView");
    QCOMPARE(rowTexts(templates->model(), templates->rootIndex()), QStringList{"C.Other"});
    ICore::settings()->remove("Core/NewDialog");
}

void tst_NewDialog::screenshot()
{
    NewDialog *dialog = openDialog({&m_plain, &m_desk, &m_other, &m_project});
    dialog->setWindowTitle("New File or Project");
    // The dialog has to be on screen and laid out before its picture and row heights mean
    // anything.
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QImage shot = dialog->grab().toImage();
    const QString shotPath = m_dir.filePath("newdialog.png");
    QVERIFY(shot.save(shotPath));
    qInfo().noquote() << "New-item dialog picture:" << shotPath;
    // A grabbed picture is measured in device pixels, so these numbers stand for a dialog of 880
    // by 520 at a pixel ratio of 1.
    QCOMPARE(shot.size(), QSize(880, 520));
    // Kind rows are drawn as headers at least 24 pixels high.
    auto tree = dialog->findChild<QTreeView *>("templateCategoryView");
    QVERIFY(tree->visualRect(tree->model()->index(0, 0)).height() >= 24);
}

QTEST_MAIN(tst_NewDialog)

#include "tst_newdialog.moc"
