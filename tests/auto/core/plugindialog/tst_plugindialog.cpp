/*
 * Runs PluginDialog against two plugins in one category: "Core", which is healthy, and "Broken",
 * whose dependency is missing. init() builds the directory, settings and plugin setup afresh for
 * every data row, and cleanup() takes them down. The tests reach the dialog's widgets by type or
 * button text, and use signals and clicks to act on them. Where an action opens a modal dialog, a
 * timer queued beforehand inspects and closes it, since the call that opens it does not return
 * until then.
 */
#include "../../extensionsystem/pluginmanager/testplugins.h"

#include <core/plugindialog.h>

#include <extensionsystem/plugindetailsview.h>
#include <extensionsystem/pluginerrorview.h>
#include <extensionsystem/pluginview.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace Core::Internal;
using namespace ExtensionSystem;
using namespace TestPlugins;

class tst_PluginDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout();
    void buttonsFollowCurrentPlugin_data();
    void buttonsFollowCurrentPlugin();
    void detailDialogs_data();
    void detailDialogs();
    void activatedPluginOpensDetails_data();
    void activatedPluginOpensDetails();
    void restartRequiredOutlivesDialog();
    void closingWritesSettings_data();
    void closingWritesSettings();

private:
    QPushButton *button(PluginDialog &dialog, const QString &text) const;
    // An empty plugin name selects the category row itself.
    void select(PluginDialog &dialog, const QString &category, const QString &plugin) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PluginSetup> m_setup;
    // Kept for direct checks on the stored keys. cleanup() clears this pointer but does not delete
    // the object through it.
    QSettings *m_settings = nullptr;
};

void tst_PluginDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    setFrameworkDebugOutput(false);
}

void tst_PluginDialog::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_setup.reset(new PluginSetup);
    // A new file in a new directory, so that no test sees keys written by another.
    m_settings = new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat);
    PluginManager::setSettings(m_settings);
    m_setup->addPlugin(metaData("Core", {}, {{"Category", "Orbelin"}}));
    // No plugin called "Missing" is ever added, so reading the setup must give this one an error.
    m_setup->addPlugin(metaData("Broken", QJsonArray({dependency("Missing")}),
                                {{"Category", "Orbelin"}}));
    m_setup->read();
    // The other tests rest on this difference between the two plugins, so it is checked before
    // each of them.
    QVERIFY(!m_setup->spec("Core")->hasError());
    QVERIFY(m_setup->spec("Broken")->hasError());
}

void tst_PluginDialog::cleanup()
{
    // The setup goes first, while the directory with the settings file still exists.
    m_setup.reset();
    m_settings = nullptr;
    m_dir.reset();
}

// Compares the whole text, so "Details" does not find "Error Details". Returns null if no button
// fits.
QPushButton *tst_PluginDialog::button(PluginDialog &dialog, const QString &text) const
{
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void tst_PluginDialog::select(PluginDialog &dialog, const QString &category,
                              const QString &plugin) const
{
    auto tree = dialog.findChild<QTreeView *>();
    QVERIFY(tree);
    const QAbstractItemModel *model = tree->model();
    // Without a recursive flag, match() looks only at rows under the same parent. That is why the
    // category is found first and the plugin then searched from the category's first child.
    const QModelIndexList categories = model->match(model->index(0, 0), Qt::DisplayRole,
                                                    category, 1, Qt::MatchExactly);
    QCOMPARE(categories.size(), 1);
    if (plugin.isEmpty()) {
        tree->setCurrentIndex(categories.first());
        return;
    }
    const QModelIndexList plugins = model->match(model->index(0, 0, categories.first()),
                                                 Qt::DisplayRole, plugin, 1, Qt::MatchExactly);
    QCOMPARE(plugins.size(), 1);
    tree->setCurrentIndex(plugins.first());
}

void tst_PluginDialog::layout()
{
    PluginDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QString("Installed Plugins"));
    QCOMPARE(dialog.size(), QSize(650, 400));
    QVERIFY(dialog.findChild<PluginView *>());

    QPushButton *details = button(dialog, "Details");
    QPushButton *errors = button(dialog, "Error Details");
    QPushButton *close = button(dialog, "Close");
    QVERIFY(details && errors && close);
    // Nothing is selected in a new dialog, so neither button has a plugin to act on.
    QVERIFY(!details->isEnabled());
    QVERIFY(!errors->isEnabled());
    QVERIFY(close->isEnabled());
    QVERIFY(close->isDefault());

    // The filter field narrows the list.
    auto filter = dialog.findChild<QLineEdit *>();
    QVERIFY(filter);
    auto tree = dialog.findChild<QTreeView *>();
    // Lower case on purpose: the filter has to find "Broken" regardless of case, and hide "Core".
    filter->setText("brok");
    // Fetched after the filter is set, since filtering may change the rows of the model.
    const QModelIndex category = tree->model()->index(0, 0);
    QCOMPARE(tree->model()->rowCount(category), 1);
    QCOMPARE(tree->model()->index(0, 0, category).data().toString(), QString("Broken"));
}

void tst_PluginDialog::buttonsFollowCurrentPlugin_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<bool>("details");
    QTest::addColumn<bool>("errorDetails");

    // The category row is no plugin, so both buttons are off. An error switches on the second
    // button in addition to the first.
    QTest::newRow("no-plugin") << QString() << false << false;
    QTest::newRow("healthy") << "Core" << true << false;
    QTest::newRow("with-error") << "Broken" << true << true;
}

void tst_PluginDialog::buttonsFollowCurrentPlugin()
{
    QFETCH(QString, plugin);
    QFETCH(bool, details);
    QFETCH(bool, errorDetails);

    PluginDialog dialog(nullptr);
    // Through a plugin first, so that the category row is a change too.
    select(dialog, "Orbelin", "Broken");
    select(dialog, "Orbelin", plugin);
    QCOMPARE(button(dialog, "Details")->isEnabled(), details);
    QCOMPARE(button(dialog, "Error Details")->isEnabled(), errorDetails);
}

void tst_PluginDialog::detailDialogs_data()
{
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("errorView");

    QTest::newRow("details") << "Details" << "Plugin Details of Broken" << QSize(400, 500)
                             << false;
    QTest::newRow("errors") << "Error Details" << "Plugin Errors of Broken" << QSize(500, 300)
                            << true;
}

void tst_PluginDialog::detailDialogs()
{
    QFETCH(QString, buttonText);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    QFETCH(bool, errorView);

    PluginDialog dialog(nullptr);
    select(dialog, "Orbelin", "Broken");

    QString shownTitle;
    QSize shownSize;
    QSize requestedSize;
    bool hasView = false;
    QWidget *shownParent = nullptr;
    bool closedByButton = false;
    // Queued before the click below. The click opens a modal dialog with its own event loop, and
    // that loop runs this code while click() is still waiting.
    QTimer::singleShot(0, [&] {
        // If no dialog came up, the variables keep their initial values and the comparisons after
        // the click fail.
        auto modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        shownTitle = modal->windowTitle();
        // The views may need more room than asked for.
        shownSize = modal->size();
        // Takes the larger value for each direction: a size of 400 x 500 with a minimum hint of
        // 450 x 300 gives 450 x 500.
        requestedSize = size.expandedTo(modal->minimumSizeHint());
        shownParent = modal->parentWidget();
        hasView = errorView ? modal->findChild<PluginErrorView *>() != nullptr
                            : modal->findChild<PluginDetailsView *>() != nullptr;
        auto box = modal->findChild<QDialogButtonBox *>();
        // Clicks only if Close is the sole button, so an extra button makes closedByButton false
        // as well.
        if (box && box->buttons().size() == 1 && box->button(QDialogButtonBox::Close))
            box->button(QDialogButtonBox::Close)->click();
        closedByButton = !modal->isVisible();
        // Ends the dialog in any case. If it stayed open, click() would not return and the test
        // would hang.
        if (!closedByButton)
            modal->reject();
    });
    dialog.show();
    button(dialog, buttonText)->click();
    QCOMPARE(shownTitle, title);
    QCOMPARE(shownSize, requestedSize);
    // Two sizes that were never set are equal too, so this shows that the timer code really filled
    // them in. A default QSize is not valid.
    QVERIFY(requestedSize.isValid());
    QCOMPARE(shownParent, &dialog);
    QVERIFY(hasView);
    QVERIFY(closedByButton);
}

void tst_PluginDialog::activatedPluginOpensDetails_data()
{
    QTest::addColumn<QString>("plugin");
    QTest::addColumn<QString>("title");

    QTest::newRow("plugin") << "Broken" << "Plugin Details of Broken";
    QTest::newRow("no-plugin") << QString() << QString();
}

void tst_PluginDialog::activatedPluginOpensDetails()
{
    QFETCH(QString, plugin);
    QFETCH(QString, title);

    PluginDialog dialog(nullptr);
    dialog.show();
    QString shownTitle;
    // Tied to the dialog: a timer that did not fire must not outlive the locals.
    QTimer::singleShot(0, &dialog, [&] {
        // For the row without a plugin no modal dialog exists at this point, and the title stays
        // empty as expected.
        if (auto modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            shownTitle = modal->windowTitle();
            modal->reject();
        }
    });
    // A null spec stands for activating a row that is not a plugin.
    PluginSpec *spec = plugin.isEmpty() ? nullptr : m_setup->spec(plugin);
    // Emits the view's signal directly instead of imitating a double click. With a plugin this
    // blocks until the timer code rejects the details dialog.
    emit dialog.findChild<PluginView *>()->pluginActivated(spec);
    // Needed for the row without a plugin: no modal loop has run there, so the timer gets its turn
    // only here.
    QCoreApplication::processEvents();
    QCOMPARE(shownTitle, title);
}

void tst_PluginDialog::restartRequiredOutlivesDialog()
{
    const auto restartLabel = [](PluginDialog &dialog) -> QLabel * {
        const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
        for (QLabel *label : labels) {
            if (label->text() == "Restart required.")
                return label;
        }
        return nullptr;
    };

    {
        PluginDialog first(nullptr);
        QLabel *label = restartLabel(first);
        QVERIFY(label);
        // The dialog is never shown, so isVisible() would be false either way. isVisibleTo() tells
        // whether the label would appear along with the dialog.
        QVERIFY(!label->isVisibleTo(&first));
        emit first.findChild<PluginView *>()->pluginSettingsChanged(m_setup->spec("Core"));
        QVERIFY(label->isVisibleTo(&first));
    }
    PluginDialog second(nullptr);
    // The first dialog is already destroyed, and no signal was sent to this one. The notice must
    // therefore be kept outside the dialog object.
    QVERIFY(restartLabel(second)->isVisibleTo(&second));
}

void tst_PluginDialog::closingWritesSettings_data()
{
    QTest::addColumn<bool>("closeButton");

    QTest::newRow("close-button") << true;
    QTest::newRow("window-close") << false;
}

void tst_PluginDialog::closingWritesSettings()
{
    QFETCH(bool, closeButton);

    // Makes "Core" differ from its default state, so that writing the settings leaves a key that
    // can be checked.
    m_setup->spec("Core")->setEnabledBySettings(false);
    PluginDialog dialog(nullptr);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    if (closeButton)
        button(dialog, "Close")->click();
    else
        dialog.close();
    // Both ways of closing must finish the dialog exactly once, with Accepted for the button and
    // Rejected for the window.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(),
             int(closeButton ? QDialog::Accepted : QDialog::Rejected));
    // Only the Close button writes the settings. Closing the window leaves the key absent, though
    // the plugin's state was changed just the same.
    QCOMPARE(m_settings->contains("Plugins/Ignored"), closeButton);
    if (closeButton)
        QCOMPARE(m_settings->value("Plugins/Ignored").toStringList(), QStringList("Core"));
}

QTEST_MAIN(tst_PluginDialog)

#include "tst_plugindialog.moc"
