// The C++ navigation views over a large project, run by hand:
//   bench_cpphierarchy [runs]
// 20,002 files indexed by the real model manager: 10,000 classes derived
// from QObject (a thousand directly, nine below each of those), the first
// 5,000 of their headers also including common.h, and 10,000 plain sources.
// Each run times, from the current editor as the commands do:
// - the type hierarchy of QObject, its 10,000 derived classes (limit 200 ms);
// - the include hierarchy of common.h, its 5,000 includers (limit 200 ms);
// - expanding the whole Outline tree of a 5,000-symbol file (limit 16 ms);
// - a refresh of the code-model inspector (limit 2 s), its log included.
// The median and the p95 over the runs (10 by default), with the machine's
// load before and after.

#include <cppeditor/cppcodemodelinspectordialog.h>
#include <cppeditor/cppeditorwidget.h>
#include <cppeditor/cppincludehierarchy.h>
#include <cppeditor/cppoutline.h>
#include <cppeditor/cpptypehierarchy.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/benchreport.h>
#include <testlib/followsymbolproject.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const int derivedCount = 10000;
const int includerCount = 5000;
const int sourceCount = 10000;
const int classCount = 250;
const int membersPerClass = 19;

QString headerName(int i)
{
    return QString("d%1.h").arg(i, 5, 10, QChar('0'));
}

QByteArray derivedHeader(int i)
{
    QByteArray text = "#pragma once\n";
    const int base = i - i % 10;
    text += base == i ? QByteArray("#include \"qobject.h\"\n")
                      : "#include \"" + headerName(base).toLatin1() + "\"\n";
    if (i < includerCount)
        text += "#include \"common.h\"\n";
    text += "class D" + QByteArray::number(i) + " : public "
            + (base == i ? QByteArray("QObject") : "D" + QByteArray::number(base)) + "\n{\n};\n";
    return text;
}

QByteArray outlineSource()
{
    QByteArray text;
    for (int c = 0; c < classCount; ++c) {
        const QByteArray n = QByteArray::number(c);
        text += "class Widget" + n + "\n{\npublic:\n";
        for (int m = 0; m < membersPerClass; ++m)
            text += "    int value" + QByteArray::number(m) + "(int a) { return a + 1; }\n";
        text += "};\n";
    }
    return text;
}

int treeRows(const QAbstractItemModel *model, const QModelIndex &parent = {})
{
    int count = 0;
    for (int row = 0; row < model->rowCount(parent); ++row)
        count += 1 + treeRows(model, model->index(row, 0, parent));
    return count;
}

template<typename Widget>
Widget *paneWidget()
{
    for (auto factory : ExtensionSystem::PluginManager::objectsOfType<Core::INavigationWidgetFactory>()) {
        QWidget *widget = factory->createWidget().widget;
        if (auto found = qobject_cast<Widget *>(widget))
            return found;
        if (auto found = widget ? widget->findChild<Widget *>() : nullptr)
            return found;
        delete widget;
    }
    return nullptr;
}

void report(const char *what, const std::vector<double> &ms, double limitMs)
{
    std::printf("%-48s median %8.2f ms  p95 %8.2f ms  (limit %.0f ms)%s\n", what,
                TestLib::median(ms), TestLib::percentile(ms, 0.95), limitMs,
                TestLib::median(ms) <= limitMs ? "" : "  TOO SLOW");
}

int fail(const char *why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // The inspector writes a log per refresh; keep them out of the user's
    // temporary folder.
    QTemporaryDir logs;
    qputenv("TMPDIR", logs.path().toLocal8Bit());
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    TestLib::FollowSymbolProject project;
    QString error;
    if (!project.setUp(&error))
        return fail(qPrintable(error));
    QStringList names{"qobject.h", "common.h", "outline.cpp"};
    project.write("qobject.h", "#pragma once\nclass QObject\n{\npublic:\n    virtual ~QObject();\n};\n");
    project.write("common.h", "#pragma once\nint common;\n");
    project.write("outline.cpp", outlineSource());
    for (int i = 0; i < derivedCount; ++i) {
        names << headerName(i);
        project.write(names.last(), derivedHeader(i));
    }
    for (int i = 0; i < sourceCount; ++i) {
        names << QString("s%1.cpp").arg(i, 5, 10, QChar('0'));
        project.write(names.last(), "#include \"qobject.h\"\nint s" + QByteArray::number(i) + ";\n");
    }
    QElapsedTimer indexing;
    indexing.start();
    if (!project.index(names, 600000))
        return fail("the project was not indexed");
    std::printf("%d files indexed in %lld ms\n", int(names.size()),
                static_cast<long long>(indexing.elapsed()));
    TestLib::reportMachineLoad("before");

    {
        CppEditor::Internal::CppEditorWidget *editor = project.open("qobject.h");
        if (!editor)
            return fail("qobject.h did not open");
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(TestLib::FollowSymbolProject::position(editor->document(), "QObject", 2));
        editor->setTextCursor(cursor);
        std::unique_ptr<QWidget> holder;
        auto view = paneWidget<CppEditor::Internal::CppTypeHierarchyWidget>();
        if (!view)
            return fail("no type hierarchy view");
        holder.reset(view->window());
        const std::vector<double> ms = TestLib::timedRuns(runs, [&] { view->perform(); });
        auto tree = view->findChild<QTreeView *>();
        // "Bases", "Derived" and every derived class.
        const int rows = tree ? treeRows(tree->model()) : 0;
        if (rows != derivedCount + 2)
            return fail(qPrintable(QString("type hierarchy rows: %1").arg(rows)));
        report("type hierarchy of QObject (10,000 derived)", ms, 200);
    }

    {
        CppEditor::Internal::CppEditorWidget *editor = project.open("common.h");
        if (!editor)
            return fail("common.h did not open");
        std::unique_ptr<QWidget> holder;
        auto view = paneWidget<CppEditor::Internal::CppIncludeHierarchyWidget>();
        if (!view)
            return fail("no include hierarchy view");
        holder.reset(view->window());
        const std::vector<double> ms = TestLib::timedRuns(runs, [&] { view->perform(); });
        auto tree = view->findChild<QTreeView *>();
        const QAbstractItemModel *model = tree ? tree->model() : nullptr;
        const int includers = model ? model->rowCount(model->index(1, 0)) : 0;
        if (includers != includerCount)
            return fail(qPrintable(QString("includers: %1").arg(includers)));
        report("include hierarchy of common.h (5,000 includers)", ms, 200);
    }

    {
        CppEditor::Internal::CppEditorWidget *editor = project.open("outline.cpp");
        if (!editor)
            return fail("outline.cpp did not open");
        CppEditor::Internal::CppOutlineWidget outline(editor);
        outline.resize(300, 800);
        outline.show();
        auto tree = outline.findChild<QTreeView *>();
        const int wanted = classCount * (membersPerClass + 1);
        // The editor's outline fills its model after the first parse.
        TestLib::waitUntil([&] { return tree && treeRows(tree->model()) == wanted; }, 60000);
        const int rows = tree ? treeRows(tree->model()) : 0;
        if (rows != wanted)
            return fail(qPrintable(QString("outline rows: %1").arg(rows)));
        std::vector<double> ms;
        for (int run = 0; run < runs; ++run) {
            tree->collapseAll();
            QCoreApplication::processEvents();
            const std::vector<double> one = TestLib::timedRuns(1, [&] {
                tree->expandAll();
                // What the expansion leaves for the event loop (layout, paint).
                QCoreApplication::processEvents();
            });
            ms.push_back(one.front());
        }
        report("outline expand all (5,000 symbols)", ms, 16);
    }

    {
        auto dialog = new CppEditor::Internal::CppCodeModelInspectorDialog;
        std::printf("inspector: %d documents in the global snapshot\n",
                    CppTools::CppModelManager::instance()->snapshot().size());
        const std::vector<double> ms = TestLib::timedRuns(runs, [&] {
            QMetaObject::invokeMethod(dialog, "onRefreshRequested");
        });
        delete dialog;
        report("inspector refresh (20,000 documents)", ms, 2000);
    }

    TestLib::reportMachineLoad("after");
    project.tearDown();
    return 0;
}
