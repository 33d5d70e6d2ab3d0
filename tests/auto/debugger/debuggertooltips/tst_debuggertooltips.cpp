/*
 * Tests the debugger's tooltips, from the watch items they copy to the session text that stores
 * them. The refresh tests put a DebuggerTestEngine at a frame with stop(), let a holder or the
 * manager refresh from it, and then read the holder's state, its widget and the widget's model.
 * The session tests feed XML to the manager and look at the holders it makes or at the XML it
 * writes back. The manager's list of holders is shared by the whole process, so cleanup() empties
 * it after each run of a test function.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggertooltipholder.h>
#include <debugger/debuggertooltipmanager.h>
#include <debugger/debuggertooltiptreeview.h>
#include <debugger/debuggertooltipwidget.h>
#include <debugger/draggablelabel.h>
#include <debugger/stackframe.h>
#include <debugger/stackhandler.h>
#include <debugger/tooltipmodel.h>
#include <debugger/tooltipwatchitem.h>
#include <debugger/watchhandler.h>
#include <debugger/watchitem.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/sessionmanager.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorwidget.h>
#include <utils/tooltip.h>

#include <testlib/debuggertestengine.h>
#include <testlib/editorfixture.h>
#include <testlib/entityreferences.h>
#include <testlib/tooltiptext.h>
#include <testlib/watchitems.h>
#include <testlib/oddxmlcharacters.h>
#include <testlib/rerunself.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;
using ProjectExplorer::SessionManager;
using TestLib::DebuggerTestEngine;

// QTest::addColumn and QFETCH carry values in QVariants, so the state enum has to be a known
// metatype before setState_data() can use it as a column type.
Q_DECLARE_METATYPE(Debugger::Internal::DebuggerTooltipState)

namespace {

// The defaults give an int of value 1, enough where a test cares only about the iname or the shape
// of the tree.
WatchItem *item(const QByteArray &iname, const QString &value = QString("1"),
                const QByteArray &type = "int")
{
    return TestLib::makeWatchItem(iname, value, type);
}

// One stop of the program: its current frame and the locals it shows.
void stop(DebuggerTestEngine &engine, const QString &file, int line,
          const QList<WatchItem *> &items)
{
    StackFrame frame;
    frame.file = file;
    frame.line = line;
    frame.usable = true;
    engine.stackHandler()->setFrames({frame});
    WatchHandler *handler = engine.watchHandler();
    handler->snapshotValues();
    handler->beginUpdate();
    // Items go in by list order, and the lists in these tests name a parent before its children:
    // local.s, then local.s.a, then local.s.a.c.
    for (WatchItem *watchItem : items)
        handler->insertWatchItem(watchItem);
    handler->endUpdate();
}

QString sessionDocument(const QString &elements)
{
    // The elements are pasted in as raw XML, so a caller must escape its own text, and may also
    // pass broken markup on purpose.
    return "<?xml version=\"1.0\"?><DebuggerToolTips version=\"1.0\">" + elements
            + "</DebuggerToolTips>";
}

QString element(const QString &expression, const QString &iname = QString("local.x"),
                const QString &file = QString("/src/a.cpp"))
{
    return QString("<DebuggerToolTip name=\"%1\" position=\"0\" line=\"1\" column=\"0\""
                   " engine=\"GdbEngine\" expression=\"%2\" iname=\"%3\"/>")
            .arg(file, expression, iname);
}

DebuggerToolTipHolder *restoreOne(const QString &expression, const QString &iname,
                                  const QString &file)
{
    // Restoring adds to the holders already there, and the new one is expected at the end of the
    // list. contextsToEvaluate() relies on this to build up six holders by six calls. The result
    // is null only when the list is empty afterwards.
    DebuggerToolTipManager::restoreFromData(sessionDocument(element(expression, iname, file)));
    const QList<DebuggerToolTipHolder *> holders = DebuggerToolTipManager::holders();
    return holders.isEmpty() ? nullptr : holders.last();
}

QStringList restoredExpressions()
{
    // Expressions come in the order of the manager's list, which the tests compare with the order
    // of elements in the document.
    QStringList expressions;
    for (const DebuggerToolTipHolder *holder : DebuggerToolTipManager::holders())
        expressions << holder->context.expression;
    return expressions;
}

QList<QColor> foregrounds(const Utils::TreeItem *treeItem)
{
    // A column for which the item returns no colour yields an invalid QColor here, which compares
    // unequal to grey, so a missing colour cannot pass for a greyed one.
    QList<QColor> colors;
    for (int column = 0; column < 3; ++column)
        colors << treeItem->data(column, Qt::ForegroundRole).value<QColor>();
    return colors;
}

// The colour expected in all three columns of an item that is stale or belongs to no model.
const QColor grey(140, 140, 140);

// Per tooltip element of a session document: its attributes as name=value
// in their order, then the texts of its tree's items.
struct WrittenToolTip
{
    QStringList attributes;
    QStringList items;
};

QList<WrittenToolTip> parseSession(const QString &data)
{
    QList<WrittenToolTip> toolTips;
    QXmlStreamReader reader(data);
    // atEnd() also turns true on an XML error, so damaged input ends the loop instead of hanging
    // it; the tooltips read up to that point are still returned.
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("DebuggerToolTip")) {
            toolTips.append(WrittenToolTip());
            for (const QXmlStreamAttribute &attribute : reader.attributes()) {
                toolTips.last().attributes
                        << attribute.name().toString() + '=' + attribute.value().toString();
            }
        } else if (reader.name() == QLatin1String("item") && !toolTips.isEmpty()) {
            // readElementText() consumes the text and the end tag, so the loop goes on behind the
            // item. Nested item levels are flattened into one list in document order. An item
            // before the first tooltip has no entry to go to, and the check for an empty list
            // passes over it.
            toolTips.last().items << reader.readElementText();
        }
    }
    // Only a warning, since a caller comparing the list will fail on the missing entries; the text
    // tells the reader of the log why they are missing.
    if (reader.hasError())
        qWarning("Session document not readable: %s", qPrintable(reader.errorString()));
    return toolTips;
}

} // namespace

// QtTest runs each slot ending in _data before its namesake and calls the namesake once per row.
// initTestCase() runs once at the start and cleanup() after every row, so rows share the files and
// settings but not the tooltips.
class tst_DebuggerToolTips : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void sameFile_data();
    void sameFile();
    void sameAs_data();
    void sameAs();
    void fitsFrame_data();
    void fitsFrame();
    void describe();
    void setState_data();
    void setState();

    void copiedFromTheWatchModel();
    void foreground();
    void contentsAndCopy();

    void refreshOneStop_data();
    void refreshOneStop();
    void outOfScopeAndBack();
    void pendingValue_data();
    void pendingValue();

    void sessionHoldsPinnedToolTips();
    void storedDateReadsTheSameInEveryLocale();
    void restoredContexts();
    void restoreFromData_data();
    void restoreFromData();
    void entityReferences_data();
    void entityReferences();
    void sessionRoundTrip();
    void sessionRoundTripOfOddCharacters_data();
    void sessionRoundTripOfOddCharacters();
    void contextsToEvaluate();

    void placeInEditor_data();
    void placeInEditor();
    void fitToContents_data();
    void fitToContents();

private:
    // An empty name gives the directory itself and not an empty path, so tests that need a context
    // or frame without a file must bypass this function.
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Members are destroyed in reverse order, so the environment, declared first, outlives the
    // session manager and the settings created after it was set up.
    TestLib::SettingsEnvironment m_environment;
    std::unique_ptr<SessionManager> m_sessionManager;
    std::unique_ptr<DebuggerSettings> m_settings;
    QTemporaryDir m_dir;
};

void tst_DebuggerToolTips::initTestCase()
{
    // The environment is set up before the session manager and the settings are constructed, so
    // neither of them starts without it.
    QVERIFY(m_environment.setUp());
    m_sessionManager = std::make_unique<SessionManager>();
    m_settings = std::make_unique<DebuggerSettings>();
    // Only the raw pointer is handed over; m_settings keeps ownership and must live as long as any
    // test may ask for a setting.
    setDebuggerSettings(m_settings.get());

    QVERIFY(m_dir.isValid());
    // Without this directory the path sub/../a.cpp could not be resolved on disk, and the row
    // "relative parts" would compare an empty path with a real one.
    QVERIFY(QDir(m_dir.path()).mkdir("sub"));
    // The files stay empty; they only have to exist, because a missing file has no canonical path.
    // The names missing.cpp and other.cpp are left out for the rows that need this.
    for (const char *name : {"a.cpp", "b.cpp"}) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The target comes first and the name of the new link second, so link.cpp points to a.cpp.
    QVERIFY(QFile::link(path("a.cpp"), path("link.cpp")));
}

void tst_DebuggerToolTips::cleanup()
{
    // Closes what the restoring tests leave in the manager; a holder that a test builds on its own
    // stack is closed by that test.
    DebuggerToolTipManager::closeAll();
    // deleteLater() takes effect only when its event is delivered. Delivering these events here
    // destroys closed widgets now, not in the middle of the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Utils::ToolTip::hide();
    // The label may take a moment to vanish, so this polls. One left over would be picked up by
    // visibleToolTipText() in pendingValue().
    QTRY_VERIFY(!Utils::ToolTip::isVisible());
}

void tst_DebuggerToolTips::sameFile_data()
{
    QTest::addColumn<QString>("file1");
    QTest::addColumn<QString>("file2");
    QTest::addColumn<bool>("same");
    QTest::newRow("one file") << "a.cpp" << "a.cpp" << true;
    QTest::newRow("link and target") << "link.cpp" << "a.cpp" << true;
    QTest::newRow("relative parts") << "sub/../a.cpp" << "a.cpp" << true;
    QTest::newRow("two files") << "a.cpp" << "b.cpp" << false;
    // The missing file yields an empty path and the existing one does not, so they differ.
    QTest::newRow("one missing") << "a.cpp" << "missing.cpp" << false;
    // Both give an empty path.
    QTest::newRow("two missing") << "missing.cpp" << "other.cpp" << true;
}

void tst_DebuggerToolTips::sameFile()
{
    QFETCH(QString, file1);
    QFETCH(QString, file2);
    QFETCH(bool, same);
    QCOMPARE(DebuggerToolTipContext::sameFile(path(file1), path(file2)), same);
}

void tst_DebuggerToolTips::sameAs_data()
{
    // The column names the part that sameAs() changes in the copy; the empty string of the first
    // row matches no branch there and leaves the copy as it is.
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("same");
    QTest::newRow("copy") << "" << true;
    QTest::newRow("file through a link") << "link" << true;
    QTest::newRow("other iname") << "iname" << false;
    QTest::newRow("other first line") << "first" << false;
    QTest::newRow("other last line") << "last" << false;
    QTest::newRow("other file") << "file" << false;
    // Neither decides.
    QTest::newRow("other position and expression") << "position" << true;
}

void tst_DebuggerToolTips::sameAs()
{
    QFETCH(QString, field);
    QFETCH(bool, same);
    DebuggerToolTipContext context;
    // Every field that some row changes gets a definite value first, so a changed field differs
    // from a real value and not from a default.
    context.file = path("a.cpp");
    context.iname = "local.x";
    context.scopeFirstLine = 3;
    context.scopeLastLine = 9;
    context.position = 40;
    context.expression = "x";
    DebuggerToolTipContext other = context;
    if (field == "link")
        other.file = path("link.cpp");
    else if (field == "iname")
        other.iname = "local.y";
    else if (field == "first")
        other.scopeFirstLine = 4;
    else if (field == "last")
        other.scopeLastLine = 8;
    else if (field == "file")
        other.file = path("b.cpp");
    else if (field == "position")
        other.position = 41, other.expression = "(x)";
    QCOMPARE(context.sameAs(other), same);
}

void tst_DebuggerToolTips::fitsFrame_data()
{
    // Two checks must both pass. Files have to be the same, where an empty one on either side
    // matches anything. The frame's line has to lie in the scope with both ends included, so 10
    // and 20 fit while 9 and 21 do not; a line of 0 or less counts as unknown and passes.
    QTest::addColumn<QString>("contextFile");
    QTest::addColumn<QString>("frameFile");
    QTest::addColumn<int>("frameLine");
    QTest::addColumn<bool>("fits");
    // The context's scope is lines 10 to 20.
    QTest::newRow("inside") << "a.cpp" << "a.cpp" << 15 << true;
    QTest::newRow("first line") << "a.cpp" << "a.cpp" << 10 << true;
    QTest::newRow("last line") << "a.cpp" << "a.cpp" << 20 << true;
    QTest::newRow("above") << "a.cpp" << "a.cpp" << 9 << false;
    QTest::newRow("below") << "a.cpp" << "a.cpp" << 21 << false;
    QTest::newRow("through a link") << "a.cpp" << "link.cpp" << 15 << true;
    QTest::newRow("other file") << "a.cpp" << "b.cpp" << 15 << false;
    QTest::newRow("context without file") << "" << "b.cpp" << 15 << true;
    QTest::newRow("frame without file") << "a.cpp" << "" << 15 << true;
    QTest::newRow("no file outside") << "" << "" << 30 << false;
    QTest::newRow("frame line 0") << "a.cpp" << "a.cpp" << 0 << true;
    QTest::newRow("frame line -1") << "a.cpp" << "a.cpp" << -1 << true;
    // The reverse case: an unknown line lifts only the line check, and b.cpp still differs from
    // a.cpp.
    QTest::newRow("no line, other file") << "a.cpp" << "b.cpp" << 0 << false;
}

void tst_DebuggerToolTips::fitsFrame()
{
    QFETCH(QString, contextFile);
    QFETCH(QString, frameFile);
    QFETCH(int, frameLine);
    QFETCH(bool, fits);
    DebuggerToolTipContext context;
    // path() would turn an empty name into the directory, which is a file path like any other to
    // fitsFrame(), so the empty string is passed through as such.
    context.file = contextFile.isEmpty() ? QString() : path(contextFile);
    context.scopeFirstLine = 10;
    context.scopeLastLine = 20;
    StackFrame frame;
    frame.file = frameFile.isEmpty() ? QString() : path(frameFile);
    frame.line = frameLine;
    QCOMPARE(context.fitsFrame(frame), fits);
}

void tst_DebuggerToolTips::describe()
{
    DebuggerToolTipContext context;
    context.expression = "s.a";
    context.function = "main";
    context.scopeFirstLine = 3;
    context.scopeLastLine = 9;
    // The lines in the text are those of the scope, 3 and 9; context.line is not set here and
    // plays no part.
    QCOMPARE(context.describe(), QString("Expression s.a in function main from line 3 to 9"));
}

void tst_DebuggerToolTips::setState_data()
{
    // A tooltip either waits, hidden and then shown, or is attached at once. Detached can be
    // entered from Created, from WaitingShown and from itself. The last three rows are refused
    // steps: from Attached to a waiting state, from Detached back to Attached, and from Created to
    // WaitingShown without WaitingHidden between.
    QTest::addColumn<DebuggerTooltipState>("from");
    QTest::addColumn<DebuggerTooltipState>("to");
    QTest::addColumn<bool>("expected");
    QTest::newRow("created to waiting") << Created << WaitingHidden << true;
    QTest::newRow("created to attached") << Created << Attached << true;
    QTest::newRow("waiting to shown") << WaitingHidden << WaitingShown << true;
    QTest::newRow("created to detached") << Created << Detached << true;
    QTest::newRow("shown to detached") << WaitingShown << Detached << true;
    QTest::newRow("detached to detached") << Detached << Detached << true;
    QTest::newRow("attached to shown") << Attached << WaitingShown << false;
    QTest::newRow("detached to attached") << Detached << Attached << false;
    QTest::newRow("created to shown") << Created << WaitingShown << false;
}

void tst_DebuggerToolTips::setState()
{
    QFETCH(DebuggerTooltipState, from);
    QFETCH(DebuggerTooltipState, to);
    QFETCH(bool, expected);
    DebuggerToolTipHolder holder{DebuggerToolTipContext()};
    // Written straight to the field, so the starting state itself does not go through the check
    // under test.
    holder.state = from;
    if (!expected) {
        // The expected messages are registered before the call that prints them. QtTest fails a
        // test whose ignored message does not come, so these lines also prove that the refused
        // step is reported, first by the assertion and then by the text with both state numbers.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"ok\""));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
                QString("^Unexpected tooltip state transition from +%1 +to +%2$")
                        .arg(int(from)).arg(int(to))));
    }
    holder.setState(to);
    // Holds for the refused rows too: a bad transition is reported but still carried out.
    QCOMPARE(holder.state, to);
    holder.close();
}

void tst_DebuggerToolTips::copiedFromTheWatchModel()
{
    DebuggerTestEngine engine;
    WatchItem *s = item("local.s", "{...}", "S");
    // The children's expressions are built from this one, as in (s).a, so it must be set for the
    // comparison below.
    s->exp = "s";
    WatchItem *b = item("local.s.b", "2");
    // The bit size is not part of the type given to the item; it has to show up in the displayed
    // type as int:3.
    b->bitsize = 3;
    // An item with an address but no value yet: its display value becomes @0x10, and its
    // expression goes through the address instead of the parent.
    WatchItem *pending = item("local.s.p", "");
    pending->address = 0x10;
    // Marks the item as having children although none is inserted, so expandable must be true with
    // no rows below.
    pending->WatchData::hasChildren = true;
    stop(engine, QString(), 0, {s, item("local.s.a", "1"), b, pending, item("local.s.a.c", "x", "char")});

    const ToolTipWatchItem copy(engine.watchHandler()->findByIName("local.s"));
    QCOMPARE(copy.name, QString("s"));
    QCOMPARE(copy.value, QString("{...}"));
    QCOMPARE(copy.type, QString("S"));
    QCOMPARE(copy.expression, QString("s"));
    QCOMPARE(copy.iname, QByteArray("local.s"));
    QVERIFY(copy.expandable);

    // The display texts, not the raw fields, and every child in order.
    QStringList children;
    // Each child is folded into one string, so a single comparison covers six fields and the
    // order, and a failure prints the whole row.
    for (int row = 0; row < copy.rowCount(); ++row) {
        auto child = static_cast<const ToolTipWatchItem *>(copy.child(row));
        children << QStringList({child->name, child->value, child->type, child->expression,
                                 QString::fromLatin1(child->iname),
                                 child->expandable ? "expandable" : "leaf"}).join('|');
    }
    // The item a is expandable because local.s.a.c was inserted below it, b is a leaf, and p is
    // expandable by its flag alone. Only p has an address, so only its expression is a
    // dereference; a and b get the parent's expression in parentheses and their own name.
    QCOMPARE(children, QStringList({"a|1|int|(s).a|local.s.a|expandable",
                                    "b|2|int:3|(s).b|local.s.b|leaf",
                                    "p|@0x10|int|*(int*)0x10|local.s.p|expandable"}));
    // The copy goes deeper than one level: the child of a must have come along with its value.
    auto a = static_cast<const ToolTipWatchItem *>(copy.child(0));
    QCOMPARE(a->rowCount(), 1);
    QCOMPARE(static_cast<const ToolTipWatchItem *>(a->child(0))->value, QString("x"));
    QCOMPARE(a->data(0, ItemINameRole).toByteArray(), QByteArray("local.s.a"));

    // The colour the watch model gives the value.
    const QModelIndex valueIndex = engine.watchHandler()->model()->indexForItem(
            engine.watchHandler()->findByIName("local.s.b")).siblingAtColumn(1);
    QCOMPARE(static_cast<const ToolTipWatchItem *>(copy.child(1))->valueColor,
             valueIndex.data(Qt::ForegroundRole).value<QColor>());
}

void tst_DebuggerToolTips::foreground()
{
    // Outside any model there is nothing to say the value is current, so all three columns are
    // grey although a red value colour is set.
    auto value = new ToolTipWatchItem;
    value->valueColor = Qt::red;
    QCOMPARE(foregrounds(value), QList<QColor>({grey, grey, grey}));

    ToolTipModel model;
    model.rootItem()->appendChild(value);
    // In an enabled model only the value column has a colour of its own. Name and type return an
    // empty variant, which leaves the choice to the view.
    QCOMPARE(value->data(0, Qt::ForegroundRole), QVariant());
    QCOMPARE(value->data(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(value->data(2, Qt::ForegroundRole), QVariant());
    // Disabling the model overrides the stored red without erasing it, so the same item would show
    // red again once enabled.
    model.enabled = false;
    QCOMPARE(foregrounds(value), QList<QColor>({grey, grey, grey}));
}

void tst_DebuggerToolTips::contentsAndCopy()
{
    DebuggerTestEngine engine;
    WatchItem *first = item("local.v.0", "1");
    // The displayed name is set apart from the iname, so the expected text proves that names are
    // copied and not the last part of the iname.
    first->name = "[0]";
    WatchItem *second = item("local.v.1", "2");
    second->name = "[1]";
    stop(engine, QString(), 0, {item("local.v", "<2 items>", "std::vector<int>"), first, second,
                                item("local.v.1.x", "3", "char")});
    DebuggerToolTipWidget widget;
    widget.replaceContents(new ToolTipWatchItem(engine.watchHandler()->findByIName("local.v")));
    // One line per item: as many tabs as the item is deep, then name, value and type with tabs
    // between them. The first line is the root, at depth 0 with three empty texts, which leaves
    // its two separators. x is at depth 3 and so starts with three tabs.
    const QString expected = "\t\t\n"
                             "\tv\t<2 items>\tstd::vector<int>\n"
                             "\t\t[0]\t1\tint\n"
                             "\t\t[1]\t2\tint\n"
                             "\t\t\tx\t3\tchar\n";
    QCOMPARE(widget.contentsText(), expected);

    // Emptied first, so text left on the clipboard by something else cannot make the last
    // comparison pass.
    QApplication::clipboard()->clear();
    QToolButton *copyButton = nullptr;
    // The button is found by its tooltip text, so rewording that text makes the QVERIFY below
    // fail.
    for (QToolButton *button : widget.findChildren<QToolButton *>()) {
        if (button->toolTip() == "Copy Contents to Clipboard")
            copyButton = button;
    }
    QVERIFY(copyButton);
    copyButton->click();
    QCOMPARE(QApplication::clipboard()->text(), expected);
}

void tst_DebuggerToolTips::refreshOneStop_data()
{
    QTest::addColumn<QString>("contextFile");
    QTest::addColumn<QString>("frameFile");
    QTest::addColumn<int>("frameLine");
    QTest::addColumn<bool>("itemThere");
    QTest::addColumn<bool>("replaced");
    // The context's scope is lines 10 to 20 of a.cpp.
    QTest::newRow("same frame") << "a.cpp" << "a.cpp" << 12 << true << true;
    // The frame fits but holds no local.x, which counts the same as being out of scope.
    QTest::newRow("item gone") << "a.cpp" << "a.cpp" << 12 << false << false;
    QTest::newRow("out of scope") << "a.cpp" << "a.cpp" << 30 << true << false;
    QTest::newRow("other file") << "a.cpp" << "b.cpp" << 12 << true << false;
    QTest::newRow("python anywhere") << "x.py" << "b.cpp" << 30 << true << true;
}

void tst_DebuggerToolTips::refreshOneStop()
{
    QFETCH(QString, contextFile);
    QFETCH(QString, frameFile);
    QFETCH(int, frameLine);
    QFETCH(bool, itemThere);
    QFETCH(bool, replaced);

    DebuggerToolTipContext context;
    context.file = path(contextFile);
    context.scopeFirstLine = 10;
    context.scopeLastLine = 20;
    context.function = "f";
    context.expression = "x";
    context.iname = "local.x";
    DebuggerToolTipHolder holder(context);
    holder.setState(Attached);

    DebuggerTestEngine engine;
    // local.y is present in every row, so "item gone" means that the tooltip's own item is missing
    // and not that the stop has no locals.
    QList<WatchItem *> items({item("local.y", "7")});
    if (itemThere)
        items << item("local.x", "5");
    stop(engine, path(frameFile), frameLine, items);
    holder.refresh(&engine);

    QVERIFY(holder.widget);
    // The engine is stored in the model in both cases, even when the contents are not replaced.
    QCOMPARE(holder.widget->model.engine.data(), &engine);
    // A tooltip that could not be refreshed leaves Attached for Detached, its model is disabled,
    // and its title gets the suffix. These three must change together, or a stale value would look
    // current.
    QCOMPARE(holder.state, replaced ? Attached : Detached);
    QCOMPARE(holder.widget->model.enabled, replaced);
    QCOMPARE(holder.widget->title->text(), QString(replaced ? "x" : "x (Previous)"));
    QVERIFY(holder.widget->title->toolTip().contains("Expression x in function f from line 10 to 20"));
    const QModelIndex value = holder.widget->model.index(0, 1);
    // When nothing was copied the model has no row, so the index is invalid and its data is an
    // empty string rather than an old value.
    QCOMPARE(value.data().toString(), QString(replaced ? "5" : ""));
    holder.close();
}

void tst_DebuggerToolTips::outOfScopeAndBack()
{
    DebuggerToolTipContext context;
    context.file = path("a.cpp");
    context.scopeFirstLine = 10;
    context.scopeLastLine = 20;
    context.expression = "x";
    context.iname = "local.x";
    DebuggerToolTipHolder holder(context);
    holder.setState(Attached);
    DebuggerTestEngine engine;
    // The index is looked up anew on each call, because a refresh replaces the items and an index
    // kept from before would no longer be valid.
    const auto valueText = [&] { return holder.widget->model.index(0, 1).data().toString(); };
    const auto valueColor = [&] {
        return holder.widget->model.index(0, 1).data(Qt::ForegroundRole).value<QColor>();
    };

    stop(engine, path("a.cpp"), 11, {item("local.x", "1")});
    holder.refresh(&engine);
    QCOMPARE(valueText(), QString("1"));
    QVERIFY(valueColor() != grey);

    // Stepped out: the last value stays, grey.
    stop(engine, path("a.cpp"), 25, {item("local.x", "2")});
    holder.refresh(&engine);
    QCOMPARE(holder.state, Detached);
    QCOMPARE(holder.widget->title->text(), QString("x (Previous)"));
    QCOMPARE(valueText(), QString("1"));
    QCOMPARE(valueColor(), grey);

    // Back in: refreshed, and no later stop greys it again.
    stop(engine, path("a.cpp"), 12, {item("local.x", "3")});
    holder.refresh(&engine);
    QCOMPARE(holder.widget->title->text(), QString("x"));
    QCOMPARE(valueText(), QString("3"));
    QVERIFY(valueColor() != grey);
    // The contents are current again but the state stays Detached, in line with setState(), which
    // refuses the way from Detached to Attached.
    QCOMPARE(holder.state, Detached);

    // Out of scope for the second time, now with a holder that is already Detached. Only the step
    // from Attached greys a tooltip, so title, value and enabled model stay as the last refresh
    // left them.
    stop(engine, path("b.cpp"), 12, {});
    holder.refresh(&engine);
    QCOMPARE(holder.widget->title->text(), QString("x"));
    QCOMPARE(valueText(), QString("3"));
    QVERIFY(holder.widget->model.enabled);
    QCOMPARE(holder.state, Detached);
    holder.close();
}

void tst_DebuggerToolTips::pendingValue_data()
{
    QTest::addColumn<bool>("valueComes");
    QTest::newRow("value comes") << true;
    QTest::newRow("value does not come") << false;
}

// A hover on an expression that is no local: the tooltip waits for the
// engine's next update.
void tst_DebuggerToolTips::pendingValue()
{
    QFETCH(bool, valueComes);
    DebuggerToolTipContext context;
    context.file = path("a.cpp");
    context.scopeFirstLine = 1;
    context.scopeLastLine = 20;
    context.expression = "a+b";
    context.iname = "tooltip.612b62";
    context.hoverPoint = QPoint(50, 60);
    DebuggerToolTipHolder holder(context);
    holder.setState(WaitingHidden);
    // Taken before the refresh, because the holder drops its widget when no value comes; this
    // pointer lets the test watch the widget itself until it is deleted.
    const QPointer<DebuggerToolTipWidget> widget = holder.widget;

    DebuggerTestEngine engine;
    QList<WatchItem *> items;
    // The frame fits in both rows, so only the presence of the item under the tooltip's iname
    // decides the outcome.
    if (valueComes)
        items << item("tooltip.612b62", "3");
    stop(engine, path("a.cpp"), 5, items);
    holder.refresh(&engine);

    if (valueComes) {
        // The value moves the holder from WaitingHidden to WaitingShown. The widget may become
        // visible only after some event processing, hence the polling, and no plain text tooltip
        // may appear beside it.
        QCOMPARE(holder.state, WaitingShown);
        QVERIFY(widget);
        QCOMPARE(widget->model.index(0, 1).data().toString(), QString("3"));
        QTRY_VERIFY(widget->isVisible());
        QCOMPARE(TestLib::visibleToolTipText(), QString());
    } else {
        QCOMPARE(holder.state, Detached);
        // Without a value the user gets a plain text message instead of the widget. The widget is
        // deleted a little later, so its end is waited for.
        QCOMPARE(TestLib::visibleToolTipText(), QString("No valid expression"));
        QTRY_VERIFY(!widget);
        QVERIFY(!holder.widget);
    }
    // In the row without a value the widget is already gone here, so close() has to work on a
    // holder with none.
    holder.close();
}

void tst_DebuggerToolTips::sessionHoldsPinnedToolTips()
{
    const QString file = path("a.cpp");
    // Three tooltips for three cases: s gets a full tree, y will be unpinned, and t has no file
    // and finds no item at the stop.
    DebuggerToolTipManager::restoreFromData(sessionDocument(
            "<DebuggerToolTip name=\"" + file + "\" function=\"main\" position=\"42\" line=\"3\""
            " column=\"5\" date=\"20200101\" engine=\"GdbEngine\" expression=\"s\" iname=\"local.s\"/>"
            + element("y", "local.y", file) + element("t", "tooltip.74", "")));
    QList<DebuggerToolTipHolder *> holders = DebuggerToolTipManager::holders();
    QCOMPARE(holders.size(), 3);
    // The first offset is nonzero in both directions, the third only vertically, which shows below
    // that a zero part is not written.
    holders.at(0)->widget->title->offset = QPoint(7, -2);
    holders.at(1)->widget->pinned = false;
    holders.at(2)->widget->title->offset = QPoint(0, 4);

    // A stop without a line fits the restored ones and fills the first tree.
    DebuggerTestEngine engine;
    stop(engine, QString(), 0, {item("local.s", "{...}", "S"), item("local.s.a", "1"),
                                item("local.s.b", "")});
    DebuggerToolTipManager::refreshForEngine(&engine);

    const QString today = QLocale::c().toString(QDate::currentDate(), "yyyyMMdd");
    const QList<WrittenToolTip> written = parseSession(DebuggerToolTipManager::sessionData());
    // y is missing because it is no longer pinned; only pinned tooltips are stored.
    QCOMPARE(written.size(), 2);
    // The date is today's and not the 20200101 that was read. The order of attributes is part of
    // the comparison.
    QCOMPARE(written.at(0).attributes,
             QStringList({"name=" + file, "function=main", "position=42", "line=3", "column=5",
                          "date=" + today, "offset_x=7", "offset_y=-2", "engine=GdbEngine",
                          "expression=s", "iname=local.s"}));
    // Each item contributes name, value and type, depth first, and the root comes first with three
    // empty texts. The empty value of local.s.b is written as an empty item, so the groups of
    // three stay aligned.
    QCOMPARE(written.at(0).items, QStringList({"", "", "", "s", "{...}", "S", "a", "1", "int",
                                               "b", "", "int"}));
    // An empty function and an offset_x of 0 are left out, while the empty file name, position 0
    // and column 0 are written.
    QCOMPARE(written.at(1).attributes,
             QStringList({"name=", "position=0", "line=1", "column=0", "date=" + today,
                          "offset_y=4", "engine=GdbEngine", "expression=t", "iname=tooltip.74"}));
    // No item with this iname came with the stop, so the tree consists of the root alone.
    QCOMPARE(written.at(1).items, QStringList({"", "", ""}));
}

// The session file's date keeps Latin digits whatever the system's locale.
void tst_DebuggerToolTips::storedDateReadsTheSameInEveryLocale()
{
    const QByteArray locale = "ar_EG.UTF-8";
    // Keeps the test from starting itself again and again if it ever runs within the child. It is
    // also skipped when the whole suite is started under this locale.
    if (qgetenv("LC_ALL") == locale)
        QSKIP("Already the child.");
    // The locale has to be in the environment when the process starts, so the neighbouring test is
    // run in a new process, where its comparison with the C locale's date does the actual check.
    const TestLib::SelfRun run
            = TestLib::rerunSelf({"sessionHoldsPinnedToolTips"}, "LC_ALL", locale);
    // The child's output becomes the failure message, as its own results are not otherwise seen
    // here.
    QVERIFY2(run.finished && run.exitCode == 0, run.output.constData());
}

void tst_DebuggerToolTips::restoredContexts()
{
    // Holds several values that must not come through: a line that is no number, no column at all,
    // an old date, offsets and a tree.
    DebuggerToolTipManager::restoreFromData(sessionDocument(
            "<DebuggerToolTip name=\"/src/a.cpp\" function=\"main\" position=\"42\" line=\"x\""
            " date=\"20200101\" offset_x=\"9\" offset_y=\"9\" engine=\"LldbEngine\""
            " expression=\"s &amp; t\" iname=\"local.s\"><tree><item>s</item><item>1</item>"
            "<item/></tree></DebuggerToolTip>"));
    const QList<DebuggerToolTipHolder *> holders = DebuggerToolTipManager::holders();
    QCOMPARE(holders.size(), 1);
    const DebuggerToolTipHolder *holder = holders.first();
    const DebuggerToolTipContext &context = holder->context;
    QCOMPARE(context.file, QString("/src/a.cpp"));
    QCOMPARE(context.function, QString("main"));
    QCOMPARE(context.position, 42);
    // The text "x" does not convert to a number and gives 0, and so does the absent column.
    QCOMPARE(context.line, 0);
    QCOMPARE(context.column, 0);
    // The scope is not part of the stored data. It starts as 0 to 0, so after a restart the
    // tooltip fits no frame that has a real line.
    QCOMPARE(context.scopeFirstLine, 0);
    QCOMPARE(context.scopeLastLine, 0);
    QCOMPARE(context.engine, QString("LldbEngine"));
    QCOMPARE(context.expression, QString("s & t"));
    QCOMPARE(context.iname, QByteArray("local.s"));
    QCOMPARE(context.created, QDate::currentDate());
    QCOMPARE(holder->state, Created);
    QVERIFY(holder->widget->pinned);
    QVERIFY(holder->widget->title->dragEnabled);
    // The stored offset of 9 by 9 is ignored, and the tooltip starts at its place without a shift.
    QCOMPARE(holder->widget->title->offset, QPoint());
    QCOMPARE(holder->widget->title->text(), QString("s & t (Restored)"));
    // The tree is not read back.
    QCOMPARE(holder->widget->model.rootItem()->rowCount(), 0);

    StackFrame lineless;
    lineless.file = "/src/a.cpp";
    StackFrame withLine = lineless;
    withLine.line = 1;
    QVERIFY(context.fitsFrame(lineless));
    QVERIFY(!context.fitsFrame(withLine));
}

void tst_DebuggerToolTips::restoreFromData_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QStringList>("expressions");
    // The element the reader stood at when the damage stopped it.
    QTest::addColumn<QString>("damageAt");
    const QString a = element("a");
    const QString b = element("b");
    QTest::newRow("two") << sessionDocument(a + b) << QStringList({"a", "b"}) << QString();
    // The skipped element brings a tree along; the reader has to get past it and still find b.
    QTest::newRow("empty expression skipped")
            << sessionDocument(a + "<DebuggerToolTip expression=\"\"><tree><item>q</item></tree>"
                                   "</DebuggerToolTip>" + b)
            << QStringList({"a", "b"}) << QString();
    // The first element sits one level deeper than usual and is found nevertheless.
    QTest::newRow("among other elements")
            << sessionDocument("<other>" + a + "</other><!-- c -->" + b)
            << QStringList({"a", "b"}) << QString();
    // The tree of b is closed by the wrong tag. Its attributes were complete by then, so b is
    // kept, while c behind the damage is lost.
    QTest::newRow("damaged after the first")
            << ("<?xml version=\"1.0\"?><DebuggerToolTips>" + a + "<DebuggerToolTip expression=\"b\">"
                "<tree></DebuggerToolTip>" + element("c") + "</DebuggerToolTips>")
            << QStringList({"a", "b"}) << "tree";
    const QString whole = sessionDocument(a + b);
    // Thirty characters into the second element the text ends within its name attribute, before
    // the expression, so only a is restored.
    QTest::newRow("cut off") << whole.left(whole.indexOf(b) + 30) << QStringList("a")
                             << "DebuggerToolTip";
    // From here on nothing is restored, and no particular warning is demanded.
    QTest::newRow("unknown root") << ("<Other>" + a + "</Other>") << QStringList() << QString();
    QTest::newRow("empty") << QString() << QStringList() << QString();
    QTest::newRow("root only") << sessionDocument(QString()) << QStringList() << QString();
    QTest::newRow("no xml") << QString("DebuggerToolTips") << QStringList() << QString();
}

void tst_DebuggerToolTips::restoreFromData()
{
    QFETCH(QString, data);
    QFETCH(QStringList, expressions);
    QFETCH(QString, damageAt);
    // An empty column registers no message, so such a row neither demands nor forbids a warning.
    // With a name in it, the row fails unless exactly this text is printed.
    if (!damageAt.isEmpty()) {
        const QString warning = "'Invalid'/'" + damageAt
                + "' encountered while looking for start element 'DebuggerToolTip'.";
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    DebuggerToolTipManager::restoreFromData(data);
    QCOMPARE(restoredExpressions(), expressions);
}

void tst_DebuggerToolTips::entityReferences_data()
{
    TestLib::addEntityReferenceRows();
}

// The session file's own check sees "&amp;e;" in the value, no reference.
void tst_DebuggerToolTips::entityReferences()
{
    QFETCH(int, references);
    // The references stand in the expression attribute, so whatever they expand to can be read
    // back as the tooltip's expression.
    const QString data = QString::fromUtf8(TestLib::referringDocument(
        "DebuggerToolTips",
        "<DebuggerToolTips version=\"1.0\"><DebuggerToolTip name=\"/src/a.cpp\" line=\"1\""
        " engine=\"GdbEngine\" iname=\"local.x\" expression=\"",
        references, "\"/></DebuggerToolTips>"));
    // The limit is kept in the test library. Beyond it the entire document is refused with a
    // warning, so not even one tooltip with a shortened expression may appear.
    if (TestLib::entityReferencesRefused(references)) {
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable(TestLib::entityReferencesRefusal(
                                 "The debugger tooltip data of the session")));
        DebuggerToolTipManager::restoreFromData(data);
        QCOMPARE(restoredExpressions(), QStringList());
        return;
    }
    DebuggerToolTipManager::restoreFromData(data);
    // Below the limit there is one tooltip, whose expression is the entity's text once per
    // reference.
    QCOMPARE(restoredExpressions(),
             QStringList(TestLib::referredEntityText().repeated(references)));
}

void tst_DebuggerToolTips::sessionRoundTrip()
{
    const QString file = path("a.cpp");
    // Angle brackets and quotes are chosen because they must be escaped in an attribute; they have
    // to survive writing and reading.
    DebuggerToolTipManager::restoreFromData(sessionDocument(
            "<DebuggerToolTip name=\"" + file + "\" function=\"f&lt;int&gt;\" position=\"7\""
            " line=\"2\" column=\"3\" engine=\"GdbEngine\" expression=\"&quot;q&quot;\""
            " iname=\"tooltip.227122\"/>" + element("y", "local.y", file)));
    DebuggerToolTipManager::saveSession();
    const QString saved = SessionManager::value("DebuggerToolTips").toString();
    QCOMPARE(saved, DebuggerToolTipManager::sessionData());

    DebuggerToolTipManager::restoreSession();
    // Two expressions and not four: the tooltips open before the restore do not remain beside the
    // restored ones.
    QCOMPARE(restoredExpressions(), QStringList({"\"q\"", "y"}));
    const DebuggerToolTipContext &context = DebuggerToolTipManager::holders().first()->context;
    QCOMPARE(context.function, QString("f<int>"));
    QCOMPARE(context.position, 7);
    QCOMPARE(context.line, 2);
    QCOMPARE(context.column, 3);
    QCOMPARE(context.iname, QByteArray("tooltip.227122"));
    // Writing the restored tooltips gives the same text again, so saving and loading repeatedly
    // does not alter the data.
    QCOMPARE(DebuggerToolTipManager::sessionData(), saved);

    // A session without the value restores nothing.
    SessionManager::setValue("DebuggerToolTips", QVariant());
    DebuggerToolTipManager::restoreSession();
    QVERIFY(!DebuggerToolTipManager::hasToolTips());
}

void tst_DebuggerToolTips::sessionRoundTripOfOddCharacters_data()
{
    // The rows have to supply the columns text and readBack, which the test fetches by name.
    TestLib::addOddXmlCharacterRows(QStringLiteral("a\rb"));
}

// Debuggee text reaches the session: an odd character in one tool tip must
// not lose the tool tips around it.
void tst_DebuggerToolTips::sessionRoundTripOfOddCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, readBack);

    const QString file = path("a.cpp");
    DebuggerToolTipManager::restoreFromData(sessionDocument(
            element("a", "local.a", file) + element("b", "local.b", file)
            + element("c", "local.c", file)));
    QList<DebuggerToolTipHolder *> holders = DebuggerToolTipManager::holders();
    QCOMPARE(holders.size(), 3);
    // The text is put into the middle holder directly, not through the document above, so only the
    // manager's own writer has to cope with it. Its neighbours a and c show whether the damage
    // spreads.
    DebuggerToolTipContext &context = holders.at(1)->context;
    context.expression = "b" + text;
    context.function = "f" + text;
    context.engine = "e" + text;
    context.file = file + text;
    const QString data = DebuggerToolTipManager::sessionData();
    // Without this the old holders could stand in for tooltips that were lost in reading.
    DebuggerToolTipManager::closeAll();

    DebuggerToolTipManager::restoreFromData(data);
    // readBack may differ from text where a character cannot be kept, but each of the four fields
    // must change in the same way.
    QCOMPARE(restoredExpressions(), QStringList({"a", "b" + readBack, "c"}));
    const DebuggerToolTipContext &restored = DebuggerToolTipManager::holders().at(1)->context;
    QCOMPARE(restored.function, "f" + readBack);
    QCOMPARE(restored.engine, "e" + readBack);
    QCOMPARE(restored.file, file + readBack);
}

void tst_DebuggerToolTips::contextsToEvaluate()
{
    struct Row { const char *iname; const char *file; int first; int last; };
    const Row rows[] = {
        {"tooltip.61", "a.cpp", 1, 10},
        {"local.b", "a.cpp", 1, 10},
        {"tooltip.63", "b.cpp", 1, 10},
        {"tooltip.64", "a.cpp", 6, 10},
        {"tooltip.65", "", 1, 10},
        {"tooltipx", "link.cpp", 5, 5},
    };
    for (const Row &row : rows) {
        DebuggerToolTipHolder *holder = restoreOne("e", row.iname, QString());
        QVERIFY(holder);
        // File and scope are set after restoring, because the stored data carries no scope. The
        // empty name is again kept away from path().
        holder->context.file = *row.file ? path(row.file) : QString();
        holder->context.scopeFirstLine = row.first;
        holder->context.scopeLastLine = row.last;
    }
    DebuggerTestEngine engine;
    stop(engine, path("a.cpp"), 5, {});
    QByteArrayList inames;
    for (const DebuggerToolTipContext &context : DebuggerToolTipManager::contextsToEvaluate(&engine))
        inames << context.iname;
    QCOMPARE(inames, QByteArrayList({"tooltip.61", "tooltip.65", "tooltipx"}));
}

void tst_DebuggerToolTips::placeInEditor_data()
{
    // The number of lines put in above the expression, or taken away if negative. A drift of up to
    // two lines is tolerated in both directions.
    QTest::addColumn<int>("shift");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged") << 0 << false;
    QTest::newRow("2 inserted above") << 2 << false;
    QTest::newRow("3 inserted above") << 3 << true;
    QTest::newRow("2 removed above") << -2 << false;
    QTest::newRow("3 removed above") << -3 << true;
}

void tst_DebuggerToolTips::placeInEditor()
{
    QFETCH(int, shift);
    QFETCH(bool, closed);

    // Three empty lines, then long ones; the expression sits inside the
    // sixth long line, so edits of the empty lines move it off its place.
    QString text = "\n\n\n";
    for (int line = 0; line < 10; ++line)
        text += QString(40, QLatin1Char('a' + line)) + '\n';
    TextEditor::TextEditorWidget editor;
    TextEditor::TextDocumentPtr document(new TextEditor::TextDocument);
    editor.setTextDocument(document);
    editor.setPlainText(text);

    DebuggerToolTipHolder *holder = restoreOne("f", "local.f", path("a.cpp"));
    QVERIFY(holder);
    holder->context.position = 3 + 5 * 41 + 20;
    holder->context.line = 9;

    QTextCursor cursor(editor.document());
    if (shift > 0) {
        cursor.insertText(QString(shift, QLatin1Char('\n')));
    } else if (shift < 0) {
        // The cursor starts at 0, so this selects the first two or three characters, which are the
        // newlines of the empty lines. Three is the most that can go without touching the long
        // lines.
        cursor.setPosition(-shift, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    holder->placeInEditor(&editor);
    QCOMPARE(!holder->widget, closed);

    // Called for its effect on the list, not for its result: a closed holder must be gone from
    // holders() afterwards, so the pointer held here is not to be used any more.
    DebuggerToolTipManager::sessionData();
    QCOMPARE(DebuggerToolTipManager::holders().size(), closed ? 0 : 1);
}

void tst_DebuggerToolTips::fitToContents_data()
{
    QTest::addColumn<int>("valueLength");
    QTest::addColumn<int>("children");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("tall");
    QTest::newRow("small") << 3 << 2 << false << false;
    QTest::newRow("wide") << 3000 << 2 << true << false;
    QTest::newRow("tall") << 3 << 400 << false << true;
    QTest::newRow("both") << 3000 << 400 << true << true;
}

void tst_DebuggerToolTips::fitToContents()
{
    QFETCH(int, valueLength);
    QFETCH(int, children);
    QFETCH(bool, wide);
    QFETCH(bool, tall);

    // A single value with many children: its text drives the width and the number of child rows
    // the height, independently of each other.
    auto value = new ToolTipWatchItem;
    value->name = "v";
    value->value = QString(valueLength, QLatin1Char('x'));
    value->iname = "local.v";
    value->expandable = true;
    for (int row = 0; row < children; ++row) {
        auto child = new ToolTipWatchItem;
        child->name = QString("[%1]").arg(row);
        child->value = "0";
        child->iname = "local.v." + QByteArray::number(row);
        value->appendChild(child);
    }

    DebuggerToolTipWidget widget;
    // Moved before it is filled, since the room left to the screen's edges depends on the
    // position. Some screen must contain the point 40, 30, or screenAt() returns null.
    widget.move(40, 30);
    // The user had the value open: its rows count.
    widget.model.expandedInames.insert("local.v");
    // The set of open inames is filled before this call, which expands matching items while it
    // sizes the view. With local.v closed, 400 children would take no room and the tall rows would
    // fail.
    widget.replaceContents(value);

    const QRect available = QGuiApplication::screenAt(widget.pos())->availableGeometry();
    // The room from the widget's corner to the edge, less a margin of 10. If the available area
    // ends at x = 1919, that is 1919 - 40 - 10 = 1869, and a view that is too wide gets 1869 + 5 =
    // 1874.
    const int maxWidth = available.right() - 40 - 10;
    const int maxHeight = available.bottom() - 30 - 10;
    const DebuggerToolTipTreeView *view = widget.view;
    QVERIFY(view->isExpanded(widget.model.index(0, 0)));
    // A scroll bar is forced on in the direction that was cut and off in the other, so it never
    // appears for contents that fit.
    QCOMPARE(view->horizontalScrollBarPolicy(), wide ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    QCOMPARE(view->verticalScrollBarPolicy(), tall ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (wide)
        QCOMPARE(view->fixedSize.width(), maxWidth + 5);
    else
        QVERIFY(view->fixedSize.width() <= maxWidth + 5);
    if (tall)
        QCOMPARE(view->fixedSize.height(), maxHeight + 5);
    else
        QVERIFY(view->fixedSize.height() <= maxHeight + 5);
    // Minimum, maximum and hint agree, so a layout can neither stretch nor squeeze the view away
    // from the computed size.
    QCOMPARE(view->minimumSize(), view->fixedSize);
    QCOMPARE(view->maximumSize(), view->fixedSize);
    QCOMPARE(view->sizeHint(), view->fixedSize);
    QVERIFY(view->rootIsDecorated());
}

// Widgets, the clipboard and screens need a full application object, which the guiless variant of
// this macro would not create.
QTEST_MAIN(tst_DebuggerToolTips)

#include "tst_debuggertooltips.moc"
