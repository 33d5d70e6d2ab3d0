// The C++ code style form, run by hand:
//   bench_cppcodestylepreviews [--repeats R]
// The form is made through the C++ code style factory, its previews given the
// C++ indenter as the C++ editor's snippet provider would. Then one option is
// switched R times (100 by default), by a click on its check box (what a
// user does) and from the preferences (what a changed delegate does); each
// time all six previews are re-indented and their pointer declarations
// re-formatted. Figures: median and p95 per change; limit 50 ms.

#include <cpptools/cppcodestylepreferences.h>
#include <cpptools/cppcodestylepreferencesfactory.h>
#include <cpptools/cppqtstyleindenter.h>
#include <cpptools/cpptoolssettings.h>

#include <texteditor/snippets/isnippetprovider.h>
#include <texteditor/snippets/snippeteditor.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/benchreport.h>

#include <QApplication>
#include <QCheckBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const qint64 limitMs = 50;

class CppIndentingSnippetProvider : public TextEditor::ISnippetProvider
{
public:
    QString groupId() const override { return QStringLiteral("C++"); }
    QString displayName() const override { return QStringLiteral("C++"); }
    void decorateEditor(TextEditor::TextEditorWidget *editor) const override
    {
        editor->textDocument()->setIndenter(new CppTools::CppQtStyleIndenter);
    }
};

void report(const char *what, const std::vector<double> &ms)
{
    const double median = TestLib::median(ms);
    const double p95 = TestLib::percentile(ms, 0.95);
    std::printf("%-44s median %7.2f ms  p95 %7.2f ms  (limit %lld ms)%s\n", what, median, p95,
                static_cast<long long>(limitMs), p95 <= limitMs ? "" : "  TOO SLOW");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    int repeats = 100;
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--repeats"));
    if (at > 0 && at + 1 < args.size())
        repeats = qMax(1, args.at(at + 1).toInt());

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    ExtensionSystem::PluginManager pluginManager;
    ExtensionSystem::PluginManager::setSettings(
        new QSettings(dir.filePath("user.ini"), QSettings::IniFormat));
    auto textEditorSettings = std::make_unique<TextEditor::TextEditorSettings>();
    auto tools = std::make_unique<CppTools::CppToolsSettings>();
    CppIndentingSnippetProvider provider;
    ExtensionSystem::PluginManager::addObject(&provider);

    CppTools::CppCodeStylePreferences preferences;
    CppTools::CppCodeStylePreferencesFactory factory;
    std::unique_ptr<QWidget> widget(factory.createEditor(&preferences, nullptr));
    widget->resize(900, 600);
    widget->show();
    QCoreApplication::processEvents();

    int previewBlocks = 0;
    for (auto preview : widget->findChildren<TextEditor::SnippetEditorWidget *>())
        previewBlocks += preview->document()->blockCount();
    std::printf("six previews, %d lines in all, %d runs each\n", previewBlocks, repeats);
    TestLib::reportMachineLoad("before");

    auto box = widget->findChild<QCheckBox *>(QStringLiteral("indentNamespaceBody"));
    report("check box click", TestLib::timedRuns(repeats, [box] { box->click(); }));

    CppTools::CppCodeStyleSettings settings;
    report("preferences change", TestLib::timedRuns(repeats, [&] {
        settings.bindStarToTypeName = !settings.bindStarToTypeName;
        settings.bindStarToIdentifier = !settings.bindStarToTypeName;
        preferences.setCodeStyleSettings(settings);
    }));

    TestLib::reportMachineLoad("after");
    widget.reset();
    ExtensionSystem::PluginManager::removeObject(&provider);
    tools.reset();
    textEditorSettings.reset();
    ExtensionSystem::PluginManager::setSettings(nullptr);
    return 0;
}
