/*
 * Checks the tree that OverviewModel builds from a parsed document: row texts, child rows, parent
 * links, roles, drag data and resets. A test typically wraps source text with snippet(), hands its
 * document to rebuild() and reaches a row with indexAt(), which follows a path of row numbers. Row
 * 0 of the top level is the prompt, so the first global symbol is at row 1 and {1, 0} is its first
 * child. Where a row is not found, outline() prints the whole tree for the failure message. Each
 * test creates its own model, and the table-driven ones take their cases from the _data slot of
 * the same name.
 */
#include <cplusplus/overviewmodel.h>
#include <cplusplus/symbols.h>

#include <utils/dropsupport.h>

#include <testlib/capturefd.h>
#include <testlib/cppsnippet.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace CPlusPlus;

namespace {

using Path = QList<int>;

// The index reached by following the rows from the top.
QModelIndex indexAt(const QAbstractItemModel &model, const Path &path)
{
    // An invalid index stands for the invisible root, so the first step looks among the top-level
    // rows, and an empty path returns the root itself.
    QModelIndex index;
    // Each index found is the parent for the next step: in «namespace N { int i; }» the path {1,
    // 0} goes to N and from there to i.
    for (int row : path)
        index = model.index(row, 0, index);
    return index;
}

// Every display text below the parent, indented by depth, for failure output.
QStringList outline(const QAbstractItemModel &model, const QModelIndex &parent = {},
                    const QString &indent = {})
{
    // Lists depth first: a row is followed by its whole subtree before its next sibling.
    // deepDeclaration() counts on this order when it reads the last two lines.
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines.append(indent + index.data().toString());
        lines += outline(model, index, indent + QLatin1String("  "));
    }
    return lines;
}

// No markers: "@" starts the Objective-C words here.
TestLib::CppSnippet snippet(const QByteArray &code, const QString &fileName = "main.mm")
{
    return TestLib::CppSnippet(code, {}, fileName, '$');
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, initTestCase() before the
// others. A slot ending in _data is no test: it fills the table that the slot without the suffix
// then goes through, one call per row.
class tst_OverviewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void prompt_data();
    void prompt();
    void displayText_data();
    void displayText();
    void childRows_data();
    void childRows();
    void consistentTree_data();
    void consistentTree();
    void noChildrenUnderLeaves_data();
    void noChildrenUnderLeaves();
    void roles();
    void fileNamesStayPlainText();
    void drag();
    void rebuild();
    void deepDeclaration_data();
    void deepDeclaration();
};

void tst_OverviewModel::initTestCase()
{
    // Resources linked in from a static library have to be registered by hand, or their paths
    // resolve to nothing. roles() loads an image from below :/codemodel.
    Q_INIT_RESOURCE(codemodel);
    // The queued call in rebuild() stores its argument until the event loop runs, for which Qt
    // must know the type under the name written in Q_ARG.
    qRegisterMetaType<CPlusPlus::Document::Ptr>("CPlusPlus::Document::Ptr");
}

// The expected row count is the prompt plus the global symbols, and the prompt's text tells
// whether there is any symbol to select.
void tst_OverviewModel::prompt_data()
{
    QTest::addColumn<bool>("hasDocument");
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("text");

    // The code column is unused here: prompt() then leaves the model as it was constructed,
    // without calling rebuild().
    QTest::newRow("no document") << false << QByteArray() << 1 << "<No Symbols>";
    QTest::newRow("no global symbols") << true << QByteArray("// nothing\n") << 1
                                       << "<No Symbols>";
    QTest::newRow("one global symbol") << true << QByteArray("int x;") << 2
                                       << "<Select Symbol>";
    // Four rows: the prompt, N, x and the forward-declared S. y is a member of N and adds no
    // top-level row.
    QTest::newRow("three global symbols")
        << true << QByteArray("namespace N { int y; } int x; struct S;") << 4
        << "<Select Symbol>";
}

void tst_OverviewModel::prompt()
{
    QFETCH(bool, hasDocument);
    QFETCH(QByteArray, code);
    QFETCH(int, rows);
    QFETCH(QString, text);

    OverviewModel model;
    if (hasDocument)
        model.rebuild(snippet(code).document());
    QCOMPARE(model.rowCount(), rows);
    const QModelIndex prompt = model.index(0, 0);
    QVERIFY(prompt.isValid());
    // The prompt stands for no symbol, so the symbol is null, there are no children and, at the
    // top level, the parent is invalid.
    QVERIFY(!model.symbolFromIndex(prompt));
    QCOMPARE(prompt.data().toString(), text);
    QCOMPARE(model.rowCount(prompt), 0);
    QVERIFY(!model.parent(prompt).isValid());
    // An invalid variant means the model has nothing for that role. The roles come from two enums
    // and are cast to int to fit one list; a failure names the role by its number.
    for (int role : {int(Qt::EditRole), int(Qt::DecorationRole), int(Qt::ToolTipRole),
                     int(OverviewModel::FileNameRole), int(OverviewModel::LineNumberRole)}) {
        QVERIFY2(!prompt.data(role).isValid(), qPrintable(QString::number(role)));
    }
}

void tst_OverviewModel::displayText_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<Path>("path");
    QTest::addColumn<QString>("text");

    QTest::newRow("variable") << QByteArray("int x;") << Path{1} << "x: int";
    QTest::newRow("pointer variable") << QByteArray("const char *name;") << Path{1}
                                      << "name: const char *";
    // Row 1 is the unnamed struct itself, not the variable s declared with it.
    QTest::newRow("anonymous struct") << QByteArray("struct { int i; } s;") << Path{1}
                                      << "anonymous";
    QTest::newRow("anonymous union member")
        << QByteArray("struct S { union { int i; float f; }; };") << Path{1, 0} << "anonymous";
    QTest::newRow("anonymous enum") << QByteArray("enum { A };") << Path{1} << "anonymous";
    QTest::newRow("anonymous namespace") << QByteArray("namespace { int i; }") << Path{1}
                                         << "anonymous";
    QTest::newRow("class") << QByteArray("class C {};") << Path{1} << "C";
    QTest::newRow("namespace") << QByteArray("namespace N { int i; }") << Path{1} << "N";
    QTest::newRow("namespace member") << QByteArray("namespace N { int i; }") << Path{1, 0}
                                      << "i: int";
    QTest::newRow("const member function")
        << QByteArray("struct S { int f(int) const; };") << Path{1, 0} << "f(int) const: int";
    QTest::newRow("defined function")
        << QByteArray("void g(int a, char *b) {}") << Path{1} << "g(int, char *): void";
    // The struct takes row 1, so the definition is at row 2. Its text keeps the qualifier, which
    // tells it from the declaration inside S.
    QTest::newRow("out-of-class definition")
        << QByteArray("struct S { void f(); };\nvoid S::f() {}") << Path{2} << "S::f(): void";
    QTest::newRow("operator")
        << QByteArray("struct A { bool operator<(const A &) const; };") << Path{1, 0}
        << "operator <(const A &) const: bool";
    QTest::newRow("class template")
        << QByteArray("template <class T, class U> class C { T t; U u; };") << Path{1}
        << "C<T, U>";
    // Path {1, 1} is the second member: the template parameters T and U take no rows, so t is at 0
    // and u at 1.
    QTest::newRow("class template member")
        << QByteArray("template <class T, class U> class C { T t; U u; };") << Path{1, 1}
        << "u: U";
    // Parameter names are left out, the template parameters follow the function's name, and the
    // return type comes last.
    QTest::newRow("function template")
        << QByteArray("template <typename T> T max(T a, T b);") << Path{1}
        << "max<T>(T, T): T";
    QTest::newRow("enum") << QByteArray("enum E { A, B };") << Path{1} << "E";
    QTest::newRow("Objective-C interface")
        << QByteArray("@interface I\n@end\n") << Path{1} << "@interface I";
    QTest::newRow("Objective-C implementation")
        << QByteArray("@implementation I\n@end\n") << Path{1} << "@implementation I";
    QTest::newRow("Objective-C category")
        << QByteArray("@interface I (Extras)\n@end\n") << Path{1} << "@interface I (Extras)";
    QTest::newRow("Objective-C forward class")
        << QByteArray("@class I;\n") << Path{1} << "@class I";
    QTest::newRow("Objective-C protocol")
        << QByteArray("@protocol P\n@end\n") << Path{1} << "@protocol P";
    QTest::newRow("Objective-C forward protocol")
        << QByteArray("@protocol P;\n") << Path{1} << "@protocol P";
    // The sign tells class methods from instance methods; the return type is not part of the text.
    QTest::newRow("Objective-C class method")
        << QByteArray("@implementation I\n+ (int)count { return 0; }\n@end\n") << Path{1, 0}
        << "+count";
    QTest::newRow("Objective-C instance method")
        << QByteArray("@implementation I\n- (void)run { }\n@end\n") << Path{1, 0} << "-run";
}

void tst_OverviewModel::displayText()
{
    QFETCH(QByteArray, code);
    QFETCH(Path, path);
    QFETCH(QString, text);

    const TestLib::CppSnippet source = snippet(code);
    OverviewModel model;
    model.rebuild(source.document());
    const QModelIndex index = indexAt(model, path);
    // Checked before the text is read, as an invalid index would only give an empty string; the
    // outline shows which rows there were instead.
    QVERIFY2(index.isValid(), qPrintable(outline(model).join('\n')));
    QCOMPARE(index.data().toString(), text);
}

void tst_OverviewModel::childRows_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<Path>("path");
    QTest::addColumn<QStringList>("children");

    // The parameter a and the local b are symbols in the function's scope, yet the tree ends at
    // the function.
    QTest::newRow("function has no rows")
        << QByteArray("void f(int a) { int b; }") << Path{1} << QStringList();
    QTest::newRow("member function has no rows")
        << QByteArray("struct S { void f(int a) { int b; } };") << Path{1, 0} << QStringList();
    QTest::newRow("function template has no rows")
        << QByteArray("template <class T> void f(T a) { T b; }") << Path{1} << QStringList();
    QTest::newRow("Objective-C method has no rows")
        << QByteArray("@implementation I\n- (void)run:(int)a { int b; }\n@end\n") << Path{1, 0}
        << QStringList();
    QTest::newRow("variable has no rows") << QByteArray("int x;") << Path{1} << QStringList();
    QTest::newRow("class members")
        << QByteArray("class C { int a; void f(); };") << Path{1}
        << QStringList{"a: int", "f(): void"};
    // One row stands for the template and its class together: the members are its direct children,
    // with no level between them and no rows for T and U.
    QTest::newRow("class template lists the class's members")
        << QByteArray("template <class T, class U> struct P { T first; U second; };")
        << Path{1} << QStringList{"first: T", "second: U"};
    QTest::newRow("enumerators") << QByteArray("enum E { A, B };") << Path{1}
                                 << QStringList{"A: int", "B: int"};
    QTest::newRow("nested namespaces")
        << QByteArray("namespace A { namespace B { int x; } }") << Path{1, 0}
        << QStringList{"x: int"};
}

void tst_OverviewModel::childRows()
{
    QFETCH(QByteArray, code);
    QFETCH(Path, path);
    QFETCH(QStringList, children);

    OverviewModel model;
    model.rebuild(snippet(code).document());
    const QModelIndex parent = indexAt(model, path);
    QVERIFY2(parent.isValid(), qPrintable(outline(model).join('\n')));
    QStringList texts;
    for (int row = 0; row < model.rowCount(parent); ++row)
        texts.append(model.index(row, 0, parent).data().toString());
    // Comparing whole lists also checks the number of rows and their order, which is that of the
    // source.
    QCOMPARE(texts, children);
}

// The view's contract: every index's parent leads back to it, row and column
// included, at any depth.
void tst_OverviewModel::consistentTree_data()
{
    QTest::addColumn<QByteArray>("code");

    // The longest chain is N, C, D, E, X, five levels below the root.
    QTest::newRow("namespaces and classes")
        << QByteArray("namespace N {\n"
                      "  class C { int a; struct D { int b; enum E { X, Y }; }; void f() {} };\n"
                      "  namespace M { int c; }\n"
                      "}\n"
                      "int g;\n");
    // A plain class after the template shows whether the row numbers of later siblings still hold.
    QTest::newRow("class template members")
        << QByteArray("template <class T, class U> struct P { T first; U second; };\n"
                      "struct Q { int q; };\n");
    QTest::newRow("templates nested in classes")
        << QByteArray("namespace N {\n"
                      "  struct S {\n"
                      "    template <class T> struct Inner { T t; struct Deep { int d; }; };\n"
                      "    template <class T> void f(T);\n"
                      "  };\n"
                      "}\n");
    QTest::newRow("member template defined outside")
        << QByteArray("template <class T> struct S { template <class U> struct R { U u; }; };\n"
                      "template <class T> template <class U> struct S<T>::R<U *> { U *p; };\n"
                      "template <class T> template <class U> void g(T, U) {}\n");
    QTest::newRow("Objective-C")
        << QByteArray("@interface I\n@property int size;\n- (void)run;\n@end\n"
                      "@implementation I\n- (void)run { }\n@end\n");
}

void tst_OverviewModel::consistentTree()
{
    QFETCH(QByteArray, code);

    OverviewModel model;
    // Attached before rebuild(), so the tester also watches the reset from the prompt-only tree; a
    // violation becomes a test failure.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.rebuild(snippet(code).document());
    // More than the prompt must be there, or source that yields no symbols would pass with nothing
    // checked.
    QVERIFY(model.rowCount() > 1);

    // The tester walks only what a view would have fetched; go everywhere.
    QList<QModelIndex> pending{QModelIndex()};
    int visited = 0;
    // Breadth first: an index is taken from the front and its children are appended, starting with
    // the invalid root.
    while (!pending.isEmpty()) {
        const QModelIndex parent = pending.takeFirst();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex child = model.index(row, 0, parent);
            QVERIFY(child.isValid());
            // Equality of indexes covers row, column, internal id and model, so the parent worked
            // out from the child must match the index it was reached through in each of them.
            QCOMPARE(model.parent(child), parent);
            QCOMPARE(child.row(), row);
            pending.append(child);
            ++visited;
        }
    }
    // At least one nested row must have been seen. For P and Q above, the top level has 3 rows and
    // the walk counts 6: those, first, second and q.
    QVERIFY(visited > model.rowCount());
}

// Views never ask, the row count there being 0; a caller that does gets a
// soft assertion and no index.
void tst_OverviewModel::noChildrenUnderLeaves_data()
{
    QTest::addColumn<Path>("path");
    QTest::addColumn<QByteArray>("condition");

    // The second column is the text of the condition that fails: the prompt has no symbol at all,
    // while a variable has one that is not a scope.
    QTest::newRow("prompt row") << Path{0} << QByteArray("parentSymbol");
    QTest::newRow("variable") << Path{1} << QByteArray("scope");
}

void tst_OverviewModel::noChildrenUnderLeaves()
{
    QFETCH(Path, path);
    QFETCH(QByteArray, condition);

    OverviewModel model;
    model.rebuild(snippet("int x;").document());
    const QModelIndex parent = indexAt(model, path);
    QVERIFY(parent.isValid());
    QCOMPARE(model.rowCount(parent), 0);
    // Capturing starts just before the one call that asserts, so its message is the first thing
    // written, as startsWith() below requires.
    TestLib::CaptureFd capture(stderr);
    QVERIFY(!model.index(0, 0, parent).isValid());
    const QByteArray written = capture.finish();
    QVERIFY2(written.startsWith("SOFT ASSERT: \"" + condition + "\" in file "), written);
}

void tst_OverviewModel::roles()
{
    const TestLib::CppSnippet source = snippet("namespace N {\n"
                                               "class C {\n"
                                               "    static void f();\n"
                                               "};\n"
                                               "}\n",
                                               "/src/main.cpp");
    OverviewModel model;
    model.rebuild(source.document());
    const QModelIndex f = indexAt(model, {1, 0, 0});
    QCOMPARE(f.data().toString(), "f(): void");
    QCOMPARE(f.data(Qt::EditRole).toString(), "f");
    QCOMPARE(f.data(OverviewModel::FileNameRole), QVariant(QString("/src/main.cpp")));
    QCOMPARE(f.data(OverviewModel::LineNumberRole), QVariant(3u));
    QCOMPARE(model.symbolFromIndex(f), source.symbol("f"));
    QVERIFY(!f.data(Qt::ToolTipRole).isValid());

    // f is static and, as a class member without an access specifier, private; the icon must match
    // the image for that combination.
    const QImage icon = f.data(Qt::DecorationRole).value<QIcon>().pixmap(QSize(16, 16)).toImage();
    // Both sides are brought to one pixel format first, because images of different formats
    // compare unequal even when they look the same.
    QCOMPARE(icon.convertToFormat(QImage::Format_ARGB32),
             QImage(":/codemodel/images/func_priv_st.png").convertToFormat(QImage::Format_ARGB32));

    const QModelIndex anonymous = indexAt(model, {1});
    QCOMPARE(anonymous.data(OverviewModel::LineNumberRole), QVariant(1u));

    for (const QModelIndex &index : {model.index(0, 0), f}) {
        // The flags are compared as one whole number, so a flag gained or lost fails, for the
        // prompt as well as for a symbol.
        QCOMPARE(int(model.flags(index)), 37);
        QCOMPARE(model.columnCount(index), 1);
    }
    QCOMPARE(model.supportedDragActions(), Qt::MoveAction);
}

// Names from the file system are outside input: the model hands them on as
// they are, for views to show as plain text.
void tst_OverviewModel::fileNamesStayPlainText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Angle brackets, an HTML entity and a non-ASCII letter: escaping, unescaping or a wrong
    // encoding would each change the name.
    const QString fileName = dir.filePath("a<b>&amp;ü.cpp");
    const QByteArray code = "struct Less { bool operator<(const Less &) const; };\n";
    QFile file(fileName);
    // The file has to exist on disk, since the URL in the drag data is followed back to it at the
    // end.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(code);
    file.close();

    OverviewModel model;
    model.rebuild(snippet(code, fileName).document());
    const QModelIndex less = indexAt(model, {1, 0});
    QCOMPARE(less.data().toString(), "operator <(const Less &) const: bool");
    QCOMPARE(less.data(OverviewModel::FileNameRole).toString(), fileName);

    // The caller owns the object that mimeData() returns; the scoped pointer deletes it.
    QScopedPointer<QMimeData> data(model.mimeData({less}));
    auto dropData = qobject_cast<Utils::DropMimeData *>(data.data());
    QVERIFY(dropData);
    QCOMPARE(dropData->files().size(), 1);
    QCOMPARE(dropData->files().at(0).filePath, fileName);
    // A URL encodes some of these characters, so the name must also survive the way there and back
    // through toLocalFile().
    QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(fileName)});
    QVERIFY(QFileInfo::exists(data->urls().at(0).toLocalFile()));
}

void tst_OverviewModel::drag()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fileName = dir.filePath("shapes.cpp");
    const TestLib::CppSnippet source = snippet("struct Shape {\n"
                                               "    int area() const;\n"
                                               "\n"
                                               "    int sides;\n"
                                               "};\n"
                                               "int count;\n",
                                               fileName);
    OverviewModel model;
    model.rebuild(source.document());
    QCOMPARE(model.mimeTypes(), Utils::DropSupport::fileDropMimeTypes());

    // The selection is not in source order: the prompt, sides, count and then Shape.
    const QModelIndexList indexes{model.index(0, 0), indexAt(model, {1, 1}),
                                  indexAt(model, {2}), indexAt(model, {1})};
    QScopedPointer<QMimeData> data(model.mimeData(indexes));
    auto dropData = qobject_cast<Utils::DropMimeData *>(data.data());
    QVERIFY(dropData);
    // The specs are flattened into pairs so that a single comparison covers paths, lines, columns
    // and order.
    QList<QPair<QString, QPair<int, int>>> files;
    for (const Utils::DropSupport::FileSpec &spec : dropData->files())
        files.append({spec.filePath, {spec.line, spec.column}});
    const QList<QPair<QString, QPair<int, int>>> expected{
        {fileName, {4, -1}}, {fileName, {6, -1}}, {fileName, {1, -1}}};
    QCOMPARE(files, expected);
    // Whatever types the model announces, the data it creates has to offer.
    for (const QString &type : model.mimeTypes())
        QVERIFY2(data->hasFormat(type), qPrintable(type));

    // Dragging the prompt alone still gives an object of the same type, only without files, rather
    // than null.
    QScopedPointer<QMimeData> promptOnly(model.mimeData({model.index(0, 0)}));
    QVERIFY(qobject_cast<Utils::DropMimeData *>(promptOnly.data()));
    QVERIFY(qobject_cast<Utils::DropMimeData *>(promptOnly.data())->files().isEmpty());
}

void tst_OverviewModel::rebuild()
{
    OverviewModel model;
    QVERIFY(!model.document());
    // The spies are in place before the first rebuild(), so their sizes count its signals from
    // zero.
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    QPersistentModelIndex member;
    {
        const TestLib::CppSnippet source = snippet("struct S { int member; };");
        model.rebuild(source.document());
        QCOMPARE(model.document(), source.document());
        // Taken after the reset, because a reset invalidates the persistent indexes that exist at
        // that time.
        member = indexAt(model, {1, 0});
    }
    QCOMPARE(reset.size(), 1);
    QCOMPARE(aboutToReset.size(), 1);
    // The snippet is gone: the model's document keeps the symbols alive.
    QCOMPARE(member.data().toString(), "member: int");
    QCOMPARE(model.rowCount(), 2);

    // Queued, as an editor's parser hands over its documents.
    QVERIFY(QMetaObject::invokeMethod(&model, "rebuild", Qt::QueuedConnection,
                                      Q_ARG(CPlusPlus::Document::Ptr, Document::Ptr())));
    // The queued call runs only once the event loop does, so this waits, for up to ten seconds,
    // until the second reset has arrived.
    QTRY_COMPARE_WITH_TIMEOUT(reset.size(), 2, 10000);
    QCOMPARE(aboutToReset.size(), 2);
    // The reset to a null document must drop the old index, which would otherwise refer to a
    // symbol of a document the model has let go.
    QVERIFY(!member.isValid());
    QVERIFY(!model.document());
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.index(0, 0).data().toString(), "<No Symbols>");
}

void tst_OverviewModel::deepDeclaration_data()
{
    // The declaration is head, then link many times, then tail: three pointer links would make
    // «int ***p;».
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("link");
    QTest::addColumn<QByteArray>("tail");

    QTest::newRow("pointer-chain") << QByteArray("int ") << QByteArray("*") << QByteArray("p;");
    QTest::newRow("array-chain") << QByteArray("int p") << QByteArray("[1]") << QByteArray(";");
    // The forward declaration of C adds a row before p, which is why the test counts rows from the
    // end.
    QTest::newRow("pointer-to-member-chain")
        << QByteArray("struct C; int ") << QByteArray("C::*") << QByteArray("p;");
    QTest::newRow("qualified-name-chain") << QByteArray("") << QByteArray("N::")
                                          << QByteArray("T p;");
}

// The rows of a declaration nested too deeply to print show its outer part
// and an elision; what follows keeps its row. The text grows no further
// with the nesting.
void tst_OverviewModel::deepDeclaration()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, tail);

    int lengths[2] = {};
    for (int i = 0; i < 2; ++i) {
        // The second round nests four times as deep as the first, which makes the two lengths
        // comparable below.
        const int count = i ? 120000 : 30000;
        const TestLib::CppSnippet source(head + link.repeated(count) + tail + "\nint after;\n",
                                         {}, "deep.cpp", '$');
        OverviewModel model;
        model.rebuild(source.document());
        const QStringList rows = outline(model);
        // The prompt, p and after are the least there can be; the output is cut because a row's
        // text may be very long.
        QVERIFY2(rows.size() >= 3, qPrintable(rows.join('\n').left(400)));
        QCOMPARE(rows.last(), QStringLiteral("after: int"));
        const QString deep = rows.at(rows.size() - 2);
        // U+2026 is the ellipsis character: the name must still lead the text, and the elided part
        // must be marked.
        QVERIFY2(deep.startsWith("p: ") && deep.contains(QChar(0x2026)), qPrintable(deep.left(80)));
        lengths[i] = deep.size();
    }
    // With four times the links, a text that grows in proportion stays below the factor 4.5, while
    // one growing with the square would be sixteen times as long.
    QVERIFY2(lengths[1] <= 4.5 * lengths[0],
             qPrintable(QString("%1 %2").arg(lengths[0]).arg(lengths[1])));
}

// Creates a GUI application object, which the pixmap made in roles() needs.
QTEST_MAIN(tst_OverviewModel)

#include "tst_overviewmodel.moc"
