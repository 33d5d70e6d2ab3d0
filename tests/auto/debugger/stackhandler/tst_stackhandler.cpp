// Stack frames from engine records and real gdb replies, and the stack model
// with its current frame, "<More>" row and stale contents.
#include <debugger/debuggeractions.h>
#include <debugger/debuggerprotocol.h>
#include <debugger/debuggerruncontrol.h>
#include <debugger/debuggerrunparameters.h>
#include <debugger/simplifytype.h>
#include <debugger/stackhandler.h>
#include <debugger/threadshandler.h>
#include <debugger/watchutils.h>

#include <testlib/debuggertestengine.h>
#include <testlib/gdbtestengine.h>
#include <testlib/insidevortane.h>
#include <testlib/requiretool.h>

#include <utils/savedaction.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

// Lets a GdbMi be held in a QVariant. The macro specializes a template in the global namespace, so
// it stands outside the namespaces and uses the full type name.
Q_DECLARE_METATYPE(Debugger::Internal::GdbMi)

namespace {

GdbMi parsed(const QByteArray &text)
{
    GdbMi value;
    value.parseText(text);
    return value;
}

// A list of frame records: "{...},{...}".
GdbMi frameList(const QList<QByteArray> &records)
{
    GdbMi list;
    // The records are added one by one, so the value has to be told that it is a list; parsing
    // would have set that from the text.
    list.setType(GdbMi::List);
    for (const QByteArray &record : records)
        list.addChild(parsed(record));
    return list;
}

// The frames are all usable and have a function, so the choice of the current frame always falls
// on the top one in tests that are about something else.
QList<QByteArray> plainFrames(int count)
{
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i)
        records << "{level=\"" + QByteArray::number(i) + "\",function=\"f\",usable=\"1\"}";
    return records;
}

// The line of the fixture's source that holds the text.
int fixtureLine(const QByteArray &text)
{
    QFile file(QLatin1String(VORTANE_GDBFIXTURE_SOURCE));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        // The first line that contains the text wins, so the text should occur once in the
        // fixture. The index counts from 0 and gdb's lines from 1, hence i + 1.
        if (lines.at(i).contains(text))
            return i + 1;
    }
    // No line reported by gdb is negative, so a text that is not found fails the comparison.
    return -1;
}

bool isPositionIcon(const QVariant &value)
{
    const QIcon icon = value.value<QIcon>();
    const QIcon position(QLatin1String(":/debugger/images/location_16.png"));
    // QIcon has no comparison, so both icons are drawn at 16 pixels and their images compared. A
    // null icon is ruled out first.
    return !icon.isNull()
           && icon.pixmap(16).toImage() == position.pixmap(16).toImage();
}

} // namespace

class tst_StackHandler : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void parseFrame_data();
    void parseFrame();
    void qmlFiles_data();
    void qmlFiles();
    void toolTip_data();
    void toolTip();
    void moreRow_data();
    void moreRow();
    void currentFrameChoice_data();
    void currentFrameChoice();
    void rowTexts();
    void currentFrameAndPrepending();
    void prependingToNoFrames_data();
    void prependingToNoFrames();
    void staleContents();
    void engineResetsLocationLater();
    void realGdbStack();

private:
    QString m_gdb;
};

void tst_StackHandler::initTestCase()
{
    // The path is empty when there is no gdb; realGdbStack() checks that before it starts a
    // session.
    m_gdb = QStandardPaths::findExecutable(QLatin1String("gdb"));
    QVERIFY(settingAction(MaximalStackDepth));
}

void tst_StackHandler::cleanup()
{
    // The settings are shared by the whole process. Qt Test calls this after each data row, even a
    // failed one, so a changed value does not reach the next test.
    settingAction(OperateByInstruction)->setValue(false);
    settingAction(MaximalStackDepth)->setValue(20);
    settingAction(UseToolTipsInStackView)->setValue(true);
}

void tst_StackHandler::parseFrame_data()
{
    // The test program itself serves as a file that is sure to exist and can be read.
    const QByteArray readable = QCoreApplication::applicationFilePath().toLocal8Bit();
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QString>("function");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<quint64>("address");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("language");

    // Without a "usable" key the readability of the file decides, so this frame counts as usable.
    QTest::newRow("readable file, no usable key")
        << "{level=\"3\",function=\"main\",module=\"app\",file=\"" + readable
           + "\",line=\"12\",address=\"0x401000\",context=\"c\"}"
        << QByteArray("3") << "main" << QString::fromLocal8Bit(readable) << 12
        << quint64(0x401000) << true << int(CppLanguage);
    QTest::newRow("missing file") << QByteArray("{level=\"0\",file=\"/no/such/file.cpp\",line=\"5\"}")
        << QByteArray("0") << QString() << "/no/such/file.cpp" << 5 << quint64(0) << false
        << int(CppLanguage);
    // An explicit "usable" key has the last word in both directions, here against a missing file
    // and in the next row against a readable one.
    QTest::newRow("usable key beats a missing file")
        << QByteArray("{file=\"/no/such/file.cpp\",usable=\"1\"}")
        << QByteArray() << QString() << "/no/such/file.cpp" << 0 << quint64(0) << true
        << int(CppLanguage);
    QTest::newRow("usable 0 beats a readable file")
        << "{file=\"" + readable + "\",usable=\"0\"}"
        << QByteArray() << QString() << QString::fromLocal8Bit(readable) << 0 << quint64(0)
        << false << int(CppLanguage);
    QTest::newRow("no line is 0, not -1") << QByteArray("{level=\"1\",function=\"g\"}")
        << QByteArray("1") << "g" << QString() << 0 << quint64(0) << false << int(CppLanguage);
    // The number is taken as a whole or not at all: "12a" gives 0, not 12.
    QTest::newRow("line not a number") << QByteArray("{line=\"12a\"}")
        << QByteArray() << QString() << QString() << 0 << quint64(0) << false << int(CppLanguage);
    // The parser receives the escape \000 and turns it into a NUL byte. The text stops there, so
    // "ma\000in" becomes "ma".
    QTest::newRow("texts end at a NUL") << QByteArray("{function=\"ma\\000in\",file=\"a\\000b\"}")
        << QByteArray() << "ma" << "a" << 0 << quint64(0) << false << int(CppLanguage);
    QTest::newRow("language js") << QByteArray("{language=\"js\",file=\"app.qrc\"}")
        << QByteArray() << QString() << "app.qrc" << 0 << quint64(0) << false
        << int(QmlLanguage);
    // The record has no language key, so the ".js" ending alone makes this a QML frame.
    QTest::newRow(".js file") << QByteArray("{file=\"/no/where/lib.js\",usable=\"1\"}")
        << QByteArray() << QString() << "/no/where/lib.js" << 0 << quint64(0) << true
        << int(QmlLanguage);
    // The ending is compared with regard to case.
    QTest::newRow(".QML is not QML") << QByteArray("{file=\"x.QML\"}")
        << QByteArray() << QString() << "x.QML" << 0 << quint64(0) << false << int(CppLanguage);
}

void tst_StackHandler::parseFrame()
{
    QFETCH(QByteArray, record);
    // Default run parameters name no project folder; the lookup of QML files is left to
    // qmlFiles().
    const StackFrame frame = StackFrame::parseFrame(parsed(record), DebuggerRunParameters());
    // QTEST fetches the column and compares it with the member, so the column must have the
    // member's exact type: a byte array for the level, a quint64 for the address.
    QTEST(frame.level, "level");
    QTEST(frame.function, "function");
    QTEST(frame.file, "file");
    QTEST(frame.line, "line");
    QTEST(frame.address, "address");
    QTEST(frame.isUsable(), "usable");
    QTEST(frame.language, "language");
}

void tst_StackHandler::qmlFiles_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("relativeSourceDir"); // inside the temporary folder
    QTest::addColumn<QString>("expectedFile");      // "@" is the temporary folder
    QTest::addColumn<bool>("usable");

    // "p/q/app/main.qml" and "p/app/main.qml" do not exist. The search climbs from the project
    // folder to its parents until the temporary folder itself matches.
    QTest::newRow("found in a parent of the project") << "qrc:/app/main.qml" << "p/q"
                                                       << "@/app/main.qml" << true;
    QTest::newRow("found in the project") << "qrc:/app/main.qml" << "." << "@/app/main.qml"
                                          << true;
    // All slashes after "qrc:" are dropped, which leaves "main.qml" to be looked for in "app".
    QTest::newRow("three slashes go") << "qrc:///main.qml" << "app" << "@/app/main.qml" << true;
    QTest::newRow("not found: unchanged") << "qrc:/app/other.qml" << "p" << "qrc:/app/other.qml"
                                          << false;
    QTest::newRow("absolute and missing") << "@/app/gone.qml" << "p" << "@/app/gone.qml" << false;
    QTest::newRow("absolute and present") << "@/app/main.qml" << "p" << "@/app/main.qml" << true;
    // The file exists below the project folder, but without the "qrc:" prefix no search takes
    // place and the frame stays unusable.
    QTest::newRow("no qrc: unchanged") << "app/main.qml" << "." << "app/main.qml" << false;
}

void tst_StackHandler::qmlFiles()
{
    QFETCH(QString, fileText);
    QFETCH(QString, relativeSourceDir);
    QFETCH(QString, expectedFile);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QLatin1String("app")));
    QVERIFY(QDir(dir.path()).mkpath(QLatin1String("p/q")));
    QFile qml(dir.filePath(QLatin1String("app/main.qml")));
    QVERIFY(qml.open(QIODevice::WriteOnly));
    // An empty file is enough, since only its presence and readability matter.
    qml.close();

    DebuggerRunParameters parameters;
    parameters.projectSourceDirectory = QDir(dir.path()).filePath(relativeSourceDir);
    // Each row runs in a new temporary folder, which the data function cannot know, so "@" is
    // filled in here.
    fileText.replace(QLatin1Char('@'), dir.path());
    expectedFile.replace(QLatin1Char('@'), dir.path());

    // Through the parser, whose readability check decides last, and directly.
    const QByteArray record = "{language=\"js\",file=\"" + fileText.toLocal8Bit() + "\"}";
    const StackFrame parsedFrame = StackFrame::parseFrame(parsed(record), parameters);
    // The project folder may be given as "." or be reached through its parents, so both paths are
    // cleaned before they are compared.
    QCOMPARE(QDir::cleanPath(parsedFrame.file), QDir::cleanPath(expectedFile));
    // After the lookup the parser sets the flag from the file it ended up with, as the record has
    // no "usable" key.
    QCOMPARE(parsedFrame.isUsable(), QFileInfo(parsedFrame.file).isReadable());

    StackFrame frame;
    frame.language = QmlLanguage;
    frame.file = fileText;
    // Called directly, the lookup has to set the flag by itself; this is what the "usable" column
    // describes.
    frame.resolveQmlFile(parameters);
    QCOMPARE(QDir::cleanPath(frame.file), QDir::cleanPath(expectedFile));
    QTEST(frame.isUsable(), "usable");
}

void tst_StackHandler::toolTip_data()
{
    QTest::addColumn<bool>("usable");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("contains");

    QTest::newRow("no line: no debug information") << false << 0 << int(CppLanguage)
        << QStringList({"<tr><td>Line:</td><td>0</td></tr>",
                        "Binary debug information is not accessible for this frame.",
                        "<tr><td>Function:</td><td>operator&lt;&lt;&lt;&amp;&gt;</td></tr>"});
    QTest::newRow("line, no sources") << false << 7 << int(CppLanguage)
        << QStringList({"However, matching sources have not been found."});
    QTest::newRow("usable") << true << 7 << int(CppLanguage)
        << QStringList({"Sources for this frame are available.<br>"});
    QTest::newRow("QML") << true << 7 << int(QmlLanguage)
        << QStringList({"<tr><td>JS-Function:</td>"});
}

void tst_StackHandler::toolTip()
{
    QFETCH(QStringList, contains);
    StackFrame frame;
    QFETCH(bool, usable);
    frame.usable = usable;
    QFETCH(int, line);
    frame.line = line;
    QFETCH(int, language);
    frame.language = language;
    // This and the texts below contain characters with a meaning in HTML. Each must reach the
    // tooltip escaped, or it would be read as markup: "<<<&>" turns into three "&lt;", one "&amp;"
    // and one "&gt;".
    frame.function = QLatin1String("operator<<<&>");
    frame.file = QLatin1String("/src/<b>/a&b.cpp");
    frame.module = QLatin1String("<script>lib");
    frame.receiver = QLatin1String("r\"x\"");
    frame.address = 0x401000;

    const QString tip = frame.toToolTip();
    // The expected address goes through the same formatter as the tooltip, so this test does not
    // fix the address format.
    QVERIFY(tip.startsWith(QLatin1String("<html><body><table><tr><td>Address:</td><td>")
                           + formatAddressForToolTip(0x401000) + QLatin1String("</td></tr>")));
    QVERIFY(tip.endsWith(QLatin1String("</body></html>")));
    QVERIFY(tip.contains(QLatin1String("<tr><td>File:</td><td>/src/&lt;b&gt;/a&amp;b.cpp</td></tr>")));
    QVERIFY(tip.contains(QLatin1String("<tr><td>Module:</td><td>&lt;script&gt;lib</td></tr>")));
    QVERIFY(tip.contains(QLatin1String("<tr><td>Receiver:</td><td>r&quot;x&quot;</td></tr>")));
    QVERIFY(tip.contains(QLatin1String("</table><br> <br><i>Note: </i> ")));
    // The tooltip's own markup has "<br>" and "<i>" but no "<b>", so a hit here could only come
    // from the file name.
    QVERIFY(!tip.contains(QLatin1String("<b>")));
    QVERIFY(!tip.contains(QLatin1String("<script>")));
    for (const QString &part : contains)
        QVERIFY2(tip.contains(part), qPrintable(part));

    // The model shows it only while the setting is on.
    StackHandler handler;
    handler.setFrames({frame});
    const QModelIndex first = handler.index(0, StackHandler::FileColumn);
    QCOMPARE(first.data(Qt::ToolTipRole).toString(), tip);
    settingAction(UseToolTipsInStackView)->setValue(false);
    // With the setting off the role yields an invalid value, not an empty text. cleanup() switches
    // it on again.
    QVERIFY(!first.data(Qt::ToolTipRole).isValid());
}

void tst_StackHandler::moreRow_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("isFull");
    QTest::addColumn<bool>("more");

    // As many frames as the depth allows means that the stack may go on, so the extra row appears.
    // With 19 of 20 the end was reached.
    QTest::newRow("twenty of twenty") << 20 << 20 << false << true;
    QTest::newRow("nineteen") << 20 << 19 << false << false;
    // The caller states that the stack is complete, which overrules the count.
    QTest::newRow("full stack") << 20 << 20 << true << false;
    QTest::newRow("beyond the depth") << 5 << 8 << false << true;
}

void tst_StackHandler::moreRow()
{
    QFETCH(int, depth);
    QFETCH(int, frames);
    QFETCH(bool, isFull);
    QFETCH(bool, more);
    settingAction(MaximalStackDepth)->setValue(depth);
    // Starts in the opposite state, so the check below proves that the call has set the action and
    // not merely found it right.
    settingAction(ReloadFullStack)->setEnabled(!more);

    StackHandler handler;
    // Attached before the first change, so it watches the model's signals and indexes through all
    // that follows and reports problems as test failures.
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changed(&handler, &StackHandler::stackChanged);
    handler.setFramesAndCurrentIndex(frameList(plainFrames(frames)), isFull);

    // Setting the frames and choosing the current one together announce a single change.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(handler.stackSize(), frames);
    QCOMPARE(handler.rowCount(), frames + (more ? 1 : 0));
    QCOMPARE(settingAction(ReloadFullStack)->isEnabled(), more);
    const QModelIndex last = handler.index(handler.rowCount() - 1, 0);
    // The level column counts rows from 1, so the last of 19 frames shows "19". The extra row is
    // not a frame and shows dots.
    QCOMPARE(last.data().toString(), more ? QString("...") : QString::number(frames));
    QCOMPARE(last.sibling(last.row(), 1).data().toString(),
             more ? QString("<More>") : simplifyType("f"));
    QVERIFY(last.flags() & Qt::ItemIsEnabled);
    QVERIFY(!handler.index(handler.rowCount(), 0).isValid());

    // The end of the session leaves the "<More>" row alone.
    handler.removeAll();
    QCOMPARE(handler.rowCount(), more ? 1 : 0);
    // The remaining row is no frame, so it cannot be current.
    QCOMPARE(handler.currentIndex(), -1);
    if (more)
        QCOMPARE(handler.index(0, 1).data().toString(), QString("<More>"));
}

void tst_StackHandler::currentFrameChoice_data()
{
    QTest::addColumn<QList<QByteArray>>("records");
    QTest::addColumn<bool>("byInstruction");
    QTest::addColumn<int>("current");

    const QList<QByteArray> noDebugInfoFirst = {
        "{level=\"0\",function=\"__memcpy\",usable=\"0\"}",
        "{level=\"1\",function=\"qt_helper\",usable=\"0\"}",
        "{level=\"2\",function=\"work\",usable=\"1\"}"};
    // Levels 0 and 1 have no sources, so the choice goes down to the first frame that can be
    // shown, level 2.
    QTest::newRow("first usable frame") << noDebugInfoFirst << false << 2;
    // In instruction mode a frame without sources can still be shown as disassembly, so the top
    // one is taken.
    QTest::newRow("by instruction: the top") << noDebugInfoFirst << true << 0;
    // Row 1 is usable but has no function name, so the search goes on to row 2.
    QTest::newRow("usable without a function is passed over")
        << QList<QByteArray>({"{usable=\"0\"}", "{usable=\"1\"}", "{function=\"g\",usable=\"1\"}"})
        << false << 2;
    // The records have neither a file nor a "usable" key, so no frame qualifies and the choice
    // falls back to row 0.
    QTest::newRow("nothing usable: the top")
        << QList<QByteArray>({"{function=\"a\"}", "{function=\"b\"}"}) << false << 0;
}

void tst_StackHandler::currentFrameChoice()
{
    QFETCH(QList<QByteArray>, records);
    QFETCH(bool, byInstruction);
    settingAction(OperateByInstruction)->setValue(byInstruction);
    StackHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    handler.setFramesAndCurrentIndex(frameList(records), false);
    QTEST(handler.currentIndex(), "current");
    QCOMPARE(handler.currentFrame().level, handler.frames().at(handler.currentIndex()).level);
    QVERIFY(isPositionIcon(handler.index(handler.currentIndex(), 0).data(Qt::DecorationRole)));
    // Frames without sources are disabled outside instruction mode.
    QCOMPARE(handler.flags(handler.index(0, 0)) != Qt::NoItemFlags,
             byInstruction || handler.frames().at(0).isUsable());
}

void tst_StackHandler::rowTexts()
{
    StackFrame withFile;
    withFile.function = QLatin1String("std::vector<int, std::allocator<int> >::push_back");
    withFile.file = QLatin1String("/src/dir/main.cpp");
    withFile.module = QLatin1String("app");
    withFile.line = 42;
    withFile.address = 0x7ffff7a2d830;
    StackFrame withModule;
    withModule.module = QLatin1String("libc.so.6");
    withModule.line = 0;
    StackHandler handler;
    handler.setFrames({withFile, withModule});

    const auto text = [&handler](int row, int column) {
        return handler.index(row, column).data();
    };
    // The number comes from the row and not from the frame's level, which is empty in both frames
    // here.
    QCOMPARE(text(0, 0).toString(), QString("1"));
    QCOMPARE(text(1, 0).toString(), QString("2"));
    // The expected text is made with the same function as the model's, so the test does not depend
    // on how the type is shortened.
    QCOMPARE(text(0, 1).toString(), simplifyType(withFile.function));
    QCOMPARE(text(0, 2).toString(), QString("main.cpp"));
    // A frame without a file shows its module in this column instead.
    QCOMPARE(text(1, 2).toString(), QString("libc.so.6"));
    QCOMPARE(text(0, 3).toInt(), 42);
    QVERIFY(!text(1, 3).isValid());
    QCOMPARE(text(0, 4).toString(), QString("0x7ffff7a2d830"));
    // The address was left unset, and an unknown address shows as an empty text.
    QCOMPARE(text(1, 4).toString(), QString());
    QCOMPARE(handler.headerData(0, Qt::Horizontal).toString(), QString("Level"));
    QCOMPARE(handler.headerData(4, Qt::Horizontal).toString(), QString("Address"));
    QVERIFY(!handler.headerData(0, Qt::Vertical).isValid());
}

void tst_StackHandler::prependingToNoFrames_data()
{
    QTest::addColumn<bool>("canExpand");
    QTest::newRow("no frames") << false;
    QTest::newRow("only the more row") << true;
}

// With no frames below, no row changes its number.
void tst_StackHandler::prependingToNoFrames()
{
    QFETCH(bool, canExpand);
    StackHandler handler;
    // With the flag set and no frames, the "<More>" row is the only one in the model.
    handler.setFrames({}, canExpand);
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy changedRows(&handler, &QAbstractItemModel::dataChanged);
    StackFrames above;
    for (const char *level : {"a", "b", "c"}) {
        StackFrame frame;
        frame.level = level;
        above << frame;
    }
    handler.prependFrames(above);
    QCOMPARE(handler.stackSize(), 3);
    // The frames go in above the "<More>" row, which stays last.
    QCOMPARE(handler.rowCount(), 3 + (canExpand ? 1 : 0));
    QCOMPARE(handler.index(0, 0).data().toString(), QString("1"));
    // A range for renumbered rows would run here from row 3 to row 2 when no frame lies below.
    // Each range reported must be valid and in order; sending no signal at all is fine too.
    for (const QList<QVariant> &arguments : qAsConst(changedRows)) {
        const QModelIndex topLeft = arguments.at(0).value<QModelIndex>();
        const QModelIndex bottomRight = arguments.at(1).value<QModelIndex>();
        QVERIFY(topLeft.isValid() && bottomRight.isValid());
        QVERIFY(topLeft.row() <= bottomRight.row());
    }
}

void tst_StackHandler::currentFrameAndPrepending()
{
    // No model tester here: the level column numbers the rows, so rows put in
    // front change the texts of the rows below them.
    StackHandler handler;
    QSignalSpy current(&handler, &StackHandler::currentIndexChanged);

    // No frames: no current one, and no complaint about it.
    handler.setFrames({});
    QCOMPARE(handler.currentIndex(), -1);
    // Without frames a default frame is returned, whose line is -1, unlike the 0 of a parsed
    // record without a line.
    QCOMPARE(handler.currentFrame().line, -1);
    QCOMPARE(current.count(), 0);

    StackFrames frames;
    for (int i = 0; i < 4; ++i) {
        StackFrame frame;
        frame.level = QByteArray::number(i);
        frames << frame;
    }
    handler.setFrames(frames);
    // New frames make the top one current, and the step from -1 to 0 is announced once.
    QCOMPARE(handler.currentIndex(), 0);
    QCOMPARE(current.count(), 1);
    handler.setCurrentIndex(2);
    QCOMPARE(current.count(), 2);
    // Setting the index it already has is not a change, so the count stays at 2.
    handler.setCurrentIndex(2);
    QCOMPARE(current.count(), 2);

    QSignalSpy changed(&handler, &StackHandler::stackChanged);
    StackFrames above;
    for (const char *level : {"a", "b", "c"}) {
        StackFrame frame;
        frame.level = level;
        above << frame;
    }
    handler.prependFrames(above);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(handler.stackSize(), 7);
    // Three frames went in front, so index 2 moves to 2 + 3 = 5 and the same frame, level "2",
    // stays current.
    QCOMPARE(handler.currentIndex(), 5);
    QCOMPARE(handler.currentFrame().level, QByteArray("2"));
    QCOMPARE(handler.frames().at(0).level, QByteArray("a"));
    // An empty list changes nothing and must not be announced.
    handler.prependFrames({});
    QCOMPARE(changed.count(), 1);
}

void tst_StackHandler::staleContents()
{
    StackFrame frame;
    // Needed for the flag checks: a frame that is not usable would be disabled even with valid
    // contents.
    frame.usable = true;
    StackHandler handler;
    QAbstractItemModelTester tester(&handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The second argument adds the "<More>" row, which is row 2 here, below the two frames.
    handler.setFrames({frame, frame}, true);
    QVERIFY(handler.flags(handler.index(0, 0)) & Qt::ItemIsEnabled);
    QVERIFY(isPositionIcon(handler.index(0, 0).data(Qt::DecorationRole)));

    QSignalSpy reset(&handler, &QAbstractItemModel::modelReset);
    // Only marks the contents as stale. The rows lose their flags and the position icon at once,
    // while the model reset waits for resetLocation().
    handler.scheduleResetLocation();
    QCOMPARE(reset.count(), 0);
    QVERIFY(!handler.isContentsValid());
    QCOMPARE(handler.flags(handler.index(1, 0)), Qt::ItemFlags());
    QVERIFY(!isPositionIcon(handler.index(0, 0).data(Qt::DecorationRole)));
    // The "<More>" row stays selectable.
    QVERIFY(handler.flags(handler.index(2, 0)) & Qt::ItemIsEnabled);
    handler.resetLocation();
    QCOMPARE(reset.count(), 1);
    // The first call used up the pending reset, so a second one does nothing.
    handler.resetLocation();
    QCOMPARE(reset.count(), 1);

    handler.setFrames({frame});
    QVERIFY(handler.isContentsValid());
    QVERIFY(isPositionIcon(handler.index(0, 0).data(Qt::DecorationRole)));
    // Frames in between make a pending reset a no-op.
    handler.scheduleResetLocation();
    handler.setFrames({frame});
    // Drops what setFrames() itself may have signalled, so that the count below is about
    // resetLocation() alone.
    reset.clear();
    handler.resetLocation();
    QCOMPARE(reset.count(), 0);
}

void tst_StackHandler::engineResetsLocationLater()
{
    TestLib::DebuggerTestEngine engine;
    StackFrame frame;
    frame.usable = true;
    engine.stackHandler()->setFrames({frame});
    ThreadData thread;
    thread.id = ThreadId(1);
    engine.threadsHandler()->updateThread(thread);
    QSignalSpy stackReset(engine.stackModel(), &QAbstractItemModel::modelReset);
    int threadsLayoutChanges = 0;
    connect(engine.threadsModel(), &QAbstractItemModel::layoutChanged,
            [&threadsLayoutChanges] { ++threadsLayoutChanges; });

    engine.scheduleResetLocation();
    QVERIFY(!engine.stackHandler()->isContentsValid());
    QCOMPARE(stackReset.count(), 0);
    // The reset comes from the event loop, so this waits for it; right after the call above the
    // count is still 0. The threads model follows with a layout change.
    QTRY_COMPARE(stackReset.count(), 1);
    QCOMPARE(threadsLayoutChanges, 1);

    // A location reset right away does the pending resets once.
    engine.scheduleResetLocation();
    engine.resetLocation();
    QCOMPARE(stackReset.count(), 2);
    QCOMPARE(threadsLayoutChanges, 2);
    // Gives a timer left over from scheduling the time to fire. The count must stay at 2, as the
    // direct reset has already done the pending one.
    QTest::qWait(150);
    QCOMPARE(stackReset.count(), 2);
}

void tst_StackHandler::realGdbStack()
{
    VORTANE_REQUIRE_TOOL(!m_gdb.isEmpty(), "gdb");
    DebuggerRunParameters rp;
    rp.startMode = StartExternalProgram;
    rp.executable = QLatin1String(VORTANE_GDBFIXTURE);
    rp.displayName = QLatin1String("fixture");
    auto engine = new TestLib::GdbTestEngine(rp, m_gdb);
    engine->breakpoints << QLatin1String("f");
    // gdb finds the fixture's source relative to the build folder it was compiled in.
    const QString buildDir = QFileInfo(QLatin1String(VORTANE_GDBFIXTURE)).absolutePath()
                             + QLatin1String("/../..");
    engine->process().setWorkingDirectory(buildDir);
    std::unique_ptr<DebuggerRunControl> runControl(new DebuggerRunControl(nullptr, engine));
    QSignalSpy finished(runControl.get(), &ProjectExplorer::RunControl::finished);
    runControl->start();
    // The stack can only be asked for once the program has stopped at the breakpoint, and starting
    // gdb takes a while.
    QTRY_COMPARE_WITH_TIMEOUT(engine->state(), InferiorStopOk, 15000);

    GdbMi stack;
    // The reply arrives later through the event loop and is stored in the local variable by
    // reference, so the function has to wait for it below.
    engine->send("-stack-list-frames", [&stack](const DebuggerResponse &response) {
        stack = response.data["stack"];
    });
    QTRY_VERIFY_WITH_TIMEOUT(stack.isValid(), 10000);
    // The breakpoint is in f, called straight from the outermost function, so there are two
    // frames.
    QCOMPARE(stack.childCount(), 2);

    // The frame's file is that relative name: readable from the build folder.
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(buildDir);
    StackHandler *handler = engine->stackHandler();
    QAbstractItemModelTester tester(handler, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // A depth equal to the number of frames makes the model assume that there is more: 2 frames +
    // 1 row.
    settingAction(MaximalStackDepth)->setValue(2);
    handler->setFramesAndCurrentIndex(stack, false);
    // The file is checked for readability while the frames are parsed, so the folder is needed for
    // that one call only. It is put back before the checks, which leave the function when they
    // fail.
    QDir::setCurrent(oldCurrent);

    QCOMPARE(handler->rowCount(), 3);
    QCOMPARE(handler->frames().at(0).level, QByteArray("0"));
    QCOMPARE(handler->frames().at(1).level, QByteArray("1"));
    // The lines are looked up by their text, so an edit that moves them in the fixture does not
    // break the test.
    QCOMPARE(handler->frames().at(0).line, fixtureLine("int twice = x * 2;"));
    QCOMPARE(handler->frames().at(1).line, fixtureLine("sum += f(i);"));
    QCOMPARE(handler->index(0, StackHandler::FileColumn).data().toString(),
             QString("gdbfixture.cpp"));
    QVERIFY(handler->frames().at(0).isUsable());
    QCOMPARE(handler->currentIndex(), 0);
    QVERIFY(handler->flags(handler->index(1, 0)) & Qt::ItemIsEnabled);
    QCOMPARE(handler->index(2, 1).data().toString(), QString("<More>"));
    QVERIFY(settingAction(ReloadFullStack)->isEnabled());

    // The whole stack: no "<More>".
    handler->setFramesAndCurrentIndex(stack, true);
    QCOMPARE(handler->rowCount(), 2);
    // Brings the "<More>" row back, because the end of the session below is checked with it in
    // place.
    handler->setFramesAndCurrentIndex(stack, false);

    engine->quitDebugger();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 10000);
    // The finished session empties the stack but keeps the "<More>" row.
    QCOMPARE(handler->stackSize(), 0);
    QCOMPARE(handler->rowCount(), 1);
    runControl.reset();
}

// The tests rely on the application's settings actions, which initTestCase() checks first, so they
// are run from inside it and not through QTEST_MAIN.
int main(int argc, char **argv)
{
    tst_StackHandler test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_stackhandler.moc"
