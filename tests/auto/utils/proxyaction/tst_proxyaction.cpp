/*
 * Tests ProxyAction, which follows a current QAction and forwards triggering to it, and three
 * labels: for status messages, for elided text and for a clickable position. The proxy tests
 * change real QActions and compare the proxy, so that what is mirrored continuously can be told
 * from what initialize() copies once. The eliding label is not shown; grab() makes it paint, and
 * its picture or tool tip is compared afterwards. The status label is checked through its own
 * QTimer.
 */
#include <utils/elidinglabel.h>
#include <utils/linecolumnlabel.h>
#include <utils/proxyaction.h>
#include <utils/statuslabel.h>

#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QtTest>

using namespace Utils;

class tst_ProxyAction : public QObject
{
    Q_OBJECT

private slots:
    void withoutAction();
    void mirrorsAction_data();
    void mirrorsAction();
    void initializeCopiesOnce();
    void triggerAndToggle();
    void switchingLeavesTheFormerAction();
    void sameIconEmitsNoChange();
    void destroyedAction();
    void toolTipWithShortcut();
    void statusLabel();
    void elidingLabel_data();
    void elidingLabel();
    void elidingLabelPaints_data();
    void elidingLabelPaints();
    void lineColumnLabelClicks();
};

void tst_ProxyAction::withoutAction()
{
    ProxyAction proxy;
    QVERIFY(proxy.isVisible());
    QVERIFY(!proxy.isEnabled());
    // Hide takes effect at once when no action is current.
    proxy.setAttribute(ProxyAction::Hide);
    QVERIFY(!proxy.isVisible());
    QVERIFY(!proxy.isEnabled());
    // Hidden until an action becomes current and lends its visibility.
    proxy.removeAttribute(ProxyAction::Hide);
    QVERIFY(!proxy.hasAttribute(ProxyAction::Hide));
    QVERIFY(!proxy.isVisible());

    // With an action, dropping UpdateText stops mirroring the text.
    QAction action("first");
    proxy.setAttribute(ProxyAction::UpdateText);
    // From here on visibility comes from the action, so the proxy reappears.
    proxy.setAction(&action);
    QVERIFY(proxy.isVisible());
    action.setText("second");
    QCOMPARE(proxy.text(), QString("second"));
    // The proxy keeps the last mirrored text: it stays at "second" and is neither cleared nor
    // reset.
    proxy.removeAttribute(ProxyAction::UpdateText);
    action.setText("third");
    QCOMPARE(proxy.text(), QString("second"));
}

void tst_ProxyAction::mirrorsAction_data()
{
    QTest::addColumn<bool>("updateText");
    QTest::newRow("states-only") << false;
    QTest::newRow("update-text") << true;
}

void tst_ProxyAction::mirrorsAction()
{
    QFETCH(bool, updateText);
    QAction action("first");
    action.setCheckable(true);
    ProxyAction proxy;
    if (updateText)
        proxy.setAttribute(ProxyAction::UpdateText);
    // initialize() copies the text whatever the attributes are, which gives both rows the same
    // start. Without UpdateText the later "second" is ignored and "first" stays.
    proxy.initialize(&action);
    QCOMPARE(proxy.text(), QString("first"));
    proxy.setAction(&action);
    QVERIFY(proxy.isEnabled());
    QVERIFY(proxy.isCheckable());

    action.setText("second");
    QCOMPARE(proxy.text(), updateText ? QString("second") : QString("first"));
    action.setEnabled(false);
    QVERIFY(!proxy.isEnabled());
    action.setVisible(false);
    QVERIFY(!proxy.isVisible());
    // setChecked() works on a disabled and invisible action too, so the two changes before do not
    // get in the way of this one.
    action.setChecked(true);
    QVERIFY(proxy.isChecked());

    // Detaching disables the proxy and must also end the mirroring, which is shown by the next
    // text not arriving.
    proxy.setAction(nullptr);
    QVERIFY(!proxy.isEnabled());
    action.setText("third");
    QVERIFY(proxy.text() != QString("third"));
}

void tst_ProxyAction::initializeCopiesOnce()
{
    // The properties get values that differ from those of a new QAction, so one left out of the
    // copy is noticed.
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::blue);
    QAction action("&Open");
    action.setSeparator(true);
    action.setMenuRole(QAction::PreferencesRole);
    action.setIcon(QIcon(pixmap));
    action.setIconText("Open it");
    action.setIconVisibleInMenu(false);
    action.setToolTip("Opens a file");
    action.setStatusTip("Opening");
    action.setWhatsThis("Opens");
    action.setCheckable(true);
    action.setChecked(true);
    action.setEnabled(false);

    ProxyAction proxy; // no attributes: initializing copies all the same
    proxy.initialize(&action);
    QVERIFY(proxy.isSeparator());
    QCOMPARE(proxy.menuRole(), QAction::PreferencesRole);
    // QIcon has no equality operator; equal cache keys mean that both share the same icon data.
    QCOMPARE(proxy.icon().cacheKey(), action.icon().cacheKey());
    QCOMPARE(proxy.iconText(), QString("Open it"));
    QVERIFY(!proxy.isIconVisibleInMenu());
    QCOMPARE(proxy.text(), QString("&Open"));
    QCOMPARE(proxy.toolTip(), QString("Opens a file"));
    QCOMPARE(proxy.statusTip(), QString("Opening"));
    QCOMPARE(proxy.whatsThis(), QString("Opens"));
    QVERIFY(proxy.isCheckable());
    // The states are the current action's business, not copied here.
    QVERIFY(!proxy.isChecked());
    QVERIFY(!proxy.isEnabled()); // no action yet
    QVERIFY(!proxy.action());

    // Not mirrored: later changes stay with the action.
    action.setText("Changed");
    QCOMPARE(proxy.text(), QString("&Open"));
}

void tst_ProxyAction::triggerAndToggle()
{
    QAction action;
    action.setCheckable(true);
    ProxyAction proxy;
    proxy.setAction(&action);
    // The spy sits on the real action: one trigger of the proxy must reach it exactly once. A
    // second delivery would toggle it back to unchecked.
    QSignalSpy triggered(&action, &QAction::triggered);
    proxy.trigger();
    QCOMPARE(triggered.count(), 1);
    QVERIFY(action.isChecked());
    QCOMPARE(triggered.at(0).at(0).toBool(), true);
}

void tst_ProxyAction::switchingLeavesTheFormerAction()
{
    QAction first("first");
    QAction second("second");
    first.setCheckable(true);
    second.setCheckable(true);
    ProxyAction proxy;
    proxy.setAction(&first);
    // Replacing the action has to end the link to the first one, or its changes below would still
    // reach the proxy.
    proxy.setAction(&second);
    first.setEnabled(false);
    first.setText("changed");
    QVERIFY(proxy.isEnabled());
    QVERIFY(proxy.text() != QString("changed"));

    QSignalSpy firstTriggered(&first, &QAction::triggered);
    QSignalSpy secondTriggered(&second, &QAction::triggered);
    proxy.trigger();
    QCOMPARE(firstTriggered.count(), 0);
    QCOMPARE(secondTriggered.count(), 1);
    QVERIFY(!first.isChecked());
    QVERIFY(second.isChecked());

    // Back to the first: its state is copied again.
    proxy.setAction(&first);
    QVERIFY(!proxy.isEnabled());
}

void tst_ProxyAction::sameIconEmitsNoChange()
{
    QPixmap pixmap(8, 8);
    pixmap.fill(Qt::red);
    QAction action;
    action.setIcon(QIcon(pixmap));
    ProxyAction proxy;
    proxy.setAttribute(ProxyAction::UpdateIcon);
    proxy.setAction(&action);
    QSignalSpy changed(&proxy, &QAction::changed);
    proxy.setAction(nullptr);
    proxy.setAction(&action);
    action.setText(action.text()); // no real change
    QCOMPARE(proxy.icon().cacheKey(), action.icon().cacheKey());
    // Detaching and attaching again switched the proxy's enabled state off and on, which emits
    // changed() by itself. The baseline is therefore read only after the switch.
    const int afterSwitch = changed.count();
    action.setIconText(action.iconText());
    QCOMPARE(changed.count(), afterSwitch);
    // A change the proxy does not mirror leaves it unchanged as well.
    action.setStatusTip("not mirrored");
    QCOMPARE(changed.count(), afterSwitch);
}

void tst_ProxyAction::destroyedAction()
{
    ProxyAction proxy;
    // On the heap, so that the action can be destroyed while it is still the proxy's current one.
    auto action = new QAction("gone");
    action->setEnabled(true);
    proxy.setAttribute(ProxyAction::Hide);
    proxy.setAction(action);
    QVERIFY(proxy.isEnabled());
    delete action;
    // The proxy must notice the destruction and report no action instead of a dangling pointer.
    QVERIFY(!proxy.action());
    QVERIFY(proxy.isEnabled()); // the last copied state stays
    proxy.setAttribute(ProxyAction::UpdateIcon); // runs updateState
    // Without an action the update falls back to disabled, and the Hide attribute makes the proxy
    // invisible as well.
    QVERIFY(!proxy.isEnabled());
    QVERIFY(!proxy.isVisible());
}

void tst_ProxyAction::toolTipWithShortcut()
{
    QAction action;
    action.setToolTip("Save && Close");
    ProxyAction proxy;
    proxy.setAttribute(ProxyAction::UpdateText);
    proxy.setAction(&action);
    proxy.setShortcutShownInToolTip(true);
    // Without a shortcut there is nothing to append, so the tool tip stays exactly as the action
    // gave it, with the doubled ampersand.
    QCOMPARE(proxy.toolTip(), QString("Save && Close"));

    proxy.setShortcut(QKeySequence("Ctrl+S"));
    // With a shortcut the tool tip becomes rich text: the doubled ampersand is reduced to one and
    // the key sequence follows in a grey span. NativeText makes the expectation follow the
    // platform's key names.
    QCOMPARE(proxy.toolTip(),
             QString("Save & Close <span style=\"color: gray; font-size: small\">%1</span>")
             .arg(QKeySequence("Ctrl+S").toString(QKeySequence::NativeText)));

    // Switching off brings back the original with its doubled ampersand, so the decorated text
    // must not have replaced it for good.
    proxy.setShortcutShownInToolTip(false);
    QCOMPARE(proxy.toolTip(), QString("Save && Close"));
}

void tst_ProxyAction::statusLabel()
{
    StatusLabel label;
    QCOMPARE(label.minimumSize(), QSize(30, 10));
    // A new label has no timer; one exists by the time a message with a timeout is shown.
    QVERIFY(!label.findChild<QTimer *>());
    // A timeout of 0 makes the message permanent: the label returns to it when a timed message
    // expires.
    label.showStatusMessage("permanent", 0);
    label.showStatusMessage("first", 60000);
    QCOMPARE(label.text(), QString("first"));
    // The label's own timer is watched rather than the clock, so a slow
    // machine cannot make the check fail.
    auto timer = label.findChild<QTimer *>();
    QVERIFY(timer);
    QVERIFY(timer->isSingleShot());
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 60000);

    label.showStatusMessage("second", 50); // restarts the running timer
    // The same timer is used again. A second one beside it could end a later message too early.
    QCOMPARE(label.findChildren<QTimer *>().size(), 1);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 50);
    QCOMPARE(label.text(), QString("second"));
    QSignalSpy timeout(timer, &QTimer::timeout);
    // wait() returns as soon as the signal comes, or fails after 10 seconds. The label's own
    // reaction to the timeout has run by then, so the text can be compared directly.
    QVERIFY(timeout.wait(10000));
    QCOMPARE(label.text(), QString("permanent"));

    label.showStatusMessage("timed", 60000);
    label.showStatusMessage("next permanent", 0);
    // A new permanent message must stop the pending timer, since nothing is left to expire.
    QVERIFY(!timer->isActive());
    QCOMPARE(label.text(), QString("next permanent"));

    label.showStatusMessage("timed", 60000);
    label.clearStatusMessage();
    QVERIFY(!timer->isActive());
    QCOMPARE(label.text(), QString());
    // The permanent message is gone too.
    label.showStatusMessage("timed", 50);
    QVERIFY(timeout.wait(10000));
    QCOMPARE(label.text(), QString());
}

void tst_ProxyAction::elidingLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("ownerToolTip");
    QTest::addColumn<QString>("toolTip");
    const QString longText = "a rather long text that does not fit";
    QTest::newRow("fits") << "short" << 400 << QString() << QString();
    QTest::newRow("too-wide") << longText << 40 << QString() << longText;
    // This text gets no tool tip even at a width of 5 pixels, where it cannot fit.
    QTest::newRow("four-characters") << "WWWW" << 5 << QString() << QString();
    // A tool tip its owner set (the folder view's path) is not the label's to replace.
    QTest::newRow("owner-tip-fits") << "short" << 400 << "from outside" << "from outside";
    QTest::newRow("owner-tip-too-wide") << longText << 40 << "from outside" << "from outside";
}

void tst_ProxyAction::elidingLabel()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, ownerToolTip);
    QFETCH(QString, toolTip);
    ElidingLabel label;
    QCOMPARE(label.elideMode(), Qt::ElideRight);
    // With the Ignored policy a layout may make the label narrower than its size hint, so the text
    // can become too wide for it.
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    label.setText(text);
    label.setToolTip(ownerToolTip);
    label.resize(width, 30);
    // grab() makes the hidden label paint at its new size; the tool tip is compared only after
    // that.
    label.grab();
    QCOMPARE(label.toolTip(), toolTip);
    // Its own tool tip goes once the text fits again.
    label.resize(400, 30);
    label.grab();
    QCOMPARE(label.toolTip(), ownerToolTip);
}

void tst_ProxyAction::elidingLabelPaints_data()
{
    QTest::addColumn<QString>("text");
    // The elide mode travels as an int and is cast back in the test.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<bool>("framed");
    const QString longText = "a rather long text that does not fit at all";
    QTest::newRow("right") << longText << int(Qt::ElideRight) << 0 << false << false;
    QTest::newRow("left") << longText << int(Qt::ElideLeft) << 0 << false << false;
    QTest::newRow("margin") << longText << int(Qt::ElideMiddle) << 7 << false << false;
    QTest::newRow("right-to-left") << "short" << int(Qt::ElideRight) << 0 << true << false;
    QTest::newRow("framed") << longText << int(Qt::ElideRight) << 0 << false << true;
    QTest::newRow("one-line") << "one\ntwo" << int(Qt::ElideRight) << 0 << false << false;
}

// The picture is compared with the text painted as the label is meant to paint it.
void tst_ProxyAction::elidingLabelPaints()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(int, margin);
    QFETCH(bool, rightToLeft);
    QFETCH(bool, framed);
    ElidingLabel label;
    label.setElideMode(Qt::TextElideMode(mode));
    QCOMPARE(label.elideMode(), Qt::TextElideMode(mode));
    label.setMargin(margin);
    // In the right-to-left row AlignLeft means the right edge; visualAlignment() below mirrors it
    // in the same way for the expected picture.
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (rightToLeft)
        label.setLayoutDirection(Qt::RightToLeft);
    if (framed)
        label.setFrameStyle(QFrame::Box | QFrame::Plain);
    label.resize(120, 40);
    // The label without text serves as the background of the expected picture, so frame and
    // background need not be painted a second time.
    const QImage empty = label.grab().toImage();
    if (framed) {
        // Proves that a frame is drawn at all. The expected picture takes its frame from the label
        // itself, so a missing one would go unnoticed in the final comparison.
        QImage plain(empty.size(), empty.format());
        plain.fill(label.palette().color(label.backgroundRole()));
        QVERIFY(empty != plain);
    }
    label.setText(text);
    const QImage shown = label.grab().toImage();

    // Painted at the label's resolution, so that the font has the same size.
    QImage expected = empty;
    // Converts dots per inch to dots per metre, one inch being 0.0254 m: 96 dpi gives 96 * 10000 /
    // 254 = 3779.
    expected.setDotsPerMeterX(label.logicalDpiX() * 10000 / 254);
    expected.setDotsPerMeterY(label.logicalDpiY() * 10000 / 254);
    {
        // The enclosing block ends the painter before the image is compared.
        QPainter painter(&expected);
        painter.setFont(label.font());
        painter.setPen(label.palette().color(label.foregroundRole()));
        // The margin is taken off inside the frame. With margin 7 and no frame, the 120 x 40 label
        // leaves 106 x 26 pixels, and the text is elided to those 106.
        const QRect r = label.contentsRect().adjusted(margin, margin, -margin, -margin);
        const QString drawn = label.fontMetrics().elidedText(text, Qt::TextElideMode(mode), r.width());
        // TextSingleLine treats the line break of the "one-line" row as a space, so both words
        // stay on one line.
        painter.drawText(r, QStyle::visualAlignment(label.layoutDirection(), label.alignment())
                                | Qt::TextSingleLine, drawn);
    }
    // Rules out that two pictures without text count as a match.
    QVERIFY(shown != empty);
    QVERIFY(shown == expected);
}

void tst_ProxyAction::lineColumnLabelClicks()
{
    LineColumnLabel label;
    label.setText("1:1", "Line: 99999, Col: 999");
    QCOMPARE(label.maxText(), QString("Line: 99999, Col: 999"));
    // The size hint follows the longest text, not the current one, so it does not change while the
    // numbers grow.
    QCOMPARE(label.sizeHint(), label.fontMetrics().boundingRect(label.maxText()).size());
    // The size decides where the clicks below land: (10, 10) is inside, while (300, 10) is beyond
    // the width of 100.
    label.resize(100, 20);
    label.show();
    QSignalSpy clicked(&label, &LineColumnLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    // Pressing inside and releasing outside cancels the click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(300, 10));
    QCOMPARE(clicked.count(), 1);
    QTest::mouseClick(&label, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    // A release without a press of its own is no click.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    // Another button's release neither clicks nor ends the left button's press.
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&label, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 1);
    // The left press is still pending, so this release completes it and the count goes from 1 to
    // 2.
    QTest::mouseRelease(&label, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicked.count(), 2);
}

// Widgets and pixmaps need a QApplication, which this macro creates.
QTEST_MAIN(tst_ProxyAction)

#include "tst_proxyaction.moc"
