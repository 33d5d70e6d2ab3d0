/*
 * Checks that an editor zoom applied before the Debug mode window exists still reaches the views
 * created with it. The single test sets the zoom through the font page, waits for the settings
 * signal, then builds the window and compares point sizes view by view. The steps can't be
 * reordered, because the case exists only while the window is unbuilt.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/logwindow.h>

#include <extensionsystem/pluginmanager.h>
#include <texteditor/fontsettings.h>
#include <texteditor/fontsettingspage.h>
#include <texteditor/texteditorsettings.h>
#include <utils/basetreeview.h>
#include <utils/savedaction.h>

#include <testlib/insidevortane.h>

#include <QSpinBox>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;

// The Debug mode window is built on first need: an editor font change from
// before then reaches views that do not exist yet.
class tst_DebuggerFontBeforeWindow : public QObject
{
    Q_OBJECT

private slots:
    void viewsBuiltLaterFollowTheEditor();
};

void tst_DebuggerFontBeforeWindow::viewsBuiltLaterFollowTheEditor()
{
    QVERIFY(dd);
    // With the window already built, the test would say nothing about views created after the
    // change.
    QVERIFY(!dd->m_debugWindowBuilt);
    auto textSettings = TextEditor::TextEditorSettings::instance();
    QVERIFY(textSettings);

    settingAction(FontSizeFollowsEditor)->setValue(true);
    // Zoomed as the user does it, on the font page.
    auto page = ExtensionSystem::PluginManager::objectsOfType<TextEditor::FontSettingsPage>().value(0);
    QVERIFY(page);
    QVERIFY(page->widget());
    auto zoom = page->widget()->findChild<QSpinBox *>("zoomSpinBox");
    QVERIFY(zoom);
    zoom->setValue(170);
    // The spy has to exist before apply(). Its wait() succeeds only for a signal emitted during
    // the wait, so the change must arrive through the event loop after apply() returns.
    QSignalSpy changed(textSettings, &TextEditor::TextEditorSettings::fontSettingsChanged);
    page->apply();
    QVERIFY(changed.wait());
    page->finish();
    QCOMPARE(TextEditor::TextEditorSettings::fontSettings().fontZoom(), 170);
    // 1.7 is the 170 percent zoom set above: a font size of 10 would give 17 points.
    const qreal expected = TextEditor::TextEditorSettings::fontSettings().fontSize() * 1.7;

    dd->ensureDebugWindow();
    QVERIFY(dd->m_debugWindowBuilt);
    const QList<QWidget *> views = {dd->m_breakView, dd->m_logWindow, dd->m_localsView,
                                    dd->m_modulesView, dd->m_registerView, dd->m_returnView,
                                    dd->m_sourceFilesView, dd->m_stackView, dd->m_threadsView,
                                    dd->m_watchersView, dd->m_inspectorView};
    for (QWidget *view : views) {
        QVERIFY(view);
        QVERIFY2(qFuzzyCompare(view->font().pointSizeF(), expected),
                 qPrintable(view->objectName() + ": "
                            + QString::number(view->font().pointSizeF())));
    }
}

int main(int argc, char **argv)
{
    tst_DebuggerFontBeforeWindow test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggerfontbeforewindow.moc"
