/*
 * Checks how BaseTreeView sizes, stores and restores its columns, along with its selection,
 * editor, model links and progress indicator. The settings hold a flat list of column and width
 * pairs; a drag adds a pair, a click on the header takes it away and switches between content
 * width and a narrow one. A message handler gathers the messages of a test, so that failed soft
 * asserts can be compared by their condition text. WatchModel plays the debugger's part, and
 * ShownView puts it under a visible view for tests of geometry and mouse events.
 */
#include <utils/basetreeview.h>
#include <utils/progressindicator.h>
#include <utils/treemodel.h>

#include <QHeaderView>
#include <QLabel>
#include <QMetaMethod>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace Utils;

// A message handler is a plain function without a context pointer, so what it gathers has to live
// at file level. init() empties the list.
static QStringList s_messages;

static void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    s_messages.append(message);
}

static QStringList softAssertConditions()
{
    static const QRegularExpression pattern("^SOFT ASSERT: \"(.*)\" in file .*, line \\d+$");
    QStringList conditions;
    for (const QString &message : qAsConst(s_messages)) {
        const QRegularExpressionMatch match = pattern.match(message);
        if (match.hasMatch())
            conditions.append(match.captured(1));
    }
    return conditions;
}

// A model as the debugger's have them: it may ask for a column adjustment
// and names extra rows to measure.
class WatchModel : public TreeModel
{
    Q_OBJECT

public:
    WatchModel()
    {
        setHeader({"Name", "Value", "Type", "Address"});
        for (int row = 0; row < 3; ++row) {
            auto item = new TreeItem({QString("name%1").arg(row), "1", "int", "0x0"});
            rootItem()->appendChild(item);
        }
        rootItem()->child(0)->appendChild(
            new TreeItem({"hidden", QString(60, QLatin1Char('w')), "long", "0x1"}));
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The view asks the model as a whole, with an invalid index. While extraRows is empty the
        // base class answers, as for a model that names no rows.
        if (!index.isValid() && role == BaseTreeView::ColumnWidthIndexesRole && !extraRows.isEmpty())
            return QVariant::fromValue(extraRows);
        return TreeModel::data(index, role);
    }

    // isSignalConnected() is protected in QObject, so this check has to sit in the model. False
    // means that neither signal has a receiver left.
    bool hasListeners() const
    {
        return isSignalConnected(QMetaMethod::fromSignal(&WatchModel::columnAdjustmentRequested))
                || isSignalConnected(QMetaMethod::fromSignal(&TreeModel::requestExpansion));
    }

    QModelIndexList extraRows;

signals:
    // BaseTreeView cannot know this class, so it must find the signal by name; a new name here
    // would cut the link.
    void columnAdjustmentRequested();
};

// A view on screen over a fresh model, bound to the given settings if any.
struct ShownView
{
    explicit ShownView(QSettings *settings)
    {
        if (settings)
            view.setSettings(settings, "Test.View");
        view.setModel(&model);
        view.resize(600, 300);
        view.show();
    }

    // Declared before the view, so it is destroyed after it and the view does not outlive its
    // model.
    WatchModel model;
    BaseTreeView view;
};

// init() and cleanup() run around each test function, and around each data row, so no test sees
// the settings or messages of another.
class tst_BaseTreeView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void restoresStoredWidths();
    void badStoredWidths_data();
    void badStoredWidths();
    void onlyDraggedWidthsAreStored();
    void adjustColumns();
    void writingDropsBadPairs();
    void contentWidthIsBounded();
    void toggleByHeaderClick();
    void pressBelowRowsToggles();
    void modelConnections();
    void selectedOrCurrentRows();
    void duplicatedSettings();
    void editorShowsText();
    void progressIndicator();

private:
    QVariantList storedColumns();
    void drag(BaseTreeView *view, int section, int size);

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<QSettings> m_settings;
    QtMessageHandler m_previousHandler = nullptr;
};

void tst_BaseTreeView::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_settings.reset(new QSettings(m_dir->filePath("settings.ini"), QSettings::IniFormat));
    s_messages.clear();
    m_previousHandler = qInstallMessageHandler(collectMessages);
}

void tst_BaseTreeView::cleanup()
{
    qInstallMessageHandler(m_previousHandler);
    // QSettings may still write to its file when destroyed, so it has to go before the folder.
    m_settings.reset();
    m_dir.reset();
}

QVariantList tst_BaseTreeView::storedColumns()
{
    m_settings->sync();
    // Reads through a second object after sync(), so the check covers what the view has handed
    // over to the settings, not its own memory.
    QSettings reread(m_settings->fileName(), QSettings::IniFormat);
    QVariantList list;
    for (const QVariant &value : reread.value("Test.View/Columns").toList())
        list.append(value.toInt());
    return list;
}

// What a drag on the header's divider amounts to: a move with the left button
// down over the header, then the resize.
void tst_BaseTreeView::drag(BaseTreeView *view, int section, int size)
{
    // The view tells a drag from a resize in code by this move: no button has changed, but the
    // left one is held. It counts for the resize that follows, not for later ones.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->header()->viewport(), &move);
    view->header()->resizeSection(section, size);
}

void tst_BaseTreeView::restoresStoredWidths()
{
    m_settings->setValue("Test.View/Columns", QVariantList{0, 120, 2, 80});
    BaseTreeView view;
    view.setSettings(m_settings.data(), "Test.View");
    WatchModel model;
    // The widths are applied by now: column 0 gets 120 and column 2 gets 80, while 1 and 3 have no
    // pair and keep the default.
    view.setModel(&model);
    const int defaultSize = view.header()->defaultSectionSize();
    QCOMPARE(view.header()->sectionSize(0), 120);
    QCOMPARE(view.header()->sectionSize(1), defaultSize);
    QCOMPARE(view.header()->sectionSize(2), 80);
    QCOMPARE(view.header()->sectionSize(3), defaultSize);
    QVERIFY(softAssertConditions().isEmpty());
}

void tst_BaseTreeView::badStoredWidths_data()
{
    QTest::addColumn<QVariantList>("stored");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<int>("restoredColumn0");

    const QString badColumn = "column >= 0 && column < 20";
    const QString badWidth = "width > 0 && width < 10000";
    // Five values: 25 is past the column limit, column 1 has width 0, and the 3 without a partner
    // counts as having a width of 0. Nothing is left for column 0, hence -1, which means the
    // default size.
    QTest::newRow("odd-length") << QVariantList{25, 100, 1, 0, 3}
                                << QStringList{"l.size() % 2 == 0", badColumn, badWidth, badWidth}
                                << -1;
    QTest::newRow("negative-column") << QVariantList{-1, 50, 0, 70} << QStringList{badColumn} << 70;
    QTest::newRow("huge-width") << QVariantList{0, 10000} << QStringList{badWidth} << -1;
    QTest::newRow("later-pair-wins") << QVariantList{0, 50, 0, 60} << QStringList() << 60;
    QTest::newRow("later-smaller-pair-wins") << QVariantList{0, 60, 0, 50} << QStringList() << 50;
    // As a hand-edited settings file holds them.
    QTest::newRow("numbers-as-text") << QVariantList{"0", "65"} << QStringList() << 65;
    // Text that is no number converts to 0, which is a valid column but not a valid width, so one
    // condition fails.
    QTest::newRow("not-numbers") << QVariantList{"x", "y"} << QStringList{badWidth} << -1;
}

void tst_BaseTreeView::badStoredWidths()
{
    QFETCH(QVariantList, stored);
    QFETCH(QStringList, conditions);
    QFETCH(int, restoredColumn0);

    m_settings->setValue("Test.View/Columns", stored);
    BaseTreeView view;
    view.setSettings(m_settings.data(), "Test.View");
    QCOMPARE(softAssertConditions(), conditions);
    WatchModel model;
    view.setModel(&model);
    const int defaultSize = view.header()->defaultSectionSize();
    QCOMPARE(view.header()->sectionSize(0), restoredColumn0 == -1 ? defaultSize : restoredColumn0);
    for (int column = 1; column < 4; ++column)
        QCOMPARE(view.header()->sectionSize(column), defaultSize);
}

void tst_BaseTreeView::onlyDraggedWidthsAreStored()
{
    BaseTreeView view;
    view.setSettings(m_settings.data(), "Test.View");
    WatchModel model;
    view.setModel(&model);

    view.header()->resizeSection(2, 77);
    QCOMPARE(storedColumns(), QVariantList());
    drag(&view, 1, 150);
    QCOMPARE(storedColumns(), QVariantList({1, 150}));
    drag(&view, 0, 90);
    QCOMPARE(storedColumns(), QVariantList({0, 90, 1, 150}));
    view.header()->resizeSection(3, 55);
    QCOMPARE(storedColumns(), QVariantList({0, 90, 1, 150}));

    // Without settings the view still works but stores nothing.
    BaseTreeView unbound;
    unbound.setModel(&model);
    drag(&unbound, 1, 44);
    QCOMPARE(unbound.header()->sectionSize(1), 44);
    QVERIFY(softAssertConditions().isEmpty());
}

void tst_BaseTreeView::adjustColumns()
{
    ShownView shown(m_settings.data());
    BaseTreeView &view = shown.view;
    WatchModel &model = shown.model;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    drag(&view, 1, 150);

    const QFontMetrics fm = view.fontMetrics();
    // The expected widths follow one rule: the larger of header text plus two letters m, and the
    // widest cell text plus 10.
    const int m2 = 2 * fm.horizontalAdvance(QLatin1Char('m'));
    emit model.columnAdjustmentRequested();
    QCOMPARE(view.header()->sectionSize(1), 150);
    QCOMPARE(view.header()->sectionSize(0),
             qMax(fm.horizontalAdvance("Name") + m2, fm.horizontalAdvance("name2") + 10));
    QCOMPARE(view.header()->sectionSize(2),
             qMax(fm.horizontalAdvance("Type") + m2, fm.horizontalAdvance("int") + 10));

    // Rows the model names count even when they are not visible; child rows of
    // column 0 get one indentation per ancestor.
    const QModelIndex hidden = model.index(0, 0, model.index(0, 0));
    model.extraRows = {hidden};
    emit model.columnAdjustmentRequested();
    QCOMPARE(view.header()->sectionSize(2),
             qMax(fm.horizontalAdvance("Type") + m2, fm.horizontalAdvance("long") + 10));
    QCOMPARE(view.header()->sectionSize(0),
             qMax(fm.horizontalAdvance("Name") + m2,
                  qMax(fm.horizontalAdvance("name2") + 10,
                       fm.horizontalAdvance("hidden") + 10 + view.indentation())));
    QCOMPARE(view.header()->sectionSize(1), 150);
    QCOMPARE(storedColumns(), QVariantList({1, 150}));
}

// Pairs the model cannot show, or widths no one can use, are not stored again.
void tst_BaseTreeView::writingDropsBadPairs()
{
    // Column 10 passes the limit of 20 on reading, though the model has four columns; it is caught
    // when the pairs are written.
    m_settings->setValue("Test.View/Columns", QVariantList{10, 100});
    BaseTreeView view;
    view.setSettings(m_settings.data(), "Test.View");
    WatchModel model;
    view.setModel(&model);
    QVERIFY(softAssertConditions().isEmpty());

    const QString badColumn = "column >= 0 && column < q->model()->columnCount()";
    drag(&view, 1, 150);
    QCOMPARE(storedColumns(), QVariantList({1, 150}));
    QCOMPARE(softAssertConditions(), QStringList{badColumn});
    // 10000 is the first width past the limit, so this drag changes the header but not the
    // settings.
    drag(&view, 2, 10000);
    QCOMPARE(storedColumns(), QVariantList({1, 150}));
    // Messages add up over both drags. The second one fails for the width of column 2 and then
    // again for column 10, which the view still holds and tries once more.
    QCOMPARE(softAssertConditions(),
             QStringList({badColumn, "width > 0 && width < 10000", badColumn}));
}

// Past the first 100 rows only the rows the model names are measured, each alone.
void tst_BaseTreeView::contentWidthIsBounded()
{
    ShownView shown(m_settings.data());
    BaseTreeView &view = shown.view;
    WatchModel &model = shown.model;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Makes 150 rows. Row 111 comes right after the named row 110 and row 120 lies further on; if
    // either were measured, its 80 letters would show in column 2.
    for (int row = 3; row < 150; ++row) {
        const bool wide = row == 111 || row == 120;
        model.rootItem()->appendChild(new TreeItem({"n", "1", wide ? QString(80, 'w') : "int", "0"}));
    }
    model.extraRows = {model.index(110, 0)};
    emit model.columnAdjustmentRequested();
    const QFontMetrics fm = view.fontMetrics();
    QCOMPARE(view.header()->sectionSize(2),
             qMax(fm.horizontalAdvance("Type") + 2 * fm.horizontalAdvance(QLatin1Char('m')),
                  fm.horizontalAdvance("int") + 10));
}

void tst_BaseTreeView::toggleByHeaderClick()
{
    ShownView shown(m_settings.data());
    BaseTreeView &view = shown.view;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    drag(&view, 2, 200);
    QCOMPARE(storedColumns(), QVariantList({2, 200}));

    const QFontMetrics fm = view.fontMetrics();
    const int content = qMax(fm.horizontalAdvance("Type") + 2 * fm.horizontalAdvance(QLatin1Char('m')),
                             fm.horizontalAdvance("int") + 10);
    const int narrow = qMax(10 * fm.horizontalAdvance(QLatin1Char('x')), fm.horizontalAdvance("Type"));
    QHeaderView *header = view.header();
    // Clicks mid-section, as a press near an edge would grab the resize handle instead.
    auto clickSection = [header](int section) {
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(x, header->height() / 2));
    };

    // 200 is not the content width, so the first click goes there and also removes the user's
    // width from the settings.
    clickSection(2);
    QCOMPARE(header->sectionSize(2), content);
    QCOMPARE(storedColumns(), QVariantList());
    // Now the width equals the content width, so the click picks the narrow one: ten letters x or
    // the header text, whichever is larger.
    clickSection(2);
    QCOMPARE(header->sectionSize(2), narrow);
    clickSection(2);
    QCOMPARE(header->sectionSize(2), content);
    QCOMPARE(storedColumns(), QVariantList());

    // A header text wider than ten letters is the narrow width.
    const QString longTitle = "An address column with a long title";
    shown.model.setHeader({"Name", longTitle, "Type", "Address"});
    const int longContent = fm.horizontalAdvance(longTitle) + 2 * fm.horizontalAdvance(QLatin1Char('m'));
    // The toggle goes by the current size, not by a count of clicks: starting at the content
    // width, one click is enough to get the narrow one.
    header->resizeSection(1, longContent);
    clickSection(1);
    QCOMPARE(header->sectionSize(1), fm.horizontalAdvance(longTitle));
}

void tst_BaseTreeView::pressBelowRowsToggles()
{
    ShownView shown(nullptr);
    BaseTreeView &view = shown.view;
    WatchModel &model = shown.model;
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QHeaderView *header = view.header();
    const int before = header->sectionSize(1);
    const int x = header->sectionViewportPosition(1) + 5;

    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, view.visualRect(model.index(1, 1)).center().y()));
    QCOMPARE(header->sectionSize(1), before);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton);

    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(x, view.viewport()->height() - 5));
    QVERIFY(header->sectionSize(1) != before);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton);

    // Right of the last column there is nothing to toggle.
    header->setStretchLastSection(false);
    // Four columns of 40 end at 160, so x = 300 has no column under it. With the last section
    // stretched, it would.
    for (int column = 0; column < 4; ++column)
        header->resizeSection(column, 40);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 280));
    for (int column = 0; column < 4; ++column)
        QCOMPARE(header->sectionSize(column), 40);
}

void tst_BaseTreeView::modelConnections()
{
    BaseTreeView view;
    WatchModel first;
    WatchModel second;
    view.setModel(&first);
    QVERIFY(first.hasListeners());

    first.rootItem()->child(0)->expand();
    QVERIFY(view.isExpanded(first.index(0, 0)));

    view.setModel(&second);
    QVERIFY(!first.hasListeners());
    QVERIFY(second.hasListeners());

    QStandardItemModel plain;
    plain.appendRow(new QStandardItem("x"));
    view.setModel(&plain);
    QVERIFY(!second.hasListeners());
    view.setModel(nullptr);
    // A connect by name to a signal that plain lacks would print a warning, so the view must find
    // out first whether a model has it.
    QVERIFY(s_messages.isEmpty());
}

void tst_BaseTreeView::selectedOrCurrentRows()
{
    BaseTreeView view;
    QVERIFY(view.selectedOrCurrentRows().isEmpty());
    WatchModel model;
    view.setModel(&model);
    QVERIFY(view.selectedOrCurrentRows().isEmpty());

    // NoUpdate moves the current index without selecting, so the fallback is used, and it keeps
    // column 1.
    view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::NoUpdate);
    QCOMPARE(view.selectedOrCurrentRows(), QModelIndexList{model.index(2, 1)});

    view.selectionModel()->select(model.index(0, 2), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QModelIndexList rows = view.selectedOrCurrentRows();
    // The order of selected rows is not fixed. With a selection the current index no longer
    // counts, and rows are given by column 0.
    std::sort(rows.begin(), rows.end());
    QCOMPARE(rows, QModelIndexList({model.index(0, 0), model.index(1, 0)}));
}

void tst_BaseTreeView::duplicatedSettings()
{
    QSettings other(m_dir->filePath("other.ini"), QSettings::IniFormat);
    other.setValue("Other/Columns", QVariantList{1, 66});
    BaseTreeView view;
    view.setSettings(m_settings.data(), "Test.View");
    // The second call trips the assert but still takes effect: the width 66 below comes from the
    // new settings.
    view.setSettings(&other, "Other");
    QCOMPARE(softAssertConditions(), QStringList{"!d->m_settings"});
    QVERIFY(s_messages.last().startsWith("DUPLICATED setSettings"));
    WatchModel model;
    view.setModel(&model);
    QCOMPARE(view.header()->sectionSize(1), 66);
}

void tst_BaseTreeView::editorShowsText()
{
    BaseTreeView view;
    WatchModel model;
    view.setModel(&model);
    // Declared before the editor, so the editor goes first; the other way round parent would
    // delete its child and the pointer would delete it again.
    QWidget parent;
    QScopedPointer<QWidget> editor(view.itemDelegate()->createEditor(&parent, QStyleOptionViewItem(),
                                                                     model.index(1, 0)));
    auto label = qobject_cast<QLabel *>(editor.data());
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), &parent);
    QCOMPARE(label->text(), QString("name1"));
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

static QList<ProgressIndicator *> indicators(QWidget *widget)
{
    QList<ProgressIndicator *> result;
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        if (auto indicator = dynamic_cast<ProgressIndicator *>(child))
            result.append(indicator);
    }
    return result;
}

void tst_BaseTreeView::progressIndicator()
{
    BaseTreeView view;
    view.hideProgressIndicator();
    QVERIFY(indicators(&view).isEmpty());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.showProgressIndicator();
    QCOMPARE(indicators(&view).size(), 1);
    ProgressIndicator *indicator = indicators(&view).first();
    QCOMPARE(indicator->indicatorSize(), ProgressIndicator::Big);
    QVERIFY(indicator->isVisible());
    // Hiding keeps the object: the pointer is used again below, and the next show finds it instead
    // of making a second one.
    view.hideProgressIndicator();
    QVERIFY(!indicator->isVisible());
    view.showProgressIndicator();
    QCOMPARE(indicators(&view).size(), 1);
}

QTEST_MAIN(tst_BaseTreeView)

#include "tst_basetreeview.moc"
