/*
 * Checks the item models that turn code model data, such as snapshots, includes, macros, symbols
 * and tokens, into tables or a tree. A typical test builds its input by hand or from a short
 * source string, puts a spy on the model, calls load() and compares cells by row and column. The
 * spy has to exist before load(), because it counts signals from its construction on. Input is
 * often given out of order, with duplicates or with near-miss keys, so that sorting, merging and
 * exact lookup show in the result. The tests share no model: each builds its own or gets one from
 * its data row.
 */
#include <cppeditor/cppcodemodelinspectormodels.h>

#include <cplusplus/control.h>
#include <cplusplus/symbols.h>
#include <cplusplus/translationunit.h>
#include <cpptools/workingcopy.h>

#include <QBrush>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace CppEditor::Internal;
using CPlusPlus::Document;

namespace {

// Preprocesses against an empty snapshot, so the result depends on the given source alone. The
// order matters: parse() builds the syntax tree, and check() creates from it the symbols that the
// snapshot and symbol tests count and walk.
Document::Ptr parsedDocument(const QString &fileName, const QByteArray &source)
{
    const Document::Ptr document = CPlusPlus::Snapshot().preprocessedDocument(source, fileName);
    document->parse();
    document->check();
    return document;
}

// Runs up to the model's own columnCount(), so comparing the result with a list of titles also
// pins the number of columns.
QStringList headerTitles(const QAbstractItemModel &model)
{
    QStringList titles;
    for (int section = 0; section < model.columnCount(); ++section)
        titles.append(model.headerData(section, Qt::Horizontal).toString());
    return titles;
}

// Reads the display role as a string. A QVariant without a value also becomes an empty string
// here, so tests that must tell "no data" from "empty text" look at the QVariant itself.
QString text(const QAbstractItemModel &model, int row, int column,
             const QModelIndex &parent = QModelIndex())
{
    return model.data(model.index(row, column, parent)).toString();
}

// A cell without a brush yields the colour of a default QBrush, which is black, and not an invalid
// colour. Where a missing brush is a legal result, as in diagnostics(), the test therefore checks
// the variant first.
QColor foreground(const QAbstractItemModel &model, int row, int column)
{
    return model.data(model.index(row, column), Qt::ForegroundRole).value<QBrush>().color();
}

// Views keep their state only when a load is a layout change.
class LayoutSpy
{
public:
    // Connects all three spies at once. Loads done before this point are not counted, which lets a
    // test fill the model first and watch just the load it is about.
    explicit LayoutSpy(QAbstractItemModel *model)
        : about(model, &QAbstractItemModel::layoutAboutToBeChanged)
        , changed(model, &QAbstractItemModel::layoutChanged)
        , reset(model, &QAbstractItemModel::modelReset)
    {}

    // Holds for exactly one load since construction. The counts are not set back, so after a
    // second load or a clear() that signals, a test must compare the counts itself, as includes()
    // does with 2.
    bool sawOneLayoutChange() const
    {
        return about.count() == 1 && changed.count() == 1 && reset.isEmpty();
    }

    QSignalSpy about;
    QSignalSpy changed;
    QSignalSpy reset;
};

// Fills in just the two fields that the models show and that make up a part's id: "app" with
// "/p/app/app.pro" gives the id "/p/app/app.pro app". Each call makes a new object, so two calls
// with equal arguments give equal but distinct parts.
CppTools::ProjectPart::Ptr projectPart(const QString &name, const QString &projectFile)
{
    CppTools::ProjectPart::Ptr part(new CppTools::ProjectPart);
    part->displayName = name;
    part->projectFile = projectFile;
    return part;
}

} // namespace

// Qt Test runs initTestCase() first and calls a test once for each row of the slot with the same
// name plus "_data". A new test has to be a private slot to be found.
class tst_InspectorModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headers_data();
    void headers();
    void snapshotShared();
    void snapshotIndexOfDocumentIsExact();
    void includes();
    void diagnostics_data();
    void diagnostics();
    void diagnosticsSortedByLine();
    void macros();
    void symbolNames();
    void symbolParents();
    void symbolsWithoutDocument();
    void symbolsReloadDropsOldIndexes_data();
    void symbolsReloadDropsOldIndexes();
    void tokens();
    void tokensNullAndEmptyUnit();
    void projectParts();
    void projectPartsWithoutCurrentPart();
    void workingCopy();
    void keyValue();
};

void tst_InspectorModels::initTestCase()
{
    // Moves the standard locations to test directories, so a run does not touch the user's own
    // settings or caches.
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy stores the arguments of each signal, and the two layout signals carry these
    // types. They must be known to the meta type system before the first LayoutSpy is built, or
    // the spies cannot record those arguments.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

void tst_InspectorModels::headers_data()
{
    // The column holds shared pointers, so each model lives as long as its data row and needs no
    // explicit delete.
    QTest::addColumn<QSharedPointer<QAbstractItemModel>>("model");
    QTest::addColumn<QStringList>("titles");

    using Model = QSharedPointer<QAbstractItemModel>;
    QTest::newRow("snapshot") << Model(new SnapshotModel)
                              << QStringList{"Symbols", "Shared", "File Path"};
    QTest::newRow("includes") << Model(new IncludesModel)
                              << QStringList{"Resolved", "Line", "File Paths"};
    QTest::newRow("diagnostics") << Model(new DiagnosticMessagesModel)
                                 << QStringList{"Level", "Line:Column", "Message"};
    QTest::newRow("macros") << Model(new MacrosModel) << QStringList{"Line", "Macro"};
    QTest::newRow("symbols") << Model(new SymbolsModel) << QStringList{"Symbol", "Line"};
    QTest::newRow("tokens") << Model(new TokensModel)
                            << QStringList{"Spelled", "Kind", "Index", "Offset", "Line:Column",
                                           "Bytes/Codepoints", "Generated", "Expanded",
                                           "Whitespace", "Newline"};
    QTest::newRow("project parts") << Model(new ProjectPartsModel)
                                   << QStringList{"Name", "Project File Path"};
    QTest::newRow("working copy") << Model(new WorkingCopyModel)
                                  << QStringList{"Revision", "File Path"};
    QTest::newRow("key value") << Model(new KeyValueModel) << QStringList{"Key", "Value"};
}

// Every model starts empty; only horizontal display headers have a text.
void tst_InspectorModels::headers()
{
    QFETCH(QSharedPointer<QAbstractItemModel>, model);
    QFETCH(QStringList, titles);

    // Nothing has been loaded, so this also shows that a fresh model can be asked for its rows and
    // headers without any data behind it.
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(headerTitles(*model), titles);
    // The sections next to the valid range on both sides: with the three snapshot titles these are
    // 3 and -1. An invalid variant is required, since an empty string would still count as a
    // header.
    QVERIFY(!model->headerData(titles.size(), Qt::Horizontal).isValid());
    QVERIFY(!model->headerData(-1, Qt::Horizontal).isValid());
    QVERIFY(!model->headerData(0, Qt::Vertical).isValid());
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
}

void tst_InspectorModels::snapshotShared()
{
    const Document::Ptr a = parsedDocument("/p/a.cpp", "class A {}; int f();\n");
    const Document::Ptr b = parsedDocument("/p/b.cpp", "int b;\n");
    // "Shared" is decided by comparing fingerprints per file: /p/a.cpp has "same" on both sides
    // and gives Yes, /p/b.cpp has "edited" against "saved" and gives No. The global documents are
    // never parsed, so their content plays no part.
    a->setFingerprint("same");
    b->setFingerprint("edited");
    const Document::Ptr globalB = Document::create("/p/b.cpp");
    globalB->setFingerprint("saved");
    const Document::Ptr globalA = Document::create("/p/a.cpp");
    globalA->setFingerprint("same");

    CPlusPlus::Snapshot global;
    global.insert(globalA);
    global.insert(globalB);
    CPlusPlus::Snapshot edited;
    edited.insert(a);
    edited.insert(b);

    SnapshotModel model;
    // The global snapshot is what load() compares with, so it is set first. It also comes before
    // the spy, which is meant to see the load alone.
    model.setGlobalSnapshot(global);
    LayoutSpy spy(&model);
    model.load(edited);
    QVERIFY(spy.sawOneLayoutChange());
    QCOMPARE(model.rowCount(), 2);

    // Rows are collected by file path, so the checks do not depend on the order in which the
    // snapshot hands out its documents.
    QHash<QString, QStringList> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.insert(text(model, row, SnapshotModel::FilePathColumn),
                    {text(model, row, SnapshotModel::SymbolCountColumn),
                     text(model, row, SnapshotModel::SharedColumn)});
    }
    // The expected count is taken from the document's control and not written as a number, so it
    // follows the parser if that creates more or fewer symbols for this source.
    QCOMPARE(rows.value(QDir::toNativeSeparators("/p/a.cpp")),
             (QStringList{QString::number(a->control()->symbolCount()), "Yes"}));
    QCOMPARE(rows.value(QDir::toNativeSeparators("/p/b.cpp")),
             (QStringList{QString::number(b->control()->symbolCount()), "No"}));
    // Makes sure the two counts differ. With equal counts the checks above could not notice a
    // count shown in the wrong row.
    QVERIFY(a->control()->symbolCount() > b->control()->symbolCount());

    // Now the loaded snapshot is the global one, so each document is compared with itself and must
    // be shared, including /p/b.cpp, which was No before.
    model.load(global);
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(text(model, row, SnapshotModel::SharedColumn), QString("Yes"));
    // The three columns are 0 to 2, so 3 is the first one without an index.
    QVERIFY(!model.index(0, 3).isValid());
    QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
}

void tst_InspectorModels::snapshotIndexOfDocumentIsExact()
{
    CPlusPlus::Snapshot snapshot;
    snapshot.insert(Document::create("/p/one.cpp"));
    snapshot.insert(Document::create("/p/Two.cpp"));
    SnapshotModel model;
    model.load(snapshot);

    // The lookup takes the path as it was inserted, while the cell shows it with native
    // separators. The index returned points at the path column, so its data() can be compared
    // directly.
    const QModelIndex found = model.indexOfDocument("/p/Two.cpp");
    QVERIFY(found.isValid());
    QCOMPARE(found.column(), int(SnapshotModel::FilePathColumn));
    QCOMPARE(found.data().toString(), QDir::toNativeSeparators("/p/Two.cpp"));
    // Each of these differs from the stored path in a single way: letter case, a doubled slash, or
    // the kind of separator. None may match, so callers have to pass the path in the form the
    // document was stored with.
    QVERIFY(!model.indexOfDocument("/p/two.cpp").isValid());
    QVERIFY(!model.indexOfDocument("/p//Two.cpp").isValid());
    QVERIFY(!model.indexOfDocument("\\p\\Two.cpp").isValid());
}

void tst_InspectorModels::includes()
{
    using Include = Document::Include;
    // The line numbers come as 3, 2, 1, 4, so the rows can match the table below only if the model
    // sorts by line. An empty resolved name is what makes an include count as not resolved.
    const QList<Include> includes{
        Include("missing.h", QString(), 3, CPlusPlus::Client::QuotedInclude),
        Include("found.h", "/p/inc/found.h", 2, CPlusPlus::Client::QuotedInclude),
        Include("nowhere/vector", QString(), 1, CPlusPlus::Client::AngleInclude),
        Include("next.h", "/usr/include/next.h", 4, CPlusPlus::Client::NextInclude),
    };

    IncludesModel model;
    LayoutSpy spy(&model);
    model.load(includes);
    QVERIFY(spy.sawOneLayoutChange());

    const QColor green(0, 139, 69);
    const QColor red(205, 38, 38);
    // Quoted includes are shown in quotes, the angle and the "next" kind in angle brackets. An
    // unresolved include keeps the arrow with nothing behind it, so the blank at the end of the
    // text is part of the expected value.
    const struct { QString resolved, line, paths; QColor colour; } expected[] = {
        {"No", "1", "<nowhere/vector> --> ", red},
        {"Yes", "2", "\"found.h\" --> " + QDir::toNativeSeparators("/p/inc/found.h"), green},
        {"No", "3", "\"missing.h\" --> ", red},
        {"Yes", "4", "<next.h> --> " + QDir::toNativeSeparators("/usr/include/next.h"), green},
    };
    QCOMPARE(model.rowCount(), 4);
    for (int row = 0; row < 4; ++row) {
        QCOMPARE(text(model, row, IncludesModel::ResolvedOrNotColumn), expected[row].resolved);
        QCOMPARE(text(model, row, IncludesModel::LineNumberColumn), expected[row].line);
        QCOMPARE(text(model, row, IncludesModel::FilePathsColumn), expected[row].paths);
        // The colour belongs to the whole row: each column is asked, not just the one that says
        // Yes or No.
        for (int column = 0; column < IncludesModel::ColumnCount; ++column)
            QCOMPARE(foreground(model, row, column), expected[row].colour);
    }

    model.clear();
    QCOMPARE(model.rowCount(), 0);
    // One change from load() and one from clear(), so clearing has to signal in the same way as
    // loading.
    QCOMPARE(spy.changed.count(), 2);
}

void tst_InspectorModels::diagnostics_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("levelText");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("warning") << int(Document::DiagnosticMessage::Warning) << "Warning"
                             << QColor(237, 145, 33);
    QTest::newRow("error") << int(Document::DiagnosticMessage::Error) << "Error"
                           << QColor(205, 38, 38);
    QTest::newRow("fatal") << int(Document::DiagnosticMessage::Fatal) << "Fatal"
                           << QColor(139, 0, 0);
    // Level 7 is none of the three named levels. The invalid QColor stands for "no brush at all"
    // and is tested as such in diagnostics().
    QTest::newRow("unknown") << 7 << "" << QColor();
}

void tst_InspectorModels::diagnostics()
{
    QFETCH(int, level);
    QFETCH(QString, levelText);
    QFETCH(QColor, colour);

    DiagnosticMessagesModel model;
    model.load({Document::DiagnosticMessage(level, "/p/a.cpp", 12, 5, "expected ';'")});

    QCOMPARE(text(model, 0, DiagnosticMessagesModel::LevelColumn), levelText);
    QCOMPARE(text(model, 0, DiagnosticMessagesModel::LineColumnNumberColumn), QString("12:5"));
    QCOMPARE(text(model, 0, DiagnosticMessagesModel::MessageColumn), QString("expected ';'"));
    for (int column = 0; column < DiagnosticMessagesModel::ColumnCount; ++column) {
        const QVariant brush = model.data(model.index(0, column), Qt::ForegroundRole);
        // A brush must be there exactly when the row gives a valid colour. The colour is compared
        // after that, because a missing brush would turn into black.
        QCOMPARE(brush.isValid(), colour.isValid());
        if (colour.isValid())
            QCOMPARE(brush.value<QBrush>().color(), colour);
    }
}

void tst_InspectorModels::diagnosticsSortedByLine()
{
    using Message = Document::DiagnosticMessage;
    DiagnosticMessagesModel model;
    LayoutSpy spy(&model);
    model.load({Message(Message::Error, "a", 30, 1, "third"),
                Message(Message::Warning, "a", 2, 1, "first"),
                Message(Message::Fatal, "a", 11, 1, "second")});
    QVERIFY(spy.sawOneLayoutChange());
    QCOMPARE(text(model, 0, DiagnosticMessagesModel::MessageColumn), QString("first"));
    QCOMPARE(text(model, 1, DiagnosticMessagesModel::MessageColumn), QString("second"));
    QCOMPARE(text(model, 2, DiagnosticMessagesModel::MessageColumn), QString("third"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void tst_InspectorModels::macros()
{
    const Document::Ptr document = parsedDocument(
        "/p/a.cpp", "#define LATER 1\n\n#define ADD(a, b) a + b\n#undef LATER\n");
    // The #undef is an entry of its own beside the two definitions, so LATER occurs twice.
    // Stopping here on another count keeps the loop below from reading rows that do not exist.
    QCOMPARE(document->definedMacros().size(), 3);

    MacrosModel model;
    LayoutSpy spy(&model);
    model.load(document->definedMacros());
    QVERIFY(spy.sawOneLayoutChange());

    const QStringList lines{"1", "3", "4"};
    // The #undef entry ends in a blank, since the replacement text that follows the name is empty.
    // That blank is part of what the cell shows.
    const QStringList macros{"#define LATER 1", "#define ADD(a, b) a + b", "#undef LATER "};
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(text(model, row, MacrosModel::LineNumberColumn), lines.at(row));
        QCOMPARE(text(model, row, MacrosModel::MacroColumn), macros.at(row));
        // The tool tip repeats the macro's text and exists in this column alone; the line number
        // cell must give no tool tip.
        const QModelIndex macroCell = model.index(row, MacrosModel::MacroColumn);
        QCOMPARE(macroCell.data(Qt::ToolTipRole).toString(), macros.at(row));
        QVERIFY(!model.index(row, 0).data(Qt::ToolTipRole).isValid());
        for (int column = 0; column < MacrosModel::ColumnCount; ++column)
            QCOMPARE(model.index(row, column).data(Qt::TextAlignmentRole).toInt(), 33);
    }
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

void tst_InspectorModels::symbolNames()
{
    const Document::Ptr document = parsedDocument(
        "/p/a.cpp",
        "namespace N {\n"
        "class C { int m; };\n"
        "}\n"
        "enum { Anonymous };\n"
        "void g()\n"
        "{\n"
        "    { int local; }\n"
        "}\n");

    SymbolsModel model;
    LayoutSpy spy(&model);
    model.load(document);
    QVERIFY(spy.sawOneLayoutChange());

    // The three top-level symbols are the namespace, the enum and the function. They keep the
    // order of the source, and the unnamed enum gets a placeholder text instead of an empty cell.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(text(model, 0, SymbolsModel::SymbolColumn), QString("N"));
    QCOMPARE(text(model, 1, SymbolsModel::SymbolColumn), QString("<no name>"));
    QCOMPARE(text(model, 2, SymbolsModel::SymbolColumn), QString("g"));
    QCOMPARE(text(model, 2, SymbolsModel::LineNumberColumn), QString("5"));

    // Goes down one level at a time, handing each index on as the parent of the next: N, then C,
    // then m. The last one has no children, so its row count is 0.
    const QModelIndex n = model.index(0, 0);
    const QModelIndex c = model.index(0, 0, n);
    QCOMPARE(c.data().toString(), QString("C"));
    QCOMPARE(text(model, 0, SymbolsModel::LineNumberColumn, c), QString("2"));
    QCOMPARE(text(model, 0, SymbolsModel::SymbolColumn, c), QString("m"));
    QCOMPARE(model.rowCount(model.index(0, 0, c)), 0);

    // The function's body and the braces inside it are unnamed blocks.
    QModelIndex block = model.index(2, 0);
    bool sawBlock = false;
    // Follows the last child of each level until a symbol has no children. For g this leads
    // through the function's body and the inner braces to "local", however many blocks lie
    // between. In the end "block" is that innermost symbol, no longer a block.
    while (model.rowCount(block) > 0) {
        const QModelIndex inner = model.index(model.rowCount(block) - 1, 0, block);
        // The index carries the symbol itself as its internal pointer, so the test can ask the
        // symbol for its kind instead of trusting the text shown.
        auto *symbol = static_cast<CPlusPlus::Symbol *>(inner.internalPointer());
        if (symbol->isBlock()) {
            QCOMPARE(inner.data().toString(), QString("<block>"));
            sawBlock = true;
        }
        block = inner;
    }
    // Without this, a tree in which "local" hung directly below g would pass, as the loop checks
    // the text of a block only when it meets one.
    QVERIFY(sawBlock);
    QCOMPARE(block.data().toString(), QString("local"));
    // The same row in the line column: "local" stands on the seventh line of the source. A sibling
    // column is reached through the row and the parent, not through the symbol.
    QCOMPARE(model.index(block.row(), 1, block.parent()).data().toString(), QString("7"));

    // Valid rows are 0 to 2 and valid columns 0 and 1, so these are the nearest positions outside
    // on three sides.
    QVERIFY(!model.index(3, 0).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, 2).isValid());
    QVERIFY(!model.data(n, Qt::ToolTipRole).isValid());
}

// A parent's row is the depth number of its scope in a pre-order walk of
// the scopes, the global namespace counting 0.
void tst_InspectorModels::symbolParents()
{
    const Document::Ptr document = parsedDocument(
        "/p/a.cpp",
        "namespace First { int a; }\n"
        "namespace Second { class Inner { int b; }; }\n"
        "int top;\n");
    SymbolsModel model;
    model.load(document);

    const QModelIndex top = model.index(2, 0);
    QCOMPARE(top.data().toString(), QString("top"));
    // The parent of a top-level symbol is an index for the global namespace, although top-level
    // rows are asked for with an invalid parent. parent() is thus not the plain inverse of index()
    // at this level, and the chain ends one step later.
    const QModelIndex globalIndex = model.parent(top);
    QVERIFY(globalIndex.isValid());
    QCOMPARE(globalIndex.row(), 0);
    QCOMPARE(globalIndex.column(), 0);
    QCOMPARE(globalIndex.internalPointer(), static_cast<void *>(document->globalNamespace()));
    QVERIFY(!model.parent(globalIndex).isValid());

    const QModelIndex second = model.index(1, 0);
    const QModelIndex inner = model.index(0, 0, second);
    // Taken from the line column on purpose: the parent has to be in column 0 whichever column the
    // child is in.
    const QModelIndex b = model.index(0, 1, inner);
    QCOMPARE(b.data().toString(), QString("2"));
    const QModelIndex parentOfB = model.parent(b);
    QCOMPARE(parentOfB.internalPointer(), inner.internalPointer());
    QCOMPARE(parentOfB.column(), 0);
    // global 0, First 1, Second 2, Inner 3
    QCOMPARE(parentOfB.row(), 3);
    // Second is shown at row 1 of the top level, yet as a parent it has row 2. Likewise First is
    // shown at row 0 and has row 1 as the parent of its member. Code that compares rows must know
    // from which of the two calls an index came.
    QCOMPARE(model.parent(inner).row(), 2);
    QCOMPARE(model.parent(model.index(0, 0, model.index(0, 0))).row(), 1);
    QVERIFY(!model.parent(QModelIndex()).isValid());
}

void tst_InspectorModels::symbolsWithoutDocument()
{
    SymbolsModel model;
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());

    model.load(parsedDocument("/p/a.cpp", "int a;\n"));
    QCOMPARE(model.rowCount(), 1);
    // Has to be set up before the load that triggers it. It also works as a check, since Qt Test
    // reports a failure if the announced message does not appear.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("SOFT ASSERT: \"document\""));
    LayoutSpy spy(&model);
    // A null document trips the soft assert but still empties the model, through one ordinary
    // layout change, so no rows of the former document remain.
    model.load(Document::Ptr());
    QVERIFY(spy.sawOneLayoutChange());
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());

    // Filled again first, so that clear() has something to remove.
    model.load(parsedDocument("/p/a.cpp", "int a;\n"));
    model.clear();
    QCOMPARE(model.rowCount(), 0);

    // A document that was never parsed has no symbols.
    model.load(Document::create("/p/empty.cpp"));
    QCOMPARE(model.rowCount(), 0);
}

// An index a view keeps (expanded or current item) points at a symbol of the
// document shown before; once that document is gone, so must be the index.
// Showing the same document again keeps it.
void tst_InspectorModels::symbolsReloadDropsOldIndexes_data()
{
    // "next" names the step taken after the first load: "other" loads another document, "none"
    // clears the model, "same" loads the same document once more.
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("kept");

    QTest::newRow("other document") << "other" << false;
    QTest::newRow("cleared") << "none" << false;
    QTest::newRow("same document") << "same" << true;
}

void tst_InspectorModels::symbolsReloadDropsOldIndexes()
{
    QFETCH(QString, next);
    QFETCH(bool, kept);

    SymbolsModel model;
    Document::Ptr document = parsedDocument("/p/a.cpp", "namespace N {\nclass C { int m; };\n}\n");
    model.load(document);
    const QModelIndex n = model.index(0, 0);
    // Persistent indexes are registered with the model, which can move or invalidate them when its
    // layout changes. The plain index "n" is not used after the reload, as it would not be
    // updated. One index is in column 0 and one in column 1, so both columns are covered.
    const QPersistentModelIndex c(model.index(0, 0, n));
    const QPersistentModelIndex m(model.index(0, 1, c));
    QVERIFY(m.isValid());

    if (next == "same") {
        model.load(document);
    } else {
        // Gives up the test's own reference, which would otherwise keep the old document and its
        // symbols alive past the change.
        document.reset();
        if (next == "none")
            model.clear();
        else
            model.load(parsedDocument("/p/b.cpp", "int x;\nint y;\n"));
    }

    // Validity comes first. An index that was wrongly kept would point at a symbol of the dropped
    // document, so the internal pointers are read in the "same" case alone.
    QCOMPARE(c.isValid(), kept);
    QCOMPARE(m.isValid(), kept);
    QCOMPARE(m.parent().isValid(), kept);
    if (kept)
        QCOMPARE(m.parent().internalPointer(), c.internalPointer());
}

void tst_InspectorModels::tokens()
{
    const Document::Ptr document = parsedDocument("/p/a.cpp",
                                                  "int a;\n  auto s = \"\xc3\xa4\";\n");
    // Offsets count in the preprocessed text.
    const int literalOffset = document->utf8Source().indexOf("\"\xc3\xa4\"");
    // indexOf() gives -1 when the text is not found; stopping here keeps that from becoming the
    // expected offset.
    QVERIFY(literalOffset > 0);
    CPlusPlus::TranslationUnit *unit = document->translationUnit();

    TokensModel model;
    LayoutSpy spy(&model);
    model.load(unit);
    QVERIFY(spy.sawOneLayoutChange());
    QCOMPARE(model.rowCount(), int(unit->tokenCount()));

    // Stays -1 if no string literal turns up, and the check after the loop then fails instead of
    // asking for a row that does not exist.
    int row = -1;
    for (int i = 0; i < model.rowCount(); ++i) {
        if (text(model, i, TokensModel::KindColumn) == "T_STRING_LITERAL")
            row = i;
    }
    QVERIFY(row > 0);
    // The literal is a quoted letter of two bytes: with its quotes that makes 4 bytes but 3 code
    // points, hence "4/3", while the spelling is shown without quotes. In the second line two
    // blanks, "auto", a blank, "s", a blank, "=" and a blank take 11 columns, so it starts at 12.
    // The blank before it makes Whitespace Yes, and not being first on its line makes Newline No.
    const QStringList expected{"\xc3\xa4", "T_STRING_LITERAL", QString::number(row),
                               QString::number(literalOffset),
                               "2:12", "4/3", "No", "No", "Yes", "No"};
    QStringList cells;
    for (int column = 0; column < TokensModel::ColumnCount; ++column)
        cells.append(text(model, row, column));
    QCOMPARE(cells, expected);

    // "auto" starts its line behind two blanks.
    const int autoRow = row - 3;
    // The tokens "auto", "s", "=" and the literal follow one another, which puts "auto" three rows
    // above the literal.
    QCOMPARE(text(model, autoRow, TokensModel::SpelledColumn), QString("auto"));
    QCOMPARE(text(model, autoRow, TokensModel::LineColumnNumberColumn), QString("2:3"));
    QCOMPARE(text(model, autoRow, TokensModel::NewlineColumn), QString("Yes"));
    QCOMPARE(text(model, autoRow, TokensModel::IndexColumn), QString::number(autoRow));
    QCOMPARE(model.index(autoRow, 9).data(Qt::TextAlignmentRole).toInt(), 33);

    // The tokens of a macro's replacement are marked, the others not.
    const Document::Ptr expanding = parsedDocument("/p/b.cpp", "#define SEVEN 7\nint x = SEVEN;\n");
    // Loads a second unit into the same model. The rows found before belong to the first unit and
    // are not used again.
    model.load(expanding->translationUnit());
    int seven = -1;
    for (int i = 0; i < model.rowCount(); ++i) {
        if (text(model, i, TokensModel::SpelledColumn) == "7")
            seven = i;
    }
    QVERIFY(seven > 0);
    QCOMPARE(text(model, seven, TokensModel::ExpandedColumn), QString("Yes"));
    // The order is "x", "=", "7", so two rows up is the declared name, which was written in the
    // source and must not be marked as expanded.
    QCOMPARE(text(model, seven - 2, TokensModel::SpelledColumn), QString("x"));
    QCOMPARE(text(model, seven - 2, TokensModel::ExpandedColumn), QString("No"));
    QCOMPARE(text(model, seven - 2, TokensModel::GeneratedColumn), QString("No"));
}

void tst_InspectorModels::tokensNullAndEmptyUnit()
{
    TokensModel model;
    model.load(parsedDocument("/p/a.cpp", "int a;\n")->translationUnit());
    const int rows = model.rowCount();
    QVERIFY(rows > 0);

    LayoutSpy spy(&model);
    // A null unit is ignored: the rows stay and no signal is sent. This differs from SymbolsModel,
    // which empties itself for a null document.
    model.load(nullptr);
    QCOMPARE(model.rowCount(), rows);
    QCOMPARE(spy.about.count(), 0);
    QCOMPARE(spy.changed.count(), 0);

    model.load(Document::create("/p/unparsed.cpp")->translationUnit());
    QCOMPARE(model.rowCount(), 0);
    // Still exactly one change, because the null load before it added none to the counts.
    QVERIFY(spy.sawOneLayoutChange());
}

void tst_InspectorModels::projectParts()
{
    const CppTools::ProjectPart::Ptr shared = projectPart("core", "/p/core.pro");
    const CppTools::ProjectPart::Ptr app = projectPart("app", "/p/app/app.pro");
    const CppTools::ProjectPart::Ptr unnamed = projectPart(QString(), "/p/tool.pro");
    CppTools::ProjectInfo first;
    first.appendProjectPart(shared);
    first.appendProjectPart(app);
    CppTools::ProjectInfo second;
    second.appendProjectPart(unnamed);
    // "core" is in both projects. Four parts are appended in total but three rows are expected, in
    // the order of first appearance: core, app, and the unnamed one.
    second.appendProjectPart(shared);

    ProjectPartsModel model;
    // Before any load there is no current part, and asking for it must give an invalid index.
    QVERIFY(!model.currentEditorPartIndex().isValid());
    LayoutSpy spy(&model);
    model.load({first, second}, shared);
    QVERIFY(spy.sawOneLayoutChange());

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(text(model, 0, ProjectPartsModel::PartNameColumn), QString("core"));
    QCOMPARE(text(model, 1, ProjectPartsModel::PartFilePathColumn),
             QDir::toNativeSeparators("/p/app/app.pro"));
    QCOMPARE(text(model, 2, ProjectPartsModel::PartNameColumn), QString());
    // The user role gives the part's id: project file, a blank and the name. Without a name the id
    // is the project file alone, with no blank at its end. The role works in either column.
    QCOMPARE(model.index(1, 0).data(Qt::UserRole).toString(), QString("/p/app/app.pro app"));
    QCOMPARE(model.index(2, 1).data(Qt::UserRole).toString(), QString("/p/tool.pro"));

    const QModelIndex current = model.currentEditorPartIndex();
    QCOMPARE(current.row(), 0);
    QCOMPARE(current.column(), 1);

    QCOMPARE(model.projectPartById("/p/app/app.pro app"), app);
    QCOMPARE(model.projectPartById("/p/tool.pro"), unnamed);
    // The id has to match as a whole. This project file alone is no id, because the part in it has
    // a name, whereas "/p/tool.pro" just above is the full id of the unnamed part.
    QVERIFY(!model.projectPartById("/p/app/app.pro").data());
    QVERIFY(!model.projectPartById(QString()).data());
}

void tst_InspectorModels::projectPartsWithoutCurrentPart()
{
    CppTools::ProjectInfo info;
    info.appendProjectPart(projectPart("app", "/p/app.pro"));
    ProjectPartsModel model;
    // Starts with a valid current part, so the checks below show that a later load drops it and
    // does not keep the old one.
    model.load({info}, info.projectParts().first());
    QVERIFY(model.currentEditorPartIndex().isValid());

    // An equal part that is another object is not the editor's part.
    model.load({info}, projectPart("app", "/p/app.pro"));
    QCOMPARE(model.rowCount(), 1);
    QVERIFY(!model.currentEditorPartIndex().isValid());
    // With a null current part no row may be taken for the editor's part, though the model still
    // has one.
    model.load({info}, CppTools::ProjectPart::Ptr());
    QVERIFY(!model.currentEditorPartIndex().isValid());
}

void tst_InspectorModels::workingCopy()
{
    CppTools::WorkingCopy workingCopy;
    workingCopy.insert("/p/a.cpp", "int a;", 4);
    workingCopy.insert("/p/B.h", "#pragma once", 1);

    WorkingCopyModel model;
    LayoutSpy spy(&model);
    model.load(workingCopy);
    QVERIFY(spy.sawOneLayoutChange());
    QCOMPARE(model.rowCount(), 2);

    // Rows are looked up by file, so the test does not depend on the order in which the working
    // copy lists its entries.
    const QModelIndex a = model.indexOfFile("/p/a.cpp");
    QVERIFY(a.isValid());
    QCOMPARE(a.column(), 1);
    QCOMPARE(a.data().toString(), QString("/p/a.cpp"));
    QCOMPARE(text(model, a.row(), WorkingCopyModel::RevisionColumn), QString("4"));
    // The user role hands out the file's source as bytes. It is read here from the revision column
    // and below from the path column, so the role must not depend on the column.
    QCOMPARE(model.index(a.row(), 0).data(Qt::UserRole).toByteArray(), QByteArray("int a;"));
    QCOMPARE(model.indexOfFile("/p/B.h").data(Qt::UserRole).toByteArray(),
             QByteArray("#pragma once"));
    // "b.h" differs from the stored "B.h" in case and the other path in a doubled slash. As in the
    // snapshot model, the match is exact.
    QVERIFY(!model.indexOfFile("/p/b.h").isValid());
    QVERIFY(!model.indexOfFile("/p//a.cpp").isValid());

    // There is no clear() in this test; loading an empty working copy is how the rows are removed.
    model.load(CppTools::WorkingCopy());
    QCOMPARE(model.rowCount(), 0);
}

void tst_InspectorModels::keyValue()
{
    KeyValueModel model;
    LayoutSpy spy(&model);
    // "Path" is given twice. Both pairs must stay, at rows 0 and 2, so the list is shown as given
    // and neither merged nor sorted by key.
    model.load({{"Path", "/p/a.cpp"}, {"Revision", "2"}, {"Path", "again"}});
    QVERIFY(spy.sawOneLayoutChange());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(text(model, 1, KeyValueModel::KeyColumn), QString("Revision"));
    QCOMPARE(text(model, 1, KeyValueModel::ValueColumn), QString("2"));
    QCOMPARE(text(model, 2, KeyValueModel::ValueColumn), QString("again"));
    QVERIFY(!model.index(0, 0).data(Qt::ToolTipRole).isValid());
    model.clear();
    QCOMPARE(model.rowCount(), 0);
}

// A core application is enough here, as the models are read directly without a view, and brushes
// and colours are plain values.
QTEST_GUILESS_MAIN(tst_InspectorModels)

#include "tst_inspectormodels.moc"
