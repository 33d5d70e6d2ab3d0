/*
 * Tests several small widgets and a filter model through their public behaviour: style properties
 * and repolishing of a bar, the timing and placement of a progress indicator, colour choice by
 * dialog or drop, and filtering of a two-level category tree. Widgets are driven by real show,
 * resize, click and drag events, some of which need a running event loop. The filter tests flatten
 * what the proxy model shows into a list of names and compare it with the data row.
 */
#include <utils/categorysortfiltermodel.h>
#include <utils/progressindicator.h>
#include <utils/qtcolorbutton.h>
#include <utils/styledbar.h>

#include <QColorDialog>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

using namespace Utils;

// Counts how often the bar's descendants are polished.
class PolishCounter : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    // Counts and then forwards to the base class, so the widgets are still polished as usual. The
    // using declaration above keeps the palette and application overloads visible, which this
    // override would otherwise hide.
    void polish(QWidget *widget) override
    {
        ++count;
        QProxyStyle::polish(widget);
    }
    int count = 0;
};

class tst_SmallWidgets : public QObject
{
    Q_OBJECT

private slots:
    void styledBarProperties();
    void styledBarLightColored();
    void styledSeparatorWidth();
    void progressIndicatorSizes_data();
    void progressIndicatorSizes();
    void progressIndicatorTurnsOnlyWhileShown();
    void progressIndicatorFollowsParent();
    void progressIndicatorOnTopAndTransparent();
    void colorButtonDialog_data();
    void colorButtonDialog();
    void colorButtonDrop();
    void colorButtonRefusesPlainText();
    void categoryFilter_data();
    void categoryFilter();
    void categoryFilterSetters_data();
    void categoryFilterSetters();
};

// A fresh bar is a single-row panel and not light coloured. The setters must show up in the
// dynamic properties, as these are what a style can read.
void tst_SmallWidgets::styledBarProperties()
{
    StyledBar bar;
    QCOMPARE(bar.property("panelwidget"), QVariant(true));
    QCOMPARE(bar.property("panelwidget_singlerow"), QVariant(true));
    QCOMPARE(bar.property("lightColored"), QVariant(false));
    bar.setSingleRow(false);
    QCOMPARE(bar.property("panelwidget_singlerow"), QVariant(false));
    bar.setLightColored(true);
    QCOMPARE(bar.property("lightColored"), QVariant(true));
}

void tst_SmallWidgets::styledBarLightColored()
{
    // Declared before the bar so that it outlives the widgets using it; setStyle() does not take
    // ownership.
    PolishCounter style;
    StyledBar bar;
    auto inner = new QWidget(&bar);
    new QPushButton(inner); // a grandchild must be polished too
    // A style set on a widget is not passed on to its children, so each of the three widgets gets
    // the counter explicitly.
    bar.setStyle(&style);
    inner->setStyle(&style);
    inner->findChild<QPushButton *>()->setStyle(&style);

    // Setting the style has polished the widgets already, so counting starts afresh here.
    style.count = 0;
    // The bar is not light coloured to begin with, so this changes nothing and must not cause any
    // polishing.
    bar.setLightColored(false);
    QCOMPARE(style.count, 0);

    bar.setLightColored(true);
    // One for inner and one for the push button inside it.
    QCOMPARE(style.count, 2);
}

// Equal minimum and maximum make the width fixed, so a layout can neither stretch nor squeeze the
// separator.
void tst_SmallWidgets::styledSeparatorWidth()
{
    StyledSeparator separator;
    QCOMPARE(separator.minimumWidth(), 10);
    QCOMPARE(separator.maximumWidth(), 10);
}

void tst_SmallWidgets::progressIndicatorSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QSize>("sizeHint");
    QTest::newRow("small") << int(ProgressIndicator::Small) << 45 << 100 << QSize(16, 16);
    QTest::newRow("medium") << int(ProgressIndicator::Medium) << 30 << 80 << QSize(24, 24);
    QTest::newRow("big") << int(ProgressIndicator::Big) << 30 << 80 << QSize(48, 48);
}

void tst_SmallWidgets::progressIndicatorSizes()
{
    QFETCH(int, size);
    QFETCH(int, step);
    QFETCH(int, interval);
    QFETCH(QSize, sizeHint);
    // Starts as Small in every row, so the medium and big rows show that setIndicatorSize()
    // replaces step, interval and size hint together.
    ProgressIndicator indicator(ProgressIndicator::Small);
    indicator.setIndicatorSize(ProgressIndicator::IndicatorSize(size));
    QCOMPARE(indicator.rotationStep(), step);
    QCOMPARE(indicator.interval(), interval);
    QCOMPARE(indicator.sizeHint(), sizeHint);
}

void tst_SmallWidgets::progressIndicatorTurnsOnlyWhileShown()
{
    QWidget parent;
    ProgressIndicator indicator(ProgressIndicator::Small, &parent);
    // Being constructed does not start the rotation; showing the parent does, as the indicator
    // becomes visible along with it.
    QVERIFY(!indicator.isSpinning());
    parent.show();
    QVERIFY(indicator.isSpinning());
    // Two steps of 45 are needed to reach 90. The macro runs the event loop while it waits, which
    // lets the timer fire.
    QTRY_VERIFY_WITH_TIMEOUT(indicator.rotation() >= 90, 3000);
    indicator.hide();
    QVERIFY(!indicator.isSpinning());
    const int stopped = indicator.rotation();
    // The rotation only moves in whole steps, so stopping must leave a multiple of 45.
    QCOMPARE(stopped % 45, 0);
    // Longer than two intervals of 100, so a timer still running would have turned the indicator
    // by now.
    QTest::qWait(250);
    QCOMPARE(indicator.rotation(), stopped);
    indicator.show();
    QVERIFY(indicator.isSpinning());
    QCOMPARE(indicator.rotation(), stopped); // continues, does not start over
    // Asks for a different value rather than a larger one, which also holds if the rotation wraps
    // around.
    QTRY_VERIFY_WITH_TIMEOUT(indicator.rotation() != stopped, 3000);
}

void tst_SmallWidgets::progressIndicatorOnTopAndTransparent()
{
    QWidget window;
    window.resize(200, 100);
    auto first = new QWidget(&window);
    first->setGeometry(0, 0, 200, 100);
    ProgressIndicator indicator(ProgressIndicator::Small);
    indicator.attachToWidget(&window);
    auto later = new QWidget(&window);
    later->setGeometry(0, 0, 200, 100);
    // Attaching again raises it above children added meanwhile.
    indicator.attachToWidget(&window);
    // Raising a widget moves it to the end of its parent's child list, so the last child is the
    // topmost one.
    QCOMPARE(window.children().last(), &indicator);
    // childAt() passes over hidden widgets, so the indicator has to be visible for the check below
    // to mean anything.
    indicator.show();
    window.show();
    // Mouse events go to what lies below the indicator.
    QCOMPARE(window.childAt(100, 50), later);
}

// The indicator takes its parent's full size when attached and again whenever the parent is
// resized. The button below must still react to a click while it is covered.
void tst_SmallWidgets::progressIndicatorFollowsParent()
{
    QWidget window;
    auto button = new QPushButton(QLatin1String("below"), &window);
    button->setGeometry(0, 0, 200, 100);
    QSignalSpy clicked(button, &QPushButton::clicked);
    ProgressIndicator indicator(ProgressIndicator::Medium);
    indicator.attachToWidget(button);
    QCOMPARE(indicator.parentWidget(), button);
    QCOMPARE(indicator.geometry(), QRect(0, 0, 200, 100));

    window.show();
    // Waits for the window to be on screen before the resize and the click.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    button->resize(300, 120);
    QCOMPARE(indicator.geometry(), QRect(0, 0, 300, 120));
    QVERIFY(indicator.isVisible());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(clicked.count(), 1);
    // Takes the indicator out of the button's children, so its lifetime depends on this scope
    // alone.
    indicator.setParent(nullptr);
}

void tst_SmallWidgets::colorButtonDialog_data()
{
    QTest::addColumn<bool>("alpha");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<bool>("changed");
    const QColor red(Qt::red);
    const QColor translucent(0, 0, 255, 100);
    QTest::newRow("alpha-cancel") << true << false << translucent << false;
    // Accepting the colour the button already has is no change, so no signal is expected.
    // Cancelling gives none either, even though another colour was picked in the dialog.
    QTest::newRow("alpha-same") << true << true << red << false;
    QTest::newRow("alpha-other") << true << true << translucent << true;
    // Without the alpha channel only an opaque colour is picked, since the dialog could not hand
    // back a translucent one.
    QTest::newRow("opaque-cancel") << false << false << QColor(Qt::blue) << false;
    QTest::newRow("opaque-other") << false << true << QColor(Qt::blue) << true;
}

void tst_SmallWidgets::colorButtonDialog()
{
    QFETCH(bool, alpha);
    QFETCH(bool, accept);
    QFETCH(QColor, picked);
    QFETCH(bool, changed);

    QtColorButton button;
    button.setColor(Qt::red);
    button.setAlphaAllowed(alpha);
    QSignalSpy spy(&button, &QtColorButton::colorChanged);
    bool answered = false;
    // Scheduled before the click because click() does not return until the modal dialog closes.
    // The timer fires in the dialog's own event loop, where it can be found as the active modal
    // widget.
    QTimer::singleShot(0, this, [&] {
        auto dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->testOption(QColorDialog::ShowAlphaChannel), alpha);
        QCOMPARE(dialog->currentColor(), QColor(Qt::red));
        dialog->setCurrentColor(picked);
        answered = true;
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    button.click();
    // A failing check inside the lambda returns only from the lambda, and without a dialog it
    // would not have run at all. This makes the test itself notice both cases.
    QVERIFY(answered);
    QCOMPARE(spy.count(), changed ? 1 : 0);
    QCOMPARE(button.color(), changed ? picked : QColor(Qt::red));
}

// Builds a drag or drop event that the caller owns. The mime data is only referenced and must live
// as long as the event is in use.
static QDropEvent *colorDrop(QEvent::Type type, const QMimeData *data)
{
    // A drag-enter handler receives a QDragEnterEvent, so a plain QDropEvent with that type would
    // not do. The class derives from QDropEvent, which allows one return type for both.
    if (type == QEvent::DragEnter)
        return new QDragEnterEvent(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, {});
    return new QDropEvent(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, {}, type);
}

void tst_SmallWidgets::colorButtonDrop()
{
    QtColorButton button;
    button.setColor(Qt::red);
    QSignalSpy changed(&button, &QtColorButton::colorChanged);

    QMimeData same;
    same.setColorData(QColor(Qt::red));
    // Enter comes before drop, as in a real drag. Dropping the same colour is accepted but must
    // not be reported as a change.
    QScopedPointer<QDropEvent> enter(colorDrop(QEvent::DragEnter, &same));
    QCoreApplication::sendEvent(&button, enter.data());
    QVERIFY(enter->isAccepted());
    QScopedPointer<QDropEvent> drop(colorDrop(QEvent::Drop, &same));
    QCoreApplication::sendEvent(&button, drop.data());
    QCOMPARE(changed.count(), 0);

    QMimeData blue;
    blue.setColorData(QColor(Qt::blue));
    enter.reset(colorDrop(QEvent::DragEnter, &blue));
    QCoreApplication::sendEvent(&button, enter.data());
    QCOMPARE(button.color(), QColor(Qt::red)); // shown while dragging, not taken
    drop.reset(colorDrop(QEvent::Drop, &blue));
    QCoreApplication::sendEvent(&button, drop.data());
    QCOMPARE(button.color(), QColor(Qt::blue));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<QColor>(), QColor(Qt::blue));

    // Setting the colour from code emits nothing; the signal is kept for choices made by the user.
    button.setColor(Qt::green);
    QCOMPARE(changed.count(), 1);
}

void tst_SmallWidgets::colorButtonRefusesPlainText()
{
    QtColorButton button;
    QMimeData text;
    // The text names a colour, but the button goes by colour data and must not try to parse it.
    text.setText(QLatin1String("red"));
    QScopedPointer<QDropEvent> enter(colorDrop(QEvent::DragEnter, &text));
    QCoreApplication::sendEvent(&button, enter.data());
    QVERIFY(!enter->isAccepted());
}

void tst_SmallWidgets::categoryFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("visible");
    QTest::newRow("none") << QString() << QStringList{"Build", "cmake", "make", "Edit", "vim"};
    QTest::newRow("child-keeps-category") << "vim" << QStringList{"Edit", "vim"};
    // The category stays because a child matches in its second column, but the child "make" itself
    // is filtered by the first column only and disappears.
    QTest::newRow("second-column") << "fast" << QStringList{"Build"};
    // A category that matches by its own name stays without bringing its children along.
    QTest::newRow("category-name") << "Build" << QStringList{"Build"};
    QTest::newRow("nothing") << "xyz" << QStringList();
}

void tst_SmallWidgets::categoryFilterSetters_data()
{
    QTest::addColumn<int>("setter");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("visible");
    // The order matters: categoryFilterSetters() compares against the numbers 0 to 3 and treats
    // anything else, here RegularThenFixed with 4, as the last case.
    enum { FixedString, Wildcard, RegularExpression, FixedThenRegular, RegularThenFixed };
    QTest::newRow("fixed-string-child") << int(FixedString) << "VIM" << QStringList{"Edit", "vim"};
    QTest::newRow("fixed-string-nothing") << int(FixedString) << "xyz" << QStringList();
    // A fixed string takes the dot literally, and no item contains one. Read as a regular
    // expression it would match every item.
    QTest::newRow("fixed-string-dot") << int(FixedString) << "." << QStringList();
    QTest::newRow("wildcard-child") << int(Wildcard) << "v?m" << QStringList{"Edit", "vim"};
    QTest::newRow("regular-expression-child")
            << int(RegularExpression) << "^v" << QStringList{"Edit", "vim"};
    QTest::newRow("regular-expression-nothing")
            << int(RegularExpression) << "xyz" << QStringList();
    // Here and in the next row a first filter "vim" is replaced by one that matches nothing. If
    // categories still went by the earlier filter, "Edit" would remain.
    QTest::newRow("fixed-then-regular-expression")
            << int(FixedThenRegular) << "xyz" << QStringList();
    QTest::newRow("regular-expression-then-fixed")
            << int(RegularThenFixed) << "xyz" << QStringList();
}

// Categories follow the filter whichever way the caller set it.
void tst_SmallWidgets::categoryFilterSetters()
{
    QFETCH(int, setter);
    QFETCH(QString, filter);
    QFETCH(QStringList, visible);

    QStandardItemModel source;
    auto build = new QStandardItem("Build");
    build->appendRow({new QStandardItem("cmake"), new QStandardItem("slow")});
    auto edit = new QStandardItem("Edit");
    edit->appendRow({new QStandardItem("vim"), new QStandardItem("modal")});
    source.appendRow(build);
    source.appendRow(edit);

    CategorySortFilterModel model;
    model.setSourceModel(&source);
    model.setFilterCaseSensitivity(Qt::CaseInsensitive);
    // With -1 the filter looks at all columns, unlike in categoryFilter(), where the default first
    // column applies.
    model.setFilterKeyColumn(-1);
    // Carries its own case option, because it is handed to the model as a complete expression
    // rather than as a pattern.
    const QRegularExpression expression(filter, QRegularExpression::CaseInsensitiveOption);
    if (setter == 0) {
        model.setFilterFixedString(filter);
    } else if (setter == 1) {
        model.setFilterWildcard(filter);
    } else if (setter == 2) {
        model.setFilterRegularExpression(expression);
    } else if (setter == 3) {
        model.setFilterFixedString("vim");
        model.setFilterRegularExpression(expression);
    } else {
        model.setFilterRegularExpression(QRegularExpression("vim"));
        model.setFilterFixedString(filter);
    }

    // Lists each category directly before its visible children, so the comparison covers order and
    // nesting as well as which rows remain.
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex category = model.index(row, 0);
        shown << category.data().toString();
        for (int child = 0; child < model.rowCount(category); ++child)
            shown << model.index(child, 0, category).data().toString();
    }
    QCOMPARE(shown, visible);
}

void tst_SmallWidgets::categoryFilter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, visible);

    QStandardItemModel source;
    auto build = new QStandardItem("Build");
    build->appendRow({new QStandardItem("cmake"), new QStandardItem("slow")});
    build->appendRow({new QStandardItem("make"), new QStandardItem("fast")});
    auto edit = new QStandardItem("Edit");
    edit->appendRow({new QStandardItem("vim"), new QStandardItem("modal")});
    source.appendRow(build);
    source.appendRow(edit);

    CategorySortFilterModel model;
    model.setSourceModel(&source);
    // Set after the source model and without a key column, so children are matched by their first
    // column. The empty filter of the "none" row lets everything through.
    model.setFilterRegExp(filter);

    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex category = model.index(row, 0);
        shown << category.data().toString();
        for (int child = 0; child < model.rowCount(category); ++child)
            shown << model.index(child, 0, category).data().toString();
    }
    QCOMPARE(shown, visible);
}

// Creates the QApplication that the widgets need. The moc output is included below because the
// test class with its Q_OBJECT macro is defined in a source file, not in a header.
QTEST_MAIN(tst_SmallWidgets)

#include "tst_smallwidgets.moc"
