/*
 * Sends key, wheel, mouse and focus events to the item views and the tree combo box, then checks
 * the signals, current indexes and visibility that result. The delegate tests instead paint into
 * images and compare pixels or size hints with QStyledItemDelegate. Small models come from
 * listModel() and groupedModel(), and GroupedCombo joins the latter with an expanded combo box.
 * Tests that depend on real geometry or paint events first show the widget and wait until it is
 * exposed. Each test builds its own widgets and models, so none depends on another having run.
 */
#include <testlib/paintcounter.h>

#include <utils/itemviews.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using namespace Utils;

// Lets the modifiers be stored in a QVariant, as a test data column requires.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

static QStandardItemModel *listModel(QObject *parent)
{
    // The parent owns the model; callers pass the view itself, so the two go together.
    auto model = new QStandardItemModel(parent);
    for (const QString &text : QStringList{"one", "two", "three"})
        model->appendRow(new QStandardItem(text));
    return model;
}

// Group headings that cannot be chosen, each with two choosable entries.
static QStandardItemModel *groupedModel(QObject *parent)
{
    auto model = new QStandardItemModel(parent);
    for (const QString &group : QStringList{"g1", "g2"}) {
        auto heading = new QStandardItem(group);
        // Replaces the default flags. Without Qt::ItemIsSelectable the heading is shown enabled
        // but cannot be chosen, which is what the key and wheel tests expect to be skipped.
        heading->setFlags(Qt::ItemIsEnabled);
        heading->appendRow(new QStandardItem(group + "a"));
        heading->appendRow(new QStandardItem(group + "b"));
        model->appendRow(heading);
    }
    return model;
}

// A tree combo box over the grouped model, all groups expanded in its popup.
struct GroupedCombo
{
    GroupedCombo()
    {
        // The model has to be set before expandAll(), which acts on the rows present at that time.
        combo.setModel(groupedModel(&combo));
        // The cast is unchecked and relies on the combo box using a tree as its view.
        view = static_cast<QTreeView *>(combo.view());
        view->expandAll();
    }

    QModelIndex group(int row) const { return combo.model()->index(row, 0); }
    // Both numbers count from zero within their parent: entry(1, 0) is "g2a", the first child of
    // the second heading.
    QModelIndex entry(int groupRow, int row) const { return combo.model()->index(row, 0, group(groupRow)); }

    TreeViewComboBox combo;
    // Belongs to the combo box and is valid as long as that is.
    QTreeView *view;
};

// Paints one item off screen, so that two delegates can be compared pixel by pixel without a view.
static QImage render(QStyledItemDelegate *delegate, const QModelIndex &index)
{
    QImage image(300, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    // Without this state the style would draw the item in its disabled colours.
    option.state = QStyle::State_Enabled;
    option.font = QApplication::font();
    // The option does not derive its metrics from the font, so both must be set together for
    // layout and drawing to agree.
    option.fontMetrics = QFontMetrics(option.font);
    delegate->paint(&painter, option, index);
    return image;
}

// A styled delegate whose item text gets a suffix: the size an annotated item
// should have.
class AppendingDelegate : public QStyledItemDelegate
{
public:
    explicit AppendingDelegate(const QString &suffix) : m_suffix(suffix) {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills in the item's text and would overwrite a suffix added before it.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text += m_suffix;
    }

private:
    QString m_suffix;
};

class tst_ItemViews : public QObject
{
    Q_OBJECT

private slots:
    void returnActivates_data();
    void returnActivates();
    void returnWhileEditing();
    void navigationTreeView();
    void navigationFocus_data();
    void navigationFocus();
    void comboBoxKeys();
    void comboBoxWheel();
    void comboBoxPopupStaysOpenBesideItems();
    void comboBoxExpandsBeforeUse_data();
    void comboBoxExpandsBeforeUse();
    void annotatedDelegate();
    void annotationPlace_data();
    void annotationPlace();
};

void tst_ItemViews::returnActivates_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("consumed");

    // Three views with four key combinations each give twelve rows. Only the keys without a
    // modifier are to be consumed; Enter on the keypad carries Qt::KeypadModifier and is left to
    // the base view.
    for (const QString &view : QStringList{"tree", "list", "listwidget"}) {
        QTest::addRow("%s-return", qPrintable(view)) << view << int(Qt::Key_Return)
                                                     << Qt::KeyboardModifiers() << true;
        QTest::addRow("%s-enter", qPrintable(view)) << view << int(Qt::Key_Enter)
                                                    << Qt::KeyboardModifiers() << true;
        QTest::addRow("%s-keypad-enter", qPrintable(view))
            << view << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
        QTest::addRow("%s-shift-return", qPrintable(view))
            << view << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    }
}

// The base views ignore Return and Enter after their own handling; the
// activation described here takes the key.
void tst_ItemViews::returnActivates()
{
    QFETCH(QString, view);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, consumed);

    QScopedPointer<QAbstractItemView> widget;
    if (view == "tree") {
        widget.reset(new TreeView);
        widget->setModel(listModel(widget.data()));
    } else if (view == "list") {
        widget.reset(new ListView);
        widget->setModel(listModel(widget.data()));
    } else {
        // A list widget brings its own model, so it is filled with items instead of being given
        // one.
        auto listWidget = new ListWidget;
        listWidget->addItems({"one", "two", "three"});
        widget.reset(listWidget);
    }
    QSignalSpy spy(widget.data(), &QAbstractItemView::activated);
    // A new event starts as accepted, so a false result means that the view ignored it.
    auto press = [&] {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(widget.data(), &event);
        return event.isAccepted();
    };

    // Without a current index the key goes to the base view.
    QVERIFY(!press());
    QCOMPARE(spy.count(), 0);

    // The middle row, so that activating the first or last one by mistake would show.
    widget->setCurrentIndex(widget->model()->index(1, 0));
    QCOMPARE(press(), consumed);
    // For keys that are not consumed, the signal count says nothing: the base view can emit
    // activated() itself and still ignore the key.
    if (consumed) {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toModelIndex(), widget->model()->index(1, 0));
        // Activation must not open an editor on the item as well.
        QVERIFY(!widget->findChild<QLineEdit *>());
    }
}

void tst_ItemViews::returnWhileEditing()
{
    TreeView view;
    view.setModel(listModel(&view));
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QSignalSpy spy(&view, &QAbstractItemView::activated);
    view.setCurrentIndex(view.model()->index(0, 0));
    view.edit(view.currentIndex());
    // Makes sure that editing has begun; otherwise the missing signal at the end would prove
    // nothing.
    QVERIFY(view.findChild<QLineEdit *>());
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Sent to the view and not to the editor, so it reaches the view's own key handling while an
    // item is being edited.
    QApplication::sendEvent(&view, &press);
    QCOMPARE(spy.count(), 0);
}

void tst_ItemViews::navigationTreeView()
{
    // The indentation depends on the style, so a plain tree supplies the reference. A value of 20
    // would give 20 * 9 / 10 = 18.
    const int plainIndentation = QTreeView().indentation();
    NavigationTreeView view;
    QCOMPARE(view.indentation(), plainIndentation * 9 / 10);
    QVERIFY(view.isHeaderHidden());
    QCOMPARE(view.frameStyle(), int(QFrame::NoFrame));
    QCOMPARE(view.textElideMode(), Qt::ElideNone);
    QVERIFY(view.uniformRowHeights());
    QVERIFY(!view.header()->stretchLastSection());

    auto model = new QStandardItemModel(&view);
    // Far wider than the 120 pixels the view gets below.
    model->appendRow(new QStandardItem(QString(200, QLatin1Char('w'))));
    model->appendRow(new QStandardItem("short"));
    view.setModel(model);
    // Checked after setModel(), as the header has no section before there is a column.
    QCOMPARE(view.header()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    view.resize(120, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.header()->minimumSectionSize(), view.viewport()->width());
    // A long text makes the column wider than the view rather than elided.
    QTRY_VERIFY(view.header()->sectionSize(0) > view.viewport()->width());

    // With only "short" left, the contents are narrower than the view. The minimum section size
    // then decides, and the column fills the viewport exactly.
    model->removeRow(0);
    view.resize(400, 200);
    // Retried, because the new layout may need further turns of the event loop.
    QTRY_COMPARE(view.header()->minimumSectionSize(), view.viewport()->width());
    QTRY_COMPARE(view.header()->sectionSize(0), view.viewport()->width());
}

void tst_ItemViews::navigationFocus_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("handled");
    QTest::newRow("popup") << int(Qt::PopupFocusReason) << false;
    QTest::newRow("other") << int(Qt::OtherFocusReason) << true;
}

// The item view's focus handling picks a current row on focus in and
// repaints the viewport on focus out; a popup's focus change skips both.
void tst_ItemViews::navigationFocus()
{
    QFETCH(int, reason);
    QFETCH(bool, handled);
    NavigationTreeView view;
    view.setModel(listModel(&view));
    QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
    // The view is not shown yet, so no focus event from the window system can have set a current
    // row before this one.
    QApplication::sendEvent(&view, &in);
    QCOMPARE(view.currentIndex().isValid(), handled);

    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets the paints caused by showing the view finish before the counter is installed, so that
    // they are not taken for a result of the focus change.
    QCoreApplication::processEvents();

    TestLib::PaintCounter counter;
    // Item views paint their contents on the viewport, so the filter has to sit there and not on
    // the view.
    view.viewport()->installEventFilter(&counter);
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(&view, &out);
    QCoreApplication::processEvents();
    QCOMPARE(counter.paints > 0, handled);
}

void tst_ItemViews::comboBoxKeys()
{
    GroupedCombo g;
    TreeViewComboBox &combo = g.combo;
    QTreeView *view = g.view;

    QVERIFY(!view->rootIsDecorated());
    QVERIFY(view->itemsExpandable());
    QVERIFY(view->isHeaderHidden());

    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    // Starts the event as ignored, so that finding it accepted shows that the combo box took the
    // key.
    home.ignore();
    QApplication::sendEvent(&combo, &home);
    QVERIFY(home.isAccepted());
    // The top row is the heading g1, which cannot be chosen, so Home goes on to its first child.
    QCOMPARE(view->currentIndex(), g.entry(0, 0));
    QCOMPARE(combo.currentText(), QString("g1a"));

    QTest::keyClick(&combo, Qt::Key_Down);
    QCOMPARE(view->currentIndex(), g.entry(0, 1));
    QTest::keyClick(&combo, Qt::Key_Down); // skips the heading g2
    QCOMPARE(view->currentIndex(), g.entry(1, 0));
    QCOMPARE(combo.currentText(), QString("g2a"));

    QTest::keyClick(&combo, Qt::Key_End);
    QCOMPARE(view->currentIndex(), g.entry(1, 1));
    QTest::keyClick(&combo, Qt::Key_PageDown); // nothing below
    QCOMPARE(view->currentIndex(), g.entry(1, 1));

    // From g2b, Up goes to g2a; Page Up then passes the heading g2 and ends on g1b.
    QTest::keyClick(&combo, Qt::Key_Up);
    QTest::keyClick(&combo, Qt::Key_PageUp);
    QCOMPARE(view->currentIndex(), g.entry(0, 1));

    // With the last group collapsed, End takes its heading's nearest choosable row above.
    view->collapse(g.group(1));
    QTest::keyClick(&combo, Qt::Key_End);
    QCOMPARE(view->currentIndex(), g.entry(0, 1));

    // An invalid index leaves the current entry as it was.
    combo.setCurrentIndex(QModelIndex());
    QCOMPARE(view->currentIndex(), g.entry(0, 1));
}

void tst_ItemViews::comboBoxWheel()
{
    GroupedCombo g;
    TreeViewComboBox &combo = g.combo;
    combo.setCurrentIndex(g.entry(0, 1));
    QSignalSpy activated(&combo, QOverload<int>::of(&QComboBox::activated));

    // Sends one wheel step and tells whether it was accepted. A negative delta moves down the
    // tree, a positive one up.
    auto wheel = [&combo](int delta) {
        QWheelEvent event(QPointF(5, 5), combo.mapToGlobal(QPoint(5, 5)), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &event);
        return event.isAccepted();
    };

    QVERIFY(wheel(-120));
    // One step down from g1b passes the heading g2 and reaches g2a.
    QCOMPARE(g.view->currentIndex(), g.entry(1, 0));
    QCOMPARE(activated.count(), 1);
    // The signal carries the row within the parent, not a position in the whole tree: 0 for g2a
    // here, 1 for g1b below.
    QCOMPARE(activated.at(0).at(0).toInt(), 0);

    QVERIFY(wheel(120));
    QCOMPARE(g.view->currentIndex(), g.entry(0, 1));
    QCOMPARE(activated.count(), 2);
    QCOMPARE(activated.at(1).at(0).toInt(), 1);

    // A delta of zero is accepted and reported through activated() too, although the current entry
    // stays.
    QVERIFY(wheel(0));
    QCOMPARE(g.view->currentIndex(), g.entry(0, 1));
    QCOMPARE(activated.count(), 3);
}

void tst_ItemViews::comboBoxPopupStaysOpenBesideItems()
{
    GroupedCombo g;
    TreeViewComboBox &combo = g.combo;
    QTreeView *view = g.view;
    // The fixed width of 300 is what the popup's limits are measured against below.
    combo.resize(300, combo.sizeHint().height());
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    combo.showPopup();
    QTRY_VERIFY(view->isVisible());
    // The popup is as wide as the combo box's window at most.
    QCOMPARE(view->maximumWidth(), 300);
    // QTreeView makes sizeHintForColumn() protected, while it is public in the base class, so the
    // call goes through a base pointer.
    const QAbstractItemView *itemView = view;
    // The wider of the view's own minimum and its contents, capped by the window: 80 and 120 give
    // 120, while 80 and 500 give 300.
    QCOMPARE(view->minimumWidth(),
             qMin(qMax(view->minimumSizeHint().width(), itemView->sizeHintForColumn(0)), 300));

    // Left of a child's text, where a branch would be: the next hide is skipped once.
    const QModelIndex child = g.entry(0, 0);
    // Two pixels from the left edge lie in the indentation before the child, at the height of its
    // row.
    const QPoint beside(2, view->visualRect(child).center().y());
    QVERIFY(!view->visualRect(child).contains(beside));
    QMouseEvent press(QEvent::MouseButtonPress, beside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A false result lets the press go on to the view; the filter only takes note of where it
    // happened. Calling it directly tests that without real delivery.
    QVERIFY(!combo.eventFilter(view->viewport(), &press));
    combo.hidePopup();
    QVERIFY(view->isVisible());

    // The same press as delivered to the popup's viewport.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, beside);
    combo.hidePopup();
    QVERIFY(view->isVisible());

    // Below the last row there is no item at all.
    const QPoint below(view->viewport()->width() / 2, view->viewport()->height() + 5);
    QVERIFY(!view->indexAt(below).isValid());
    QMouseEvent pressBelow(QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    QVERIFY(!combo.eventFilter(view->viewport(), &pressBelow));
    combo.hidePopup();
    QVERIFY(view->isVisible());

    // On an item's text: hiding closes the popup.
    const QRect itemRect = view->visualRect(g.group(0));
    QMouseEvent onItem(QEvent::MouseButtonPress, itemRect.center(), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    QVERIFY(!combo.eventFilter(view->viewport(), &onItem));
    combo.hidePopup();
    QTRY_VERIFY(!view->isVisible());
}

void tst_ItemViews::comboBoxExpandsBeforeUse_data()
{
    QTest::addColumn<QString>("use");

    QTest::newRow("popup") << "popup";
    QTest::newRow("key") << "key";
    QTest::newRow("wheel") << "wheel";
}

// Expanded only when used, and then before the use moves through the tree.
void tst_ItemViews::comboBoxExpandsBeforeUse()
{
    QFETCH(QString, use);

    TreeViewComboBox combo;
    combo.setModel(groupedModel(&combo));
    auto view = static_cast<QTreeView *>(combo.view());
    const QModelIndex first = combo.model()->index(0, 0);
    combo.setCurrentIndex(combo.model()->index(0, 0, first));
    // Only records the request; the check below shows that nothing is expanded yet.
    combo.expandAllBeforeUse();
    QVERIFY(!view->isExpanded(first));

    if (use == "popup") {
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QTRY_VERIFY(view->isVisible());
        combo.hidePopup();
    } else if (use == "key") {
        QTest::keyClick(&combo, Qt::Key_Down);
        // Moving from g1a to g1b needs g1 to be open, so this shows that the expansion came before
        // the move. The wheel branch checks the same.
        QCOMPARE(view->currentIndex(), combo.model()->index(1, 0, first));
    } else {
        QWheelEvent event(QPointF(5, 5), combo.mapToGlobal(QPoint(5, 5)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&combo, &event);
        QCOMPARE(view->currentIndex(), combo.model()->index(1, 0, first));
    }
    QVERIFY(view->isExpanded(first));
    QVERIFY(view->isExpanded(combo.model()->index(1, 0)));

    // Once expanded, the user's collapsing stays until the next request.
    view->collapse(first);
    // Another use of the combo box: if the request were still pending, this key would expand the
    // group again.
    QTest::keyClick(&combo, Qt::Key_Up);
    QVERIFY(!view->isExpanded(first));
}

void tst_ItemViews::annotatedDelegate()
{
    QStandardItemModel model;
    auto plain = new QStandardItem("text");
    auto annotated = new QStandardItem("text");
    annotated->setData("first\nsecond", Qt::UserRole + 1);
    auto oneLine = new QStandardItem("text");
    // The character is the ellipsis that stands for the lines left out when a longer annotation is
    // painted.
    oneLine->setData(QString("first") + QChar(0x2026), Qt::UserRole + 1);
    model.appendRow({plain});
    model.appendRow({annotated});
    model.appendRow({oneLine});

    AnnotatedItemDelegate delegate;
    delegate.setAnnotationRole(Qt::UserRole + 1);
    delegate.setDelimiter(" ");
    QCOMPARE(delegate.annotationRole(), int(Qt::UserRole + 1));
    QCOMPARE(delegate.delimiter(), QString(" "));
    QStyledItemDelegate styled;

    // An item without an annotation must look exactly as the plain styled delegate draws it.
    QCOMPARE(render(&delegate, model.index(0, 0)), render(&styled, model.index(0, 0)));
    const QImage twoLines = render(&delegate, model.index(1, 0));
    QVERIFY(twoLines != render(&styled, model.index(1, 0)));
    // Of "first\nsecond" only the first line is painted, followed by an ellipsis, so the picture
    // equals that of the third item.
    QCOMPARE(twoLines, render(&delegate, model.index(2, 0)));

    QStyleOptionViewItem option;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), styled.sizeHint(option, model.index(0, 0)));
    // The size hint is that of the text, the delimiter and the whole annotation joined together,
    // although painting shortens it.
    AppendingDelegate joined(" first\nsecond");
    QCOMPARE(delegate.sizeHint(option, model.index(1, 0)), joined.sizeHint(option, model.index(1, 0)));
    // Since the second line counts too, the hint is wider than for the item that has just the
    // first line and the ellipsis.
    QVERIFY(delegate.sizeHint(option, model.index(1, 0)).width()
            > delegate.sizeHint(option, model.index(2, 0)).width());
}

void tst_ItemViews::annotationPlace_data()
{
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<bool>("icon");
    QTest::newRow("blank") << " " << false;
    // A delimiter of noticeable width shows whether the gap follows the delimiter's width or is
    // fixed.
    QTest::newRow("wide delimiter") << "WWWW" << false;
    QTest::newRow("icon") << " " << true;
}

// The annotation starts after the icon, the text and the gap, in the
// disabled window text colour.
void tst_ItemViews::annotationPlace()
{
    QFETCH(QString, delimiter);
    QFETCH(bool, icon);
    QStandardItemModel model;
    auto item = new QStandardItem("text");
    item->setData("HH", Qt::UserRole + 1);
    if (icon) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::blue);
        item->setIcon(QIcon(pixmap));
    }
    model.appendRow(item);
    const QModelIndex index = model.index(0, 0);

    AnnotatedItemDelegate delegate;
    delegate.setAnnotationRole(Qt::UserRole + 1);
    delegate.setDelimiter(delimiter);
    QImage image(400, 30, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = image.rect();
    option.state = QStyle::State_Enabled;
    option.font = QApplication::font();
    option.fontMetrics = QFontMetrics(option.font);
    // Matches the pixmap, so the icon takes up the 16 pixels assumed for the expected start.
    option.decorationSize = QSize(16, 16);
    // Only this colour role is made red, so that red pixels can be traced to the annotation; the
    // icon is blue.
    option.palette.setColor(QPalette::Disabled, QPalette::WindowText, Qt::red);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&image);
        delegate.paint(&painter, option, index);
    }

    // Scans column by column from the left and stops at the first with a red pixel. If there is
    // none, -1 remains and fails the range check.
    int firstRed = -1;
    for (int x = 0; x < image.width() && firstRed < 0; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            // The margin of 80 accepts half-covered glyph edges on white, such as (255, 127, 127),
            // but rejects black, white and the blue icon.
            if (c.red() > c.green() + 80 && c.red() > c.blue() + 80) {
                firstRed = x;
                break;
            }
        }
    }
    QStyle *style = QApplication::style();
    const int textWidth = style->itemTextRect(option.fontMetrics, option.rect,
                                              Qt::AlignLeft | Qt::AlignVCenter, true, "text").width();
    // With an icon, a text 24 wide and a delimiter 4 wide, this gives 16 + 24 + 4 + 10 = 54.
    const int start = (icon ? 16 : 0) + textWidth
            + option.fontMetrics.horizontalAdvance(delimiter) + 10;
    // Up to three pixels more are allowed, because a glyph's ink can begin a little after its
    // origin and faint edge pixels are not counted as red.
    QVERIFY2(firstRed >= start && firstRed <= start + 3,
             qPrintable(QString("annotation at %1, expected %2").arg(firstRed).arg(start)));
}

QTEST_MAIN(tst_ItemViews)

#include "tst_itemviews.moc"
